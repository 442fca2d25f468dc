// The SDL2 back end's window on real X servers (Xvfb, no window manager) with screens smaller
// than the device screen at factor 1: the window is placed by the shared rule, so its top-left
// corner, with the title and the round ok, stays on the screen.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "XServer.h"
#include "backend/WindowFit.h"
#include "backend/sdl2/Sdl2Backend.h"

// Last: Xlib defines macros (None, Bool, Status) that other headers use as names.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace norvale::test {

using namespace platform;
using namespace platform::sdl2;

namespace {

bool Have(const char* tool) {
  const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Where the X server has the window's top-left corner, in root coordinates.
::testing::AssertionResult WindowOrigin(SDL_Window* window, const XServer& server,
                                        WindowPosition* at) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return ::testing::AssertionFailure() << "not an X11 window: " << SDL_GetError();
  xcb_connection_t* observer = server.Observer();
  auto* reply = xcb_translate_coordinates_reply(
      observer,
      xcb_translate_coordinates(observer, static_cast<xcb_window_t>(info.info.x11.window),
                                server.Root(), 0, 0),
      nullptr);
  if (reply == nullptr) return ::testing::AssertionFailure() << "the window is not on the screen";
  at->x = reply->dst_x;
  at->y = reply->dst_y;
  std::free(reply);
  return ::testing::AssertionSuccess();
}

TEST(Sdl2SmallScreen, TheWindowsTopLeftCornerStaysOnTheScreen) {
  if (!Have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  struct Case {
    const char* screen;
    WindowPosition at;  // where the window goes at factor 1 (240 x 320)
  };
  const Case cases[] = {
      {"320x240x24", {40, 0}},     // too short: centred across, the top on the screen
      {"200x300x24", {0, 0}},      // too small both ways
      {"800x600x24", {280, 140}},  // room enough: centred
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    XServer server(c.screen);  // sets DISPLAY to itself
    ASSERT_TRUE(server.Running()) << "Xvfb did not start";
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    std::unique_ptr<Backend> backend = CreateSdl2Backend({.title = u"Norvale"}, &error);
    ASSERT_NE(backend, nullptr) << error;
    auto* sdl = dynamic_cast<Sdl2Backend*>(backend.get());
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(sdl->Scale(), 1);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdl->Window(), &width, &height);
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 320);
    WindowPosition at;
    ASSERT_TRUE(WindowOrigin(sdl->Window(), server, &at));
    EXPECT_EQ(at.x, c.at.x);
    EXPECT_EQ(at.y, c.at.y);
    backend.reset();
  }
}

}  // namespace
}  // namespace norvale::test
