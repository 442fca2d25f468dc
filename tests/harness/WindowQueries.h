// Small questions tests ask of windows: where a window is, its centre, its text; and rectangles
// printed as their four sides in a failure message.
#pragma once

#include <ostream>
#include <string>

#include "window/Window.h"

inline void PrintTo(const RECT& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace norvale::test {

inline POINT Centre(const RECT& r) {
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline RECT WindowRect(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return r;
}

// The whole text, however long.
inline std::u16string TextOf(HWND hwnd) {
  std::u16string text(static_cast<std::size_t>(::GetWindowTextLength(hwnd)) + 1, u'\0');
  const int n = ::GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  return text;
}

}  // namespace norvale::test
