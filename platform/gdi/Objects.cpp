// The drawing-object table, the stock objects and the live-object count.
#include "gdi/Objects.h"

#include <array>

#include "gdi/Color.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "gdi/Immortal.h"
#include "win/HandleTable.h"

namespace platform::gdi {

namespace {

// Keeps the layer's objects, icons included, in one handle table that is made on first use and
// never destroyed. Permanent entries, the stock objects among them, go in through AddPermanent,
// which flags and counts them; RemoveObject refuses flagged entries and CountLiveObjects subtracts
// their number. Lookups go through FindObject, and GetStockObject serves stock handles by index.
struct ObjectStore {
  HandleTable<GdiObject> table;
  int permanent = 0;
};

ObjectStore& Store() {
  static Immortal<ObjectStore> store;
  return store.value;
}

std::uintptr_t AddPermanent(GdiObject object) {
  object.permanent = true;
  ++Store().permanent;
  return Store().table.Add(std::make_unique<GdiObject>(std::move(object)));
}

// Stock objects are made on first use and live as long as the process.
struct StockObjects {
  // Slots that get no object below stay 0.
  std::array<std::uintptr_t, DEFAULT_GUI_FONT + 1> byIndex{};
  std::uintptr_t bitmap = 0;

  StockObjects() {
    const auto brush = [](COLORREF c) { return GdiObject{BrushObject{false, ToPixel(c)}}; };
    const auto pen = [](COLORREF c) { return GdiObject{PenObject{false, 1, ToPixel(c)}}; };
    byIndex[WHITE_BRUSH] = AddPermanent(brush(RGB(255, 255, 255)));
    byIndex[LTGRAY_BRUSH] = AddPermanent(brush(RGB(192, 192, 192)));
    byIndex[GRAY_BRUSH] = AddPermanent(brush(RGB(128, 128, 128)));
    byIndex[DKGRAY_BRUSH] = AddPermanent(brush(RGB(64, 64, 64)));
    byIndex[BLACK_BRUSH] = AddPermanent(brush(RGB(0, 0, 0)));
    // The fills test the null flag first, so the pixel value 0 here is not painted as black.
    byIndex[NULL_BRUSH] = AddPermanent(GdiObject{BrushObject{true, 0}});
    byIndex[WHITE_PEN] = AddPermanent(pen(RGB(255, 255, 255)));
    byIndex[BLACK_PEN] = AddPermanent(pen(RGB(0, 0, 0)));
    byIndex[NULL_PEN] = AddPermanent(GdiObject{PenObject{true, 1, 0}});
    byIndex[SYSTEM_FONT] = AddPermanent(GdiObject{FontObject{SystemFontData()}});
    byIndex[DEFAULT_GUI_FONT] = AddPermanent(GdiObject{FontObject{SystemFontData()}});
    // A new memory DC holds a 1 x 1 monochrome bitmap until the caller selects its own.
    bitmap = AddPermanent(GdiObject{BitmapObject{Surface(1, 1, 0), 1, 0}});
  }
};

// Building the stock objects calls Store(), which never calls back here, so the two static
// initialisations cannot wait on each other.
StockObjects& Stock() {
  static Immortal<StockObjects> stock;
  return stock.value;
}

}  // namespace

std::uintptr_t AddObject(GdiObject object) {
  // The table owns the object from here on; FindObject lends a plain pointer that must not be used
  // after RemoveObject.
  return Store().table.Add(std::make_unique<GdiObject>(std::move(object)));
}

GdiObject* FindObject(std::uintptr_t handle) {
  return Store().table.Get(handle);
}

bool RemoveObject(std::uintptr_t handle) {
  const GdiObject* object = FindObject(handle);
  if (!object || object->permanent) return false;
  return Store().table.Remove(handle) != nullptr;
}

int CountLiveObjects() {
  // With the 12 stock objects made and two brushes created, the table holds 14 and the result is
  // 2.
  return static_cast<int>(Store().table.Live()) - Store().permanent;
}

std::uintptr_t StockBitmap() {
  return Stock().bitmap;
}

HBRUSH CreatePermanentBrush(COLORREF color) {
  return ToHandle<HBRUSH>(AddPermanent(GdiObject{BrushObject{false, ToPixel(color)}}));
}

int LiveObjectCount() {
  return CountLiveObjects();
}

bool IsLiveObject(HGDIOBJ obj) {
  const GdiObject* object = FindObject(FromHandle(obj));
  // Icons share the table, so they have to be ruled out by kind.
  return object && !std::holds_alternative<IconObject>(object->data);
}

bool IsLiveIcon(HICON icon) {
  return FindAs<IconObject>(FromHandle(icon)) != nullptr;
}

LOGFONT SystemFontData() {
  LOGFONT lf{};
  lf.lfHeight = -11;  // 8 points at 96 dpi
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  const char16_t face[] = u"Tahoma";
  // The array size includes the terminator, so the loop copies 7 units and ends the name itself.
  for (std::size_t i = 0; i < sizeof(face) / sizeof(face[0]); ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

}  // namespace platform::gdi

HGDIOBJ GetStockObject(int index) {
  using platform::gdi::Stock;
  if (index < 0 || index >= static_cast<int>(Stock().byIndex.size())) return nullptr;
  return platform::ToHandle<HGDIOBJ>(Stock().byIndex[static_cast<std::size_t>(index)]);
}
