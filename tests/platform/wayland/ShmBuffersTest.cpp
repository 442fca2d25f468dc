// Drawing the screen into a buffer: each device pixel a k x k block at the placement, the
// border around it, and nothing outside the rectangle asked for.
#include "backend/wayland/ShmBuffers.h"

#include <gtest/gtest.h>

namespace norvale::test {

using namespace platform;
using namespace platform::wayland;
namespace {

TEST(ShmBuffersDrawTest, ScaledRectangleLandsOnItsBlocksOnly) {
  std::vector<std::uint32_t> screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  for (std::size_t i = 0; i < screen.size(); ++i)
    screen[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
  const PixelSize size{kScreenWidth * 2 + 10, kScreenHeight * 2 + 4};
  const ScreenPlacement p = PlaceScreen(size);
  ASSERT_EQ(p.scale, 2);
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(size.width) * size.height, 1);
  DrawScaled(screen, ScreenRect{10, 20, 12, 21}, p, buffer.data(), size.width);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      const int sx = (x - p.left) / 2, sy = (y - p.top) / 2;
      const bool inside = x >= p.left && y >= p.top && sx >= 10 && sx < 12 && sy == 20;
      const std::uint32_t want =
          inside ? static_cast<std::uint32_t>(sy * kScreenWidth + sx) : 1u;  // alpha dropped
      ASSERT_EQ(buffer[static_cast<std::size_t>(y) * size.width + x], want) << x << "," << y;
    }
  // Rectangles reaching past the screen are clipped to it.
  DrawScaled(screen, ScreenRect{-5, -5, 1, 1}, p, buffer.data(), size.width);
  EXPECT_EQ(buffer[static_cast<std::size_t>(p.top) * size.width + p.left], 0u);
}

TEST(ShmBuffersDrawTest, BorderFillsAllButTheScreen) {
  const PixelSize size{kScreenWidth + 7, kScreenHeight + 3};
  const ScreenPlacement p = PlaceScreen(size);
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(size.width) * size.height, 1);
  FillBorder(p, size, buffer.data());
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      const bool screen = x >= p.left && x < p.Right() && y >= p.top && y < p.Bottom();
      ASSERT_EQ(buffer[static_cast<std::size_t>(y) * size.width + x], screen ? 1u : kBorderColour)
          << x << "," << y;
    }
}

}  // namespace
}  // namespace norvale::test
