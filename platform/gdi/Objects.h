// The drawing objects behind HGDIOBJ and HICON (bitmaps, brushes, pens, fonts, icons) and the one
// handle table that holds them, with the stock objects that never count as live.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "gdi/Surface.h"
#include "win/WinTypes.h"

namespace platform::gdi {

struct BitmapObject {
  Surface surface;
  int bitsPerPixel = 32;  // the depth of the source, reported by GetObject
  // The memory DC this bitmap is selected into (its handle value), 0 when none. A bitmap can be
  // selected into one DC at a time and cannot be deleted while it is.
  std::uintptr_t selectedInto = 0;
};

struct BrushObject {
  bool null = false;
  std::uint32_t pixel = 0;
};

struct PenObject {
  bool null = false;
  int width = 1;
  std::uint32_t pixel = 0;
};

struct FontObject {
  LOGFONT logFont{};
};

struct IconObject {
  Surface color;
  std::vector<std::uint8_t> transparent;  // one per pixel, top row first; 1 = not drawn
  int bitsPerPixel = 4;
};

struct GdiObject {
  std::variant<BitmapObject, BrushObject, PenObject, FontObject, IconObject> data;
  bool permanent = false;  // stock objects and permanent brushes: never live, never deleted
};

// Stores an object and returns its handle value.
std::uintptr_t AddObject(GdiObject object);
GdiObject* FindObject(std::uintptr_t handle);
// Removes a live, non-permanent object; false (nothing changes) otherwise.
bool RemoveObject(std::uintptr_t handle);
int CountLiveObjects();

template <typename T>
T* FindAs(std::uintptr_t handle) {
  GdiObject* object = FindObject(handle);
  return object ? std::get_if<T>(&object->data) : nullptr;
}

template <typename T>
T* FindAs(const void* handle) {
  return FindAs<T>(reinterpret_cast<std::uintptr_t>(handle));
}

// The 1 x 1 bitmap that a new memory DC starts with.
std::uintptr_t StockBitmap();

}  // namespace platform::gdi
