// The DC table and what a DC resolves to: target surface, origin and visible region.
#include "gdi/DeviceContext.h"

#include "gdi/Immortal.h"
#include "gdi/Objects.h"
#include "win/HandleTable.h"

namespace platform::gdi {

namespace {

// DC handles carry a tag bit so that a DC passed where a drawing object is expected (or the
// reverse) names nothing in the other table instead of an unrelated object.
constexpr std::uintptr_t kDcTag = std::uintptr_t{1} << 56;

HandleTable<DeviceContext>& Dcs() {
  static Immortal<HandleTable<DeviceContext>> table;
  return table.value;
}

std::uintptr_t Untag(HDC hdc) {
  const std::uintptr_t value = FromHandle(hdc);
  return (value & kDcTag) ? value & ~kDcTag : 0;
}

}  // namespace

DeviceContext* FindDc(HDC hdc) {
  return Dcs().Get(Untag(hdc));
}

HDC AddDc(DeviceContext dc) {
  return ToHandle<HDC>(Dcs().Add(std::make_unique<DeviceContext>(std::move(dc))) | kDcTag);
}

bool RemoveDc(HDC hdc) {
  return Dcs().Remove(Untag(hdc)) != nullptr;
}

int CountLiveDcs() {
  return static_cast<int>(Dcs().Live());
}

Surface* TargetSurface(const DeviceContext& dc) {
  if (!dc.memory) return dc.surface;
  BitmapObject* bitmap = FindAs<BitmapObject>(dc.state.bitmap);
  return bitmap ? &bitmap->surface : nullptr;
}

POINT EffectiveOrigin(const DeviceContext& dc) {
  return {ClampedAdd(dc.baseOrigin.x, dc.state.viewportOrg.x),
          ClampedAdd(dc.baseOrigin.y, dc.state.viewportOrg.y)};
}

Region VisibleRegion(const DeviceContext& dc) {
  const Surface* target = TargetSurface(dc);
  if (!target) return {};
  return IntersectRegion(dc.state.clip, RECT{0, 0, target->width, target->height});
}

bool SelectBitmap(std::uintptr_t dcHandle, DeviceContext& dc, std::uintptr_t bitmap) {
  BitmapObject* next = FindAs<BitmapObject>(bitmap);
  if (!next) return false;
  const bool shared = bitmap == StockBitmap();
  if (!shared && next->selectedInto != 0 && next->selectedInto != dcHandle) return false;
  if (BitmapObject* previous = FindAs<BitmapObject>(dc.state.bitmap)) {
    if (previous->selectedInto == dcHandle) previous->selectedInto = 0;
  }
  if (!shared) next->selectedInto = dcHandle;
  dc.state.bitmap = bitmap;
  return true;
}

}  // namespace platform::gdi
