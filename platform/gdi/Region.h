// The drawing layer's clamped coordinate arithmetic and the clip region of a DC: a list of
// disjoint rectangles in surface coordinates, narrowed by IntersectClipRect and punched by
// ExcludeClipRect. Plain rectangle arithmetic is win/Rect.h's.
#pragma once

#include <vector>

#include "gdi/Gdi.h"
#include "win/Rect.h"
#include "win/WinTypes.h"

namespace platform::gdi {

// Coordinates are kept within +-2^30 so that adding an origin never overflows.
constexpr LONG kCoordLimit = 1 << 30;

LONG ClampedAdd(LONG a, LONG b);
RECT ClampedOffset(const RECT& r, LONG dx, LONG dy);  // each sum clamped to the limit
RECT Normalized(const RECT& r);                       // left <= right, top <= bottom
RECT Clamped(const RECT& r);                          // every coordinate within the limit

using Region = std::vector<RECT>;

Region IntersectRegion(const Region& region, const RECT& r);
Region SubtractRect(const Region& region, const RECT& r);
RECT BoundsOf(const Region& region);  // {0,0,0,0} for an empty region
int KindOf(const Region& region);

}  // namespace platform::gdi
