// A node's box as a reader asks for it: device pixels scaled and placed where the screen is
// shown in the window, and on the desktop where the display tells the window's place.
#include <gtest/gtest.h>

#include "a11y/Tree.h"

namespace norvale::test {
namespace {

using platform::ScreenOnDesktop;
using platform::a11y::Box;
using platform::a11y::Shown;

TEST(Extents, DevicePixelsScaledPlacedInTheWindowAndOnTheDesktop) {
  const Box device{10, 20, 30, 5};
  struct Case {
    ScreenOnDesktop shown;
    std::uint32_t coords;
    Box want;
  };
  const Case cases[] = {
      // No window of its own (headless): device pixels, whatever is asked.
      {{}, 0, {10, 20, 30, 5}},
      {{}, 1, {10, 20, 30, 5}},
      // Factor 2, centred 12 and 4 pixels into the window, the window at (300, 100).
      {{12, 4, 2, {{300, 100}}}, 1, {32, 44, 60, 10}},
      {{12, 4, 2, {{300, 100}}}, 0, {332, 144, 60, 10}},
      // Where the display does not tell the window's place (Wayland): the window's coordinates.
      {{12, 4, 2, std::nullopt}, 0, {32, 44, 60, 10}},
  };
  for (const Case& c : cases) {
    const Box got = Shown(device, c.shown, c.coords);
    EXPECT_EQ(got, c.want) << "coords " << c.coords << " scale " << c.shown.scale << ": " << got.x
                           << ", " << got.y << " " << got.width << " x " << got.height;
  }
}

}  // namespace
}  // namespace norvale::test
