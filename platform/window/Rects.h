// Rectangle arithmetic the window manager needs: emptiness, intersection, union, offsets and
// the bounding box of one rectangle minus another. Right and bottom are exclusive throughout.
#pragma once

#include <algorithm>

#include "win/WinTypes.h"

namespace platform::window {

inline bool IsEmptyRect(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

inline RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return IsEmptyRect(r) ? RECT{0, 0, 0, 0} : r;
}

// The smallest rectangle holding both; an empty one adds nothing.
inline RECT UnionRects(const RECT& a, const RECT& b) {
  if (IsEmptyRect(a)) return b;
  if (IsEmptyRect(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

inline RECT OffsetRectBy(const RECT& r, LONG dx, LONG dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

inline bool RectContains(const RECT& r, LONG x, LONG y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

inline bool RectCovers(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The bounding box of what is left of `a` once `b` is taken away. Exact when `b` cuts a whole
// band off one side; otherwise the hole cannot be expressed in one rectangle and `a` stays.
inline RECT SubtractRectBounds(const RECT& a, const RECT& b) {
  const RECT cut = IntersectRects(a, b);
  if (IsEmptyRect(cut)) return a;
  if (RectCovers(cut, a)) return RECT{0, 0, 0, 0};
  RECT r = a;
  if (cut.left == a.left && cut.right == a.right) {
    if (cut.top == a.top)
      r.top = cut.bottom;
    else if (cut.bottom == a.bottom)
      r.bottom = cut.top;
  } else if (cut.top == a.top && cut.bottom == a.bottom) {
    if (cut.left == a.left)
      r.left = cut.right;
    else if (cut.right == a.right)
      r.right = cut.left;
  }
  return r;
}

}  // namespace platform::window
