// GetWindowLongPtr / SetWindowLongPtr: the procedure (subclassing), styles, id, user data and
// the class's extra bytes, which dialogs address with the DWLP_* byte offsets.
#include <cstring>

#include "window/Geometry.h"
#include "window/Paint.h"
#include "window/Window.h"
#include "window/WindowState.h"

namespace {

using platform::window::Window;

// Copies sizeof(T) bytes out of the class's extra bytes, and leaves *out untouched when the whole
// value does not fit. With 8 extra bytes, a 4-byte read at offset 4 ends at 8 and succeeds; at
// offset 5 it would end at 9 and is refused.
template <typename T>
bool ReadExtra(const Window& w, int offset, T* out) {
  // The sign test must come first: -4 cast to size_t plus an 8-byte T wraps round to 4 and would
  // pass the size test.
  if (offset < 0 || static_cast<std::size_t>(offset) + sizeof(T) > w.extra.size()) return false;
  // Copied bytewise because the offset need not be aligned for T.
  std::memcpy(out, w.extra.data() + offset, sizeof(T));
  return true;
}

template <typename T>
bool WriteExtra(Window& w, int offset, T value) {
  if (offset < 0 || static_cast<std::size_t>(offset) + sizeof(T) > w.extra.size()) return false;
  std::memcpy(w.extra.data() + offset, &value, sizeof(T));
  return true;
}

// An unknown index gives 0, which a caller cannot tell from a field that holds 0.
LONG_PTR ReadField(const Window& w, int index) {
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w.proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w.instance);
    case GWLP_ID:
      return w.id;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w.style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w.exStyle);
    case GWLP_USERDATA:
      return w.userData;
    default:
      return 0;
  }
}

// Stores a field and returns what it held; a changed style may change the frame, so the
// window is painted again whole.
LONG_PTR WriteField(Window& w, int index, LONG_PTR value) {
  // Read before the switch overwrites the field.
  const LONG_PTR old = ReadField(w, index);
  switch (index) {
    case GWLP_WNDPROC:
      w.proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE:
      w.instance = reinterpret_cast<HINSTANCE>(value);
      break;
    case GWLP_ID:
      w.id = static_cast<int>(value);
      break;
    case GWL_STYLE:
      w.style = static_cast<DWORD>(value);
      // Called after the store, so the invalidation works on a window that already has its new
      // style.
      platform::window::InvalidateTree(w);
      break;
    case GWL_EXSTYLE:
      w.exStyle = static_cast<DWORD>(value);
      platform::window::InvalidateTree(w);
      break;
    case GWLP_USERDATA:
      w.userData = value;
      break;
    default:
      return 0;
  }
  return old;
}

}  // namespace

using namespace platform::window;
using platform::FromHandle;
using platform::ToHandle;

// The sign of the index picks the storage: zero and up are byte offsets into the extra bytes,
// negative ones name fields. A handle that is not found or an offset out of range gives 0.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  const Window* w = Find(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    LONG_PTR value = 0;
    return ReadExtra(*w, index, &value) ? value : 0;
  }
  return ReadField(*w, index);
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    LONG_PTR old = 0;
    // This read is also the range check for the write below, which has the same offset and type
    // and so cannot fail.
    if (!ReadExtra(*w, index, &old)) return 0;
    WriteExtra(*w, index, value);
    return old;
  }
  return WriteField(*w, index, value);
}

LONG GetWindowLong(HWND hwnd, int index) {
  const Window* w = Find(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    LONG value = 0;
    return ReadExtra(*w, index, &value) ? value : 0;
  }
  // Fields are narrowed to LONG here, so a wider value such as a pointer needs GetWindowLongPtr.
  return static_cast<LONG>(ReadField(*w, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    LONG old = 0;
    if (!ReadExtra(*w, index, &old)) return 0;
    WriteExtra(*w, index, value);
    return old;
  }
  // Styles are 32-bit values: keep the bits, not the sign.
  const LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE)
                            ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                            : static_cast<LONG_PTR>(value);
  return static_cast<LONG>(WriteField(*w, index, wide));
}
