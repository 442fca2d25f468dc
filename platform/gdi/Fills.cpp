// Rectangle fills: FillRect, FrameRect, InvertRect, PatBlt and the dotted DrawFocusRect.
#include "gdi/Canvas.h"
#include "gdi/Color.h"
#include "gdi/Gdi.h"
#include "gdi/Objects.h"

using namespace platform;
using namespace platform::gdi;

namespace {

// Paints solid colour or inverts pixels inside rectangles of a device context. Each entry point
// turns the HDC into a Canvas, fails with 0 or FALSE when there is none, and then hands rectangles
// to Fill, Invert or a dotting function that Canvas runs on the pixels. FillRect and FrameRect are
// given their brush, while PatBlt takes the canvas's own.
void Fill(const Canvas& canvas, const RECT& r, std::uint32_t pixel) {
  canvas.ForEachPixel(r, [pixel](std::uint32_t& p) { p = pixel; });
}

void Invert(const Canvas& canvas, const RECT& r) {
  canvas.ForEachPixel(r, [](std::uint32_t& p) { p ^= kRgbMask; });
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  const auto canvas = Canvas::Of(hdc);
  const BrushObject* b = FindAs<BrushObject>(brush);
  if (!canvas || !rect || !b) return 0;
  // A null brush paints nothing yet counts as success; 0 is kept for a bad argument.
  if (!b->null) Fill(*canvas, *rect, b->pixel);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  const auto canvas = Canvas::Of(hdc);
  const BrushObject* b = FindAs<BrushObject>(brush);
  if (!canvas || !rect || !b) return 0;
  const RECT r = Clamped(*rect);
  // With left and right both 5, the left strip below would still cover column 5, so an empty
  // rectangle has to stop here.
  if (b->null || IsEmpty(r)) return 1;
  Fill(*canvas, {r.left, r.top, r.right, r.top + 1}, b->pixel);
  Fill(*canvas, {r.left, r.bottom - 1, r.right, r.bottom}, b->pixel);
  Fill(*canvas, {r.left, r.top, r.left + 1, r.bottom}, b->pixel);
  Fill(*canvas, {r.right - 1, r.top, r.right, r.bottom}, b->pixel);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  const auto canvas = Canvas::Of(hdc);
  if (!canvas || !rect) return FALSE;
  Invert(*canvas, *rect);
  return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  const auto canvas = Canvas::Of(hdc);
  if (!canvas) return FALSE;
  // A negative width or height extends the rectangle to the left or upwards.
  const RECT r = Normalized({x, y, ClampedAdd(x, width), ClampedAdd(y, height)});
  switch (rop) {
    case PATCOPY: {
      const BrushObject brush = canvas->brush();
      if (!brush.null) Fill(*canvas, r, brush.pixel);
      return TRUE;
    }
    case DSTINVERT:
      Invert(*canvas, r);
      return TRUE;
    case WHITENESS:
      Fill(*canvas, r, kRgbMask);
      return TRUE;
    case BLACKNESS:
      Fill(*canvas, r, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  const auto canvas = Canvas::Of(hdc);
  if (!canvas || !rect) return FALSE;
  const RECT r = Clamped(*rect);
  if (IsEmpty(r)) return TRUE;
  // Every other pixel of the frame is inverted, starting at the top-left corner, so drawing the
  // same focus rectangle twice removes it. Each frame pixel is visited once.
  const auto dot = [&r](std::uint32_t& p, LONG x, LONG y) {
    // For a frame starting at (10, 20), pixel (12, 20) is 2 steps away and flips, while (13, 20)
    // is 3 away and stays. The 64-bit subtraction keeps far-apart coordinates from overflowing.
    const std::int64_t steps = (std::int64_t{x} - r.left) + (std::int64_t{y} - r.top);
    if (steps % 2 == 0) p ^= kRgbMask;
  };
  canvas->ForEachPixelXY({r.left, r.top, r.right, r.top + 1}, dot);
  // In a frame one row high the bottom row is the top row, and a second pass would flip its dots
  // back.
  if (r.bottom - 1 > r.top) canvas->ForEachPixelXY({r.left, r.bottom - 1, r.right, r.bottom}, dot);
  canvas->ForEachPixelXY({r.left, r.top + 1, r.left + 1, r.bottom - 1}, dot);
  if (r.right - 1 > r.left) {
    canvas->ForEachPixelXY({r.right - 1, r.top + 1, r.right, r.bottom - 1}, dot);
  }
  return TRUE;
}
