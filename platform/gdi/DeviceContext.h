// The device contexts behind HDC: surface DCs (a window's surface) and memory DCs (the bitmap
// selected into them), their attributes, clip region and SaveDC stack, in their own handle table.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/Region.h"
#include "gdi/Surface.h"
#include "win/WinTypes.h"

namespace platform::gdi {

// What SaveDC keeps and RestoreDC brings back.
struct DcState {
  std::uintptr_t brush = 0;
  std::uintptr_t pen = 0;
  std::uintptr_t font = 0;
  std::uintptr_t bitmap = 0;  // memory DCs only
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = 2;  // OPAQUE
  POINT position{0, 0};
  POINT viewportOrg{0, 0};
  Region clip;  // surface coordinates; the target's bounds are applied on use
};

struct DeviceContext {
  bool memory = false;
  Surface* surface = nullptr;  // surface DCs only
  POINT baseOrigin{0, 0};
  DcState state;
  std::vector<DcState> saved;
};

DeviceContext* FindDc(HDC hdc);
HDC AddDc(DeviceContext dc);
bool RemoveDc(HDC hdc);
int CountLiveDcs();

// The surface the DC draws into: its own for a surface DC, the selected bitmap's for a memory DC.
Surface* TargetSurface(const DeviceContext& dc);
POINT EffectiveOrigin(const DeviceContext& dc);
// The clip region cut to the target's bounds: the pixels drawing may touch.
Region VisibleRegion(const DeviceContext& dc);

// Selects a bitmap into a memory DC, releasing the previous one; false when the bitmap is not
// live or is selected into another DC.
bool SelectBitmap(std::uintptr_t dcHandle, DeviceContext& dc, std::uintptr_t bitmap);

}  // namespace platform::gdi
