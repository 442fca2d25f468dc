// Lines and filled shapes: MoveToEx/LineTo, Rectangle and Polygon (even-odd fill).
#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/Canvas.h"
#include "gdi/Gdi.h"
#include "gdi/Stroke.h"

using namespace platform;
using namespace platform::gdi;

namespace {

void Fill(const Canvas& canvas, const RECT& r, std::uint32_t pixel) {
  canvas.ForEachPixel(r, [pixel](std::uint32_t& p) { p = pixel; });
}

// Fills the pixels inside the polygon by the even-odd rule. A point names a pixel, so pixel
// (x, y) is sampled at (x, y) itself; left and top edges are inside, right and bottom ones are
// not, which makes a polygon of an axis-aligned rectangle fill exactly what FillRect would.
void FillPolygon(const Canvas& canvas, const POINT* points, int count, std::uint32_t pixel) {
  LONG top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  const RECT visible = canvas.LogicalBounds();
  top = std::max(top, visible.top);
  bottom = std::min(bottom, visible.bottom);
  std::vector<double> crossings;
  for (LONG y = top; y < bottom; ++y) {
    const double row = y;
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      const POINT a = points[i];
      const POINT b = points[(i + 1) % count];
      if ((a.y <= row) == (b.y <= row)) continue;  // the edge does not cross this row
      const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
      crossings.push_back(ax + (row - ay) * (bx - ax) / (by - ay));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const double from = std::clamp(std::ceil(crossings[i]), -1e9, 1e9);
      const double to = std::clamp(std::ceil(crossings[i + 1]), -1e9, 1e9);
      Fill(canvas, {static_cast<LONG>(from), y, static_cast<LONG>(to), y + 1}, pixel);
    }
  }
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.position;
  dc->state.position = {x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  const auto canvas = Canvas::Of(hdc);
  if (!canvas) return FALSE;
  StrokeLine(*canvas, canvas->pen(), canvas->dc().state.position, {x, y});
  canvas->dc().state.position = {x, y};
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  const auto canvas = Canvas::Of(hdc);
  if (!canvas) return FALSE;
  const RECT r = Clamped(Normalized({left, top, right, bottom}));
  const BrushObject brush = canvas->brush();
  const PenObject pen = canvas->pen();
  if (pen.null) {
    // Without an outline the filled area is one pixel narrower and shorter, as on the device.
    if (!brush.null) Fill(*canvas, {r.left, r.top, r.right - 1, r.bottom - 1}, brush.pixel);
    return TRUE;
  }
  // The outline lies inside the rectangle, pen.width pixels thick.
  const LONG w = pen.width;
  if (!brush.null) Fill(*canvas, {r.left + w, r.top + w, r.right - w, r.bottom - w}, brush.pixel);
  Fill(*canvas, {r.left, r.top, r.right, std::min(r.bottom, r.top + w)}, pen.pixel);
  Fill(*canvas, {r.left, std::max(r.top, r.bottom - w), r.right, r.bottom}, pen.pixel);
  Fill(*canvas, {r.left, r.top, std::min(r.right, r.left + w), r.bottom}, pen.pixel);
  Fill(*canvas, {std::max(r.left, r.right - w), r.top, r.right, r.bottom}, pen.pixel);
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  const auto canvas = Canvas::Of(hdc);
  if (!canvas || !points || count < 2) return FALSE;
  const BrushObject brush = canvas->brush();
  if (!brush.null) FillPolygon(*canvas, points, count, brush.pixel);
  const PenObject pen = canvas->pen();
  for (int i = 0; i < count; ++i) StrokeLine(*canvas, pen, points[i], points[(i + 1) % count]);
  return TRUE;
}
