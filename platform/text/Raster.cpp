// Fills and coverage blending on a surface.
#include "text/Raster.h"

#include <algorithm>

namespace platform::text {
namespace {

// Limits the caller's clip to the surface, so rows and columns looped over afterwards stay inside
// its width and height.
RECT SurfaceClip(const gdi::Surface& surface, const RECT& clip) {
  return Intersect(clip, RECT{0, 0, surface.width, surface.height});
}

// Blends three 8-bit channels separately and leaves the top byte zero. The added 127 rounds the
// division: d = 200, s = 0, coverage = 128 gives 25527 / 255 = 100.
std::uint32_t Mix(std::uint32_t dst, std::uint32_t src, unsigned coverage) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned d = (dst >> shift) & 0xFF;
    const unsigned s = (src >> shift) & 0xFF;
    // Rounded d + (s - d) * coverage / 255, done in unsigned arithmetic.
    const unsigned mixed = (d * (255 - coverage) + s * coverage + 127) / 255;
    out |= static_cast<std::uint32_t>(mixed) << shift;
  }
  return out;
}

}  // namespace

void FillArea(gdi::Surface& surface, const RECT& clip, const RECT& area, COLORREF color) {
  const RECT r = Intersect(SurfaceClip(surface, clip), area);
  if (IsEmpty(r)) return;
  const std::uint32_t pixel = ToPixel(color);
  for (int y = r.top; y < r.bottom; ++y) {
    // The end is reached by adding to the row's first pixel, because r.right may equal the surface
    // width and is then no valid column.
    std::fill(&surface.at(r.left, y), &surface.at(r.left, y) + (r.right - r.left), pixel);
  }
}

void BlendGlyph(gdi::Surface& surface, const RECT& clip, const Glyph& glyph, int penX,
                int baselineY, COLORREF color) {
  const int x0 = penX + glyph.left;
  // Rows grow downwards while glyph.top counts upwards: baseline 20 with top 8 starts the ink at
  // row 12.
  const int y0 = baselineY - glyph.top;
  const RECT r =
      Intersect(SurfaceClip(surface, clip), RECT{x0, y0, x0 + glyph.width, y0 + glyph.height});
  if (IsEmpty(r)) return;
  const std::uint32_t pixel = ToPixel(color);
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      // Subtracting the unclipped origin keeps the right part of the glyph when clipping cuts its
      // left or top.
      const unsigned coverage = glyph.at(x - x0, y - y0);
      if (coverage == 0) continue;
      std::uint32_t& dst = surface.at(x, y);
      dst = coverage == 255 ? pixel : Mix(dst, pixel, coverage);
    }
  }
}

}  // namespace platform::text
