// The nearest-neighbour scaling of changed rectangles.
#include "backend/sdl2/Scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace norvale::test {

using namespace platform;
using namespace platform::sdl2;

namespace {

TEST(ClipToScreen, CutsToTheScreen) {
  struct Case {
    ScreenRect in;
    ScreenRect out;
  };
  // Edges are clamped one by one: -10 becomes 0 while 30 stays. A rectangle wholly past the bottom
  // right must collapse to an empty one at (240, 320), not an inverted one.
  const Case cases[] = {
      {{0, 0, 240, 320}, {0, 0, 240, 320}},
      {{-10, -20, 30, 40}, {0, 0, 30, 40}},
      {{230, 310, 500, 500}, {230, 310, 240, 320}},
      {{300, 400, 310, 410}, {240, 320, 240, 320}},
  };
  for (const Case& c : cases) {
    const ScreenRect r = ClipToScreen(c.in);
    EXPECT_EQ(r.left, c.out.left);
    EXPECT_EQ(r.top, c.out.top);
    EXPECT_EQ(r.right, c.out.right);
    EXPECT_EQ(r.bottom, c.out.bottom);
  }
}

// A screen where every pixel is different, and a target with a guard border of sentinels.
class ScaleRectTest : public ::testing::Test {
protected:
  // Its top byte, 0xDE, is neither 0x00 nor 0xFF, the only top bytes a scaled pixel can have here,
  // so a stray write can't pass for an untouched pixel.
  static constexpr std::uint32_t kSentinel = 0xDEADBEEF;

  // x stays below 256 and y starts at bit 8, so no two pixels share a value. The top byte stays
  // zero, which lets the or-mask show in the result.
  ScaleRectTest() : m_screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        m_screen[y * kScreenWidth + x] = (y << 8) | x | 0x00100000;
  }
  std::uint32_t Screen(int x, int y) const { return m_screen[y * kScreenWidth + x]; }

  std::vector<std::uint32_t> m_screen;
};

TEST_F(ScaleRectTest, EachPixelBecomesAKByKBlockAndNothingElseIsWritten) {
  struct Case {
    ScreenRect rect;
    int k;
    std::uint32_t orMask;
  };
  const Case cases[] = {
      {{0, 0, 240, 320}, 1, 0},
      {{0, 0, 240, 320}, 2, 0},
      {{5, 7, 9, 10}, 3, 0},
      {{239, 319, 240, 320}, 4, 0xFF000000},
      {{10, 20, 11, 40}, 2, 0xFF000000},
  };
  for (const Case& c : cases) {
    const int w = (c.rect.right - c.rect.left) * c.k;
    const int h = (c.rect.bottom - c.rect.top) * c.k;
    // The target has a one-pixel border and rows padded to a pitch wider than the rectangle.
    const int stride = w + 2 + 3;
    std::vector<std::uint32_t> target(static_cast<std::size_t>(stride) * (h + 2), kSentinel);
    // Starts one row down and one pixel in, past the guard border. The pitch is in bytes, hence
    // stride * 4: for {5, 7, 9, 10} at 3, w is 12, stride 17 and the first pixel index 18.
    ScaleRect(m_screen, c.rect, c.k, &target[stride + 1], stride * 4, c.orMask);
    for (int y = 0; y < h + 2; ++y) {
      for (int x = 0; x < stride; ++x) {
        const std::uint32_t got = target[y * stride + x];
        const bool inside = x >= 1 && x <= w && y >= 1 && y <= h;
        // Undoes the scaling: at k 3 and left 5, target columns 1 to 3 show screen column 5, and 4
        // to 6 show column 6.
        const std::uint32_t want =
            inside ? (Screen(c.rect.left + (x - 1) / c.k, c.rect.top + (y - 1) / c.k) | c.orMask)
                   : kSentinel;
        ASSERT_EQ(got, want) << "k " << c.k << " at " << x << ", " << y;
      }
    }
  }
}

TEST_F(ScaleRectTest, EmptyRectanglesWriteNothing) {
  std::vector<std::uint32_t> target(64, kSentinel);
  // No width, no height, then both negative; the pitch of 32 bytes makes the target 8 by 8 pixels.
  for (const ScreenRect& r :
       {ScreenRect{5, 5, 5, 9}, ScreenRect{5, 5, 9, 5}, ScreenRect{9, 9, 5, 5}})
    ScaleRect(m_screen, r, 2, target.data(), 32, 0);
  for (std::uint32_t pixel : target) EXPECT_EQ(pixel, kSentinel);
}

}  // namespace
}  // namespace norvale::test
