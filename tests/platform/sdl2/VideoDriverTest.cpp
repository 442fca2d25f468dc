// Which values of SDL_VIDEODRIVER show a window: only SDL's dummy and offscreen drivers, in any
// case and alone or together, draw where nobody sees.
#include "backend/sdl2/VideoDriver.h"

#include <gtest/gtest.h>

namespace norvale::test {

using namespace platform;
using namespace platform::sdl2;

namespace {

TEST(VideoDriverShowsWindow, OnlyDummyAndOffscreenAreInvisible) {
  struct Case {
    const char* value;
    bool shows;
  };
  const Case cases[] = {
      {nullptr, true},       {"", true},
      {"x11", true},         {"wayland", true},
      {"kmsdrm", true},      {"dummy", false},
      {"offscreen", false},  {"DUMMY", false},
      {"Offscreen", false},  {"dummy,offscreen", false},
      {"wayland,x11", true}, {"dummy,x11", true},
      {"x11,dummy", true},   {"dummy2", true},
      {"dumm", true},        {",", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VideoDriverShowsWindow(c.value), c.shows) << (c.value ? c.value : "(unset)");
}

}  // namespace
}  // namespace norvale::test
