// Clamped coordinate arithmetic and disjoint-rectangle regions for clipping.
#include "gdi/Region.h"

#include <algorithm>
#include <cstdint>

namespace platform::gdi {

// Region operations take a list of disjoint rectangles and build a new one, leaving the input
// untouched. Intersection only shrinks pieces and subtraction splits them, so the result stays
// disjoint, and empty pieces are dropped. Coordinate sums are formed in 64 bits and then limited.
LONG ClampedAdd(LONG a, LONG b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<LONG>(std::clamp<std::int64_t>(sum, -kCoordLimit, kCoordLimit));
}

// Edges clamp separately, so a rectangle pushed wholly past the limit collapses to an empty one.
RECT ClampedOffset(const RECT& r, LONG dx, LONG dy) {
  return {ClampedAdd(r.left, dx), ClampedAdd(r.top, dy), ClampedAdd(r.right, dx),
          ClampedAdd(r.bottom, dy)};
}

RECT Normalized(const RECT& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

RECT Clamped(const RECT& r) {
  const auto c = [](LONG v) { return std::clamp(v, -kCoordLimit, kCoordLimit); };
  return {c(r.left), c(r.top), c(r.right), c(r.bottom)};
}

Region IntersectRegion(const Region& region, const RECT& r) {
  Region out;
  for (const RECT& piece : region) {
    const RECT cut = Intersect(piece, r);
    if (!IsEmpty(cut)) out.push_back(cut);
  }
  return out;
}

Region SubtractRect(const Region& region, const RECT& r) {
  Region out;
  for (const RECT& a : region) {
    const RECT hole = Intersect(a, r);
    // A piece that r misses is kept whole.
    if (IsEmpty(hole)) {
      out.push_back(a);
      continue;
    }
    // What is left of `a` around the hole: a band above, a band below, and the two pieces at
    // the sides of the hole's rows. The pieces stay disjoint.
    const RECT pieces[] = {{a.left, a.top, a.right, hole.top},
                           {a.left, hole.bottom, a.right, a.bottom},
                           {a.left, hole.top, hole.left, hole.bottom},
                           {hole.right, hole.top, a.right, hole.bottom}};
    // Cutting {3,4,6,8} from {0,0,10,10} leaves {0,0,10,4}, {0,8,10,10}, {0,4,3,8} and {6,4,10,8};
    // a fully covered piece leaves nothing.
    for (const RECT& piece : pieces) {
      if (!IsEmpty(piece)) out.push_back(piece);
    }
  }
  return out;
}

RECT BoundsOf(const Region& region) {
  if (region.empty()) return {0, 0, 0, 0};
  // Starting from a zero rectangle instead would wrongly pull the origin into the bounds.
  RECT b = region.front();
  for (const RECT& r : region) {
    b = {std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
         std::max(b.bottom, r.bottom)};
  }
  return b;
}

int KindOf(const Region& region) {
  if (region.empty()) return NULLREGION;
  return region.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace platform::gdi
