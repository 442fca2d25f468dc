// The window's own frame: which part lies under the pointer (the program's content, the bar and
// its buttons, the edges and corners to resize by), and its drawing, which never touches the
// program's part.
#include "backend/wayland/Frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace norvale::test {

using namespace platform;
using namespace platform::wayland;
namespace {

TEST(FrameTest, EveryPartAnswersWhereADesktopFrameDoes) {
  // A window 488 x 668: the screen at factor 2 (480 x 640) with the bar and the edges.
  const PixelSize size{480 + 2 * kFrameEdge, 640 + kFrameBar + kFrameEdge};
  struct Case {
    double x, y;
    FramePart part;
  };
  const Case cases[] = {
      {4, 24, FramePart::Content},
      {483.9, 663.9, FramePart::Content},
      {200, 10, FramePart::Bar},
      {484 - 16, 12, FramePart::Close},
      {484 - 48, 12, FramePart::Maximise},
      {484 - 65, 12, FramePart::Bar},
      {200, 1, FramePart::Top},
      {200, 666, FramePart::Bottom},
      {1, 300, FramePart::Left},
      {486, 300, FramePart::Right},
      {1, 1, FramePart::TopLeft},
      {10, 2, FramePart::TopLeft},
      {487, 0, FramePart::TopRight},
      {486, 10, FramePart::TopRight},
      {0, 667, FramePart::BottomLeft},
      {480, 666, FramePart::BottomRight},
      {3.9, 200, FramePart::Left},
      {484, 200, FramePart::Right},
  };
  for (const Case& c : cases) EXPECT_EQ(HitFrame(size, c.x, c.y), c.part) << c.x << ", " << c.y;
  const ScreenRect content = FrameContent(size);
  EXPECT_EQ(content.right - content.left, 480);
  EXPECT_EQ(content.bottom - content.top, 640);
}

TEST(FrameTest, DrawingLeavesTheProgramsPartAlone) {
  for (const int scale : {1, 2, 3}) {
    const PixelSize size{240 + 2 * kFrameEdge, 320 + kFrameBar + kFrameEdge};
    const int width = size.width * scale, height = size.height * scale;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 1);
    DrawFrame(pixels.data(), size, scale, true);
    const ScreenRect c = FrameContent(size);
    int marks = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
        const bool inside = x >= c.left * scale && x < c.right * scale && y >= c.top * scale &&
                            y < c.bottom * scale;
        if (inside) {
          ASSERT_EQ(p, 1u) << "scale " << scale << " at " << x << ", " << y;
        } else {
          ASSERT_TRUE(p == kFrameActive || p == kFrameMark)
              << "scale " << scale << " at " << x << ", " << y;
          marks += p == kFrameMark;
        }
      }
    EXPECT_GT(marks, 0) << "the buttons' marks are drawn at scale " << scale;
  }
}

}  // namespace
}  // namespace norvale::test
