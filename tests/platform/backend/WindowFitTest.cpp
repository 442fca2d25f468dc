// The rules every windowed back end follows: the scale a window opens at, the screen's place in
// a resized window, and window pixels back to device pixels.
#include "backend/WindowFit.h"

#include <gtest/gtest.h>

#include <limits>

namespace norvale::test {

using namespace platform;
namespace {

// What other programs may put in a work area or a frame's extents, read as an int.
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

TEST(ChooseScale, LargestWholeFactorAtWhichWindowAndFrameFitTheUsableArea) {
  struct Case {
    PixelSize usable;
    PixelSize frame;
    const char* setting;
    int scale;
  };
  const Case cases[] = {
      {{1366, 740}, {0, 28}, nullptr, 2},    // a 1366 x 768 laptop less its panel
      {{1366, 768}, {0, 0}, nullptr, 2},     // 960 lines for 3 is too many
      {{1920, 1053}, {2, 30}, nullptr, 3},   // 960 + 30 <= 1053
      {{1920, 1053}, {2, 100}, nullptr, 2},  // a tall frame costs a factor
      {{1920, 960}, {0, 0}, nullptr, 3},     // exactly fits
      {{1920, 960}, {0, 1}, nullptr, 2},     // one line of frame too many
      {{720, 2000}, {0, 0}, nullptr, 3},     // the width limits
      {{720, 2000}, {4, 0}, nullptr, 2},     // and the frame's width counts
      {{3840, 2136}, {0, 30}, nullptr, 6},   // 4K
      {{8000, 8000}, {0, 30}, nullptr, 8},   // capped
      {{200, 300}, {0, 30}, nullptr, 1},     // smaller than the device: still shown whole
      {{0, 0}, {0, 0}, nullptr, 1},          // the display could not be measured
      {{-5, -5}, {-3, -3}, nullptr, 1},      // nonsense from the display server
      {{1366, 740}, {0, 28}, "1", 1},        // the setting wins, 1 to 8
      {{1366, 740}, {0, 28}, "8", 8},        // even beyond the display
      {{3840, 2136}, {0, 30}, "3", 3},
      {{1366, 740}, {0, 28}, "", 2},   // empty: as if unset
      {{1366, 740}, {0, 28}, "0", 2},  // anything else: the automatic choice
      {{1366, 740}, {0, 28}, "9", 2},
      {{1366, 740}, {0, 28}, "2x", 2},
      {{1366, 740}, {0, 28}, " 3", 2},
      {{1366, 740}, {0, 28}, "-1", 2},
      {{1366, 740}, {0, 28}, "03", 2},
      {{1366, 740}, {0, 28}, "1.5", 2},
      // The extremes an int holds, from a window manager's properties: no overflow, a factor.
      {{kMin, kMin}, {2, 21}, nullptr, 1},  // 0x80000000 read as an int, less a frame
      {{kMin, kMin}, {kMax, kMax}, nullptr, 1},
      {{kMax, kMax}, {kMin, kMin}, nullptr, 8},
      {{kMax, kMax}, {kMax, kMax}, nullptr, 1},
      {{kMax, 1000}, {0, kMax - 10}, nullptr, 1},
  };
  for (const Case& c : cases) {
    const int scale = ChooseScale(c.usable, c.frame, c.setting);
    EXPECT_EQ(scale, c.scale) << c.usable.width << " x " << c.usable.height << " frame "
                              << c.frame.width << " x " << c.frame.height << " setting "
                              << (c.setting ? c.setting : "(unset)");
    // Whatever was chosen is a usable factor.
    EXPECT_GE(scale, 1);
    EXPECT_LE(scale, kMaxScale);
  }
}

TEST(ScaleSettingWarning, OneLineForAnUnusableValueAndNothingOtherwise) {
  for (const char* fine : {static_cast<const char*>(nullptr), "", "1", "4", "8"})
    EXPECT_EQ(ScaleSettingWarning(fine), "") << (fine ? fine : "(unset)");
  for (const char* bad : {"0", "9", "10", "abc", "2x", " 2", "-3"}) {
    const std::string warning = ScaleSettingWarning(bad);
    EXPECT_NE(warning.find(std::string("NORVALE_SCALE=") + bad + " "), std::string::npos)
        << warning;
    EXPECT_NE(warning.find("1 to 8"), std::string::npos) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
  }
}

// A new window is centred on its display, but its top-left corner never leaves it, so on a
// display smaller than the window its title bar and the top of the device screen stay in view.
TEST(PlaceWindow, CentredWithTheTopLeftCornerAlwaysOnTheDisplay) {
  struct Case {
    PixelSize display;
    PixelSize window;
    int left;
    int top;
    WindowPosition at;
  };
  const Case cases[] = {
      {{1920, 1080}, {480, 640}, 0, 0, {720, 220}},
      {{1366, 768}, {480, 640}, 0, 0, {443, 64}},
      {{1921, 1081}, {480, 640}, 0, 0, {720, 220}},      // halves round down
      {{240, 320}, {240, 320}, 0, 0, {0, 0}},            // exactly the display
      {{320, 240}, {240, 320}, 0, 0, {40, 0}},           // too short: the top stays on
      {{200, 300}, {240, 320}, 0, 0, {0, 0}},            // too small both ways
      {{200, 400}, {240, 320}, 0, 0, {0, 40}},           // too narrow: the left stays on
      {{1280, 1024}, {480, 640}, 1920, 0, {2320, 192}},  // a second display to the right
      {{200, 300}, {240, 320}, 1920, 56, {1920, 56}},
      {{0, 0}, {240, 320}, 0, 0, {0, 0}},    // the display could not be measured
      {{-5, -5}, {240, 320}, 0, 0, {0, 0}},  // nonsense from the display server
      {{kMax, kMax}, {240, 320}, kMax, kMax, {kMax, kMax}},
      {{kMax, kMax}, {-kMax, -kMax}, 0, 0, {kMax, kMax}},
  };
  for (const Case& c : cases) {
    const WindowPosition at = PlaceWindow(c.display, c.window, c.left, c.top);
    EXPECT_EQ(at.x, c.at.x) << c.display.width << " x " << c.display.height << " at " << c.left;
    EXPECT_EQ(at.y, c.at.y) << c.display.width << " x " << c.display.height << " at " << c.top;
  }
}

TEST(PlaceScreen, LargestFactorThatFitsCentredInTheWindow) {
  struct Case {
    PixelSize window;
    ScreenPlacement placement;
  };
  const Case cases[] = {
      {{240, 320}, {1, 0, 0}},
      {{480, 640}, {2, 0, 0}},      // the size it opened at: no border
      {{1000, 640}, {2, 260, 0}},   // wider: dark left and right
      {{480, 1000}, {2, 0, 180}},   // taller: dark above and below
      {{719, 959}, {2, 119, 159}},  // one pixel short of 3 in each direction
      {{720, 960}, {3, 0, 0}},
      {{721, 961}, {3, 0, 0}},         // an odd spare pixel goes right and below
      {{1366, 740}, {2, 443, 50}},     // maximised on a small laptop
      {{4000, 4000}, {8, 1040, 720}},  // never beyond the cap
      {{100, 50}, {1, 0, 0}},          // smaller than the screen: its top-left part
      {{300, 100}, {1, 30, 0}},        // too short only: still centred across
      {{0, 0}, {1, 0, 0}},
      {{kMax, kMax}, {8, (kMax - 8 * 240) / 2, (kMax - 8 * 320) / 2}},
      {{kMin, kMin}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    const ScreenPlacement p = PlaceScreen(c.window);
    EXPECT_EQ(p.scale, c.placement.scale) << c.window.width << " x " << c.window.height;
    EXPECT_EQ(p.left, c.placement.left) << c.window.width << " x " << c.window.height;
    EXPECT_EQ(p.top, c.placement.top) << c.window.width << " x " << c.window.height;
  }
}

TEST(WindowToScreen, WindowPixelsBackToDevicePixelsAfterAResize) {
  // The window maximised on 1366 x 740: the screen at 2, from (443, 50).
  const ScreenPlacement p = PlaceScreen({1366, 740});
  ASSERT_EQ(p.scale, 2);
  struct Case {
    int windowX;
    int windowY;
    ScreenPoint point;
  };
  const Case cases[] = {
      {443, 50, {0, 0, true}},  // the screen's first pixel
      {444, 51, {0, 0, true}},  // still the same device pixel
      {445, 52, {1, 1, true}},
      {922, 689, {239, 319, true}},   // the last window pixel of the last device pixel
      {923, 689, {240, 319, false}},  // the border just right of the screen
      {442, 50, {-1, 0, false}},      // just left: -1, not folded onto column 0
      {443, 49, {0, -1, false}},
      {0, 0, {-222, -25, false}},  // the border's far corner
      {1365, 739, {461, 344, false}},
      {-10, 800, {-227, 375, false}},  // outside the window, while the mouse is captured
  };
  // Coordinates anywhere in an int's range come back without overflow.
  const ScreenPoint far = WindowToScreen(p, kMin, kMax);
  EXPECT_EQ(far.x, (static_cast<long long>(kMin) - 443 - 1) / 2);
  EXPECT_EQ(far.y, (static_cast<long long>(kMax) - 50) / 2);
  EXPECT_FALSE(far.onScreen);
  for (const Case& c : cases) {
    const ScreenPoint got = WindowToScreen(p, c.windowX, c.windowY);
    EXPECT_EQ(got.x, c.point.x) << c.windowX << ", " << c.windowY;
    EXPECT_EQ(got.y, c.point.y) << c.windowX << ", " << c.windowY;
    EXPECT_EQ(got.onScreen, c.point.onScreen) << c.windowX << ", " << c.windowY;
  }
  // Every device pixel maps back to itself from each window pixel of its block.
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      for (int d = 0; d < 4; ++d) {
        const ScreenPoint back = WindowToScreen(p, p.left + x * 2 + d % 2, p.top + y * 2 + d / 2);
        ASSERT_TRUE(back.onScreen && back.x == x && back.y == y) << x << ", " << y;
      }
}

}  // namespace
}  // namespace norvale::test
