// Ellipse with a smoothed edge: each pixel's coverage by the outer and inner ellipse is sampled
// on a 4 x 4 grid, and pen, brush and the old pixel are mixed by those coverages.
#include <algorithm>

#include "gdi/Canvas.h"
#include "gdi/Color.h"
#include "gdi/Gdi.h"

using namespace platform;
using namespace platform::gdi;

namespace {

constexpr int kGrid = 4;
constexpr int kSamples = kGrid * kGrid;

struct Oval {
  double cx, cy, rx, ry;
  bool Contains(double x, double y) const {
    if (rx <= 0 || ry <= 0) return false;
    const double u = (x - cx) / rx;
    const double v = (y - cy) / ry;
    return u * u + v * v <= 1.0;
  }
};

int Coverage(const Oval& oval, LONG x, LONG y) {
  int inside = 0;
  for (int j = 0; j < kGrid; ++j) {
    for (int i = 0; i < kGrid; ++i) {
      inside += oval.Contains(x + (i + 0.5) / kGrid, y + (j + 0.5) / kGrid) ? 1 : 0;
    }
  }
  return inside;
}

}  // namespace

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  const auto canvas = Canvas::Of(hdc);
  if (!canvas) return FALSE;
  const RECT r = Clamped(Normalized({left, top, right, bottom}));
  const BrushObject brush = canvas->brush();
  const PenObject pen = canvas->pen();
  const double penWidth = pen.null ? 0.0 : pen.width;
  const double l = r.left, t = r.top, rt = r.right, b = r.bottom;
  const Oval outer{(l + rt) / 2, (t + b) / 2, (rt - l) / 2, (b - t) / 2};
  const Oval inner{outer.cx, outer.cy, outer.rx - penWidth, outer.ry - penWidth};
  canvas->ForEachPixelXY(r, [&](std::uint32_t& pixel, LONG x, LONG y) {
    const int out = Coverage(outer, x, y);
    if (out == 0) return;
    const int in = std::min(out, Coverage(inner, x, y));
    // Outside the outer ellipse the old pixel shows; between the two the pen; inside the inner
    // one the brush, or the old pixel again for a null brush.
    const std::uint32_t fill = brush.null ? pixel : brush.pixel;
    pixel = Mix(pixel, kSamples - out, pen.pixel, out - in, fill, in, kSamples);
  });
  return TRUE;
}
