// Rectangle arithmetic shared by every room. One rule throughout: right and bottom are
// exclusive, a rectangle with no area is empty, and an intersection that is empty is {0,0,0,0}.
#pragma once

#include <algorithm>

#include "win/WinTypes.h"

namespace platform {

constexpr bool IsEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

constexpr RECT Intersect(const RECT& a, const RECT& b) {
  const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return IsEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

// The smallest rectangle holding both; an empty one adds nothing.
constexpr RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Moved by (dx, dy). The caller keeps coordinates far from the limits of LONG (the drawing
// layer clamps its own, see gdi/Region.h).
constexpr RECT Offset(const RECT& r, LONG dx, LONG dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

constexpr bool Contains(const RECT& r, LONG x, LONG y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

constexpr bool Contains(const RECT& r, POINT pt) {
  return Contains(r, pt.x, pt.y);
}

// Whether `inner` lies wholly within `outer`.
constexpr bool Covers(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The bounding box of what is left of `a` once `b` is taken away. Exact when `b` cuts a whole
// band off one side; otherwise the hole cannot be expressed in one rectangle and `a` stays.
constexpr RECT SubtractBounds(const RECT& a, const RECT& b) {
  const RECT cut = Intersect(a, b);
  if (IsEmpty(cut)) return a;
  if (Covers(cut, a)) return RECT{0, 0, 0, 0};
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

}  // namespace platform
