// The drawing-object functions of the API: brushes, pens, fonts, DeleteObject, GetObject and
// GetObjectType.
#include <algorithm>
#include <cstring>

#include "gdi/Color.h"
#include "gdi/DeviceContext.h"
#include "gdi/Gdi.h"
#include "gdi/Objects.h"
#include "win/HandleTable.h"

using namespace platform;
using namespace platform::gdi;

namespace {

constexpr int kMaxPenWidth = 1 << 16;

}  // namespace

HBRUSH CreateSolidBrush(COLORREF color) {
  return ToHandle<HBRUSH>(AddObject(GdiObject{BrushObject{false, ToPixel(color)}}));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) return nullptr;
  // Width 0 means one pixel, as it does for cosmetic pens. Wider than any surface is pointless
  // and would overflow coordinate arithmetic, so the width is capped.
  const int w = std::clamp(width, 1, kMaxPenWidth);
  return ToHandle<HPEN>(AddObject(GdiObject{PenObject{style == PS_NULL, w, ToPixel(color)}}));
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return nullptr;
  FontObject font{*lf};
  font.logFont.lfFaceName[LF_FACESIZE - 1] = 0;  // a face name always ends within its array
  return ToHandle<HFONT>(AddObject(GdiObject{font}));
}

BOOL DeleteObject(HGDIOBJ obj) {
  const std::uintptr_t handle = FromHandle(obj);
  GdiObject* object = FindObject(handle);
  if (!object) return FALSE;
  if (object->permanent) return TRUE;  // stock objects outlive every caller
  if (std::holds_alternative<IconObject>(object->data)) return FALSE;  // DestroyIcon's job
  if (const auto* bitmap = std::get_if<BitmapObject>(&object->data)) {
    if (bitmap->selectedInto != 0) return FALSE;  // still drawn into by a memory DC
  }
  return RemoveObject(handle) ? TRUE : FALSE;
}

int GetObject(HGDIOBJ obj, int size, void* out) {
  GdiObject* object = FindObject(FromHandle(obj));
  if (!object) return 0;
  if (const auto* bitmap = std::get_if<BitmapObject>(&object->data)) {
    if (!out) return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP bm{};
    bm.bmWidth = bitmap->surface.width;
    bm.bmHeight = bitmap->surface.height;
    // Rows of device-dependent bitmaps are padded to 16 bits.
    bm.bmWidthBytes = ((bitmap->surface.width * bitmap->bitsPerPixel + 15) / 16) * 2;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(bitmap->bitsPerPixel);
    std::memcpy(out, &bm, sizeof bm);
    return sizeof(BITMAP);
  }
  if (const auto* font = std::get_if<FontObject>(&object->data)) {
    if (!out) return sizeof(LOGFONT);
    if (size < static_cast<int>(sizeof(LOGFONT))) return 0;
    std::memcpy(out, &font->logFont, sizeof(LOGFONT));
    return sizeof(LOGFONT);
  }
  return 0;
}

DWORD GetObjectType(HGDIOBJ obj) {
  if (const DeviceContext* dc = FindDc(reinterpret_cast<HDC>(obj))) {
    return dc->memory ? OBJ_MEMDC : OBJ_DC;
  }
  const GdiObject* object = FindObject(FromHandle(obj));
  if (!object) return 0;
  if (std::holds_alternative<BitmapObject>(object->data)) return OBJ_BITMAP;
  if (std::holds_alternative<BrushObject>(object->data)) return OBJ_BRUSH;
  if (std::holds_alternative<PenObject>(object->data)) return OBJ_PEN;
  if (std::holds_alternative<FontObject>(object->data)) return OBJ_FONT;
  return 0;  // icons are not drawing objects
}
