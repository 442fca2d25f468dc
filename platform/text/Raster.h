// Putting text pixels on a surface: solid fills for backgrounds and lines, and glyph coverage
// blended between the text colour and what is already there. All clipped to a rectangle in
// surface coordinates.
#pragma once

#include <cstdint>

#include "gdi/Surface.h"
#include "text/Glyph.h"
#include "win/Color.h"
#include "win/Rect.h"
#include "win/WinTypes.h"

namespace platform::text {

// `clip` and `area` in surface coordinates; `clip` is also limited to the surface.
void FillArea(gdi::Surface& surface, const RECT& clip, const RECT& area, COLORREF color);

// The glyph's ink at pen position `penX` on the baseline row `baselineY` (the first row below
// the baseline), each pixel moved towards `color` by its coverage.
void BlendGlyph(gdi::Surface& surface, const RECT& clip, const Glyph& glyph, int penX,
                int baselineY, COLORREF color);

}  // namespace platform::text
