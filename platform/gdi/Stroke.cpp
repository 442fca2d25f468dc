// Bresenham line stepping with square pen stamps; very long lines are first cut to the visible
// area so that their cost is bounded by what can be seen.
#include "gdi/Stroke.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::gdi {

namespace {

// Lines longer than this are cut to the visible area before stepping. Shorter ones are stepped
// whole, which keeps their pixels exactly where an uncut line puts them.
constexpr std::int64_t kLongLine = 1 << 15;

void Stamp(const Canvas& canvas, const PenObject& pen, LONG x, LONG y) {
  if (pen.width <= 1) {
    canvas.Plot(x, y, pen.pixel);
    return;
  }
  const LONG left = ClampedAdd(x, -pen.width / 2);
  const LONG top = ClampedAdd(y, -pen.width / 2);
  const std::uint32_t pixel = pen.pixel;
  canvas.ForEachPixel({left, top, ClampedAdd(left, pen.width), ClampedAdd(top, pen.width)},
                      [pixel](std::uint32_t& p) { p = pixel; });
}

// Steps from `from` up to, not including, `to`.
void Step(const Canvas& canvas, const PenObject& pen, POINT from, POINT to) {
  std::int64_t x = from.x;
  std::int64_t y = from.y;
  const std::int64_t dx = std::llabs(static_cast<std::int64_t>(to.x) - x);
  const std::int64_t dy = -std::llabs(static_cast<std::int64_t>(to.y) - y);
  const int stepX = from.x < to.x ? 1 : -1;
  const int stepY = from.y < to.y ? 1 : -1;
  std::int64_t error = dx + dy;
  while (x != to.x || y != to.y) {
    Stamp(canvas, pen, static_cast<LONG>(x), static_cast<LONG>(y));
    const std::int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

// Cuts the segment to `box` (Liang-Barsky); false when it misses the box.
bool Cut(double& x0, double& y0, double& x1, double& y1, const RECT& box, bool* endCut) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {x0 - box.left, box.right - x0, y0 - box.top, box.bottom - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) return false;
  *endCut = t1 < 1;
  const double sx = x0, sy = y0;
  x0 = sx + t0 * dx;
  y0 = sy + t0 * dy;
  x1 = sx + t1 * dx;
  y1 = sy + t1 * dy;
  return true;
}

}  // namespace

void StrokeLine(const Canvas& canvas, const PenObject& pen, POINT from, POINT to) {
  if (pen.null) return;
  const std::int64_t length = std::max(std::llabs(static_cast<std::int64_t>(to.x) - from.x),
                                       std::llabs(static_cast<std::int64_t>(to.y) - from.y));
  if (length <= kLongLine) {
    Step(canvas, pen, from, to);
    return;
  }
  const RECT visible = canvas.LogicalBounds();
  const LONG margin = pen.width + 1;
  const RECT box{ClampedAdd(visible.left, -margin), ClampedAdd(visible.top, -margin),
                 ClampedAdd(visible.right, margin), ClampedAdd(visible.bottom, margin)};
  double x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
  bool endCut = false;
  if (IsEmpty(visible) || !Cut(x0, y0, x1, y1, box, &endCut)) return;
  const POINT a{static_cast<LONG>(std::lround(x0)), static_cast<LONG>(std::lround(y0))};
  const POINT b{static_cast<LONG>(std::lround(x1)), static_cast<LONG>(std::lround(y1))};
  Step(canvas, pen, a, b);
  // The end point is left out only where the line really ends.
  if (endCut) Stamp(canvas, pen, b.x, b.y);
}

}  // namespace platform::gdi
