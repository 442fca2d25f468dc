// The frame's layout, its parts under the pointer, and its drawing: plain fills and the two
// buttons' marks (a square for maximise, a cross for close), whole pixels at every scale.
#include "backend/wayland/Frame.h"

#include <algorithm>
#include <cstdlib>

namespace platform::wayland {

ScreenRect FrameContent(PixelSize size) {
  return ScreenRect{kFrameEdge, kFrameBar, std::max(kFrameEdge, size.width - kFrameEdge),
                    std::max(kFrameBar, size.height - kFrameEdge)};
}

FramePart HitFrame(PixelSize size, double x, double y) {
  const ScreenRect c = FrameContent(size);
  if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return FramePart::Content;
  const bool left = x < kFrameEdge;
  const bool right = x >= size.width - kFrameEdge;
  const bool top = y < kFrameEdge;
  const bool bottom = y >= size.height - kFrameEdge;
  const bool nearLeft = x < kFrameCorner;
  const bool nearRight = x >= size.width - kFrameCorner;
  const bool nearTop = y < kFrameCorner;
  const bool nearBottom = y >= size.height - kFrameCorner;
  if ((top && nearLeft) || (left && nearTop)) return FramePart::TopLeft;
  if ((top && nearRight) || (right && nearTop)) return FramePart::TopRight;
  if ((bottom && nearLeft) || (left && nearBottom)) return FramePart::BottomLeft;
  if ((bottom && nearRight) || (right && nearBottom)) return FramePart::BottomRight;
  if (top) return FramePart::Top;
  if (bottom) return FramePart::Bottom;
  if (left) return FramePart::Left;
  if (right) return FramePart::Right;
  // The bar: its buttons at the right end, over the content's width.
  if (y < kFrameBar && x >= c.right - kFrameButton && x < c.right) return FramePart::Close;
  if (y < kFrameBar && x >= c.right - 2 * kFrameButton && x < c.right - kFrameButton)
    return FramePart::Maximise;
  return FramePart::Bar;
}

namespace {

void Fill(std::uint32_t* pixels, int stride, int left, int top, int right, int bottom,
          std::uint32_t colour) {
  for (int y = std::max(top, 0); y < bottom; ++y)
    std::fill(pixels + static_cast<std::size_t>(y) * stride + std::max(left, 0),
              pixels + static_cast<std::size_t>(y) * stride + right, colour);
}

}  // namespace

void DrawFrame(std::uint32_t* pixels, PixelSize size, int scale, bool active) {
  const int s = std::max(scale, 1);
  const int width = size.width * s;
  const int height = size.height * s;
  const ScreenRect c = FrameContent(size);
  const std::uint32_t colour = active ? kFrameActive : kFrameInactive;
  Fill(pixels, width, 0, 0, width, c.top * s, colour);                         // the bar
  Fill(pixels, width, 0, c.top * s, c.left * s, height, colour);               // left edge
  Fill(pixels, width, c.right * s, c.top * s, width, height, colour);          // right edge
  Fill(pixels, width, c.left * s, c.bottom * s, c.right * s, height, colour);  // bottom edge

  // The marks, 10 units across, centred in each button.
  const int mark = 10 * s;
  const int middle = (kFrameBar * s) / 2;
  const int closeX = (c.right - kFrameButton / 2) * s;
  const int maxX = (c.right - kFrameButton - kFrameButton / 2) * s;
  const int top = middle - mark / 2;
  const int left = maxX - mark / 2;
  // Maximise: a square outline, one unit thick (two on top, as window managers draw it).
  Fill(pixels, width, left, top, left + mark, top + 2 * s, kFrameMark);
  Fill(pixels, width, left, top + mark - s, left + mark, top + mark, kFrameMark);
  Fill(pixels, width, left, top, left + s, top + mark, kFrameMark);
  Fill(pixels, width, left + mark - s, top, left + mark, top + mark, kFrameMark);
  // Close: a cross of two diagonals, each a unit wide.
  for (int i = 0; i < mark; ++i) {
    const int y = top + i;
    for (const int x : {closeX - mark / 2 + i, closeX + mark / 2 - 1 - i})
      Fill(pixels, width, x - s / 2, y, x - s / 2 + s, y + 1, kFrameMark);
  }
}

}  // namespace platform::wayland
