// The SDL2 back end's window on real X servers (Xvfb, no window manager) with screens smaller
// than the device screen at factor 1: the window is placed by the shared rule, so its top-left
// corner, with the title and the round ok, stays on the screen.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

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

// An Xvfb of its own with one screen of the given size, ended with the test.
class SmallXServer {
public:
  explicit SmallXServer(const std::string& screen) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(fds[1], 3);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      std::vector<std::string> args = {"Xvfb", "-displayfd", "3",         "-screen", "0",
                                       screen, "-noreset",   "-nolisten", "tcp"};
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execvp("Xvfb", argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    // Xvfb writes its display number once it accepts connections.
    pollfd ready{fds[0], POLLIN, 0};
    char c;
    while (::poll(&ready, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') m_number += c;
    ::close(fds[0]);
  }
  ~SmallXServer() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
  }
  SmallXServer(const SmallXServer&) = delete;
  SmallXServer& operator=(const SmallXServer&) = delete;

  bool Running() const { return !m_number.empty(); }
  std::string Display() const { return ":" + m_number; }

private:
  pid_t m_pid = -1;
  std::string m_number;
};

// Where the X server has the window's top-left corner, in root coordinates.
::testing::AssertionResult WindowOrigin(SDL_Window* window, const std::string& display,
                                        WindowPosition* at) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return ::testing::AssertionFailure() << "not an X11 window: " << SDL_GetError();
  Display* observer = XOpenDisplay(display.c_str());
  if (observer == nullptr) return ::testing::AssertionFailure() << "cannot open " << display;
  Window child = 0;
  const Bool translated = XTranslateCoordinates(
      observer, info.info.x11.window, DefaultRootWindow(observer), 0, 0, &at->x, &at->y, &child);
  XCloseDisplay(observer);
  if (!translated) return ::testing::AssertionFailure() << "the window is not on the screen";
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
    SmallXServer server(c.screen);
    ASSERT_TRUE(server.Running()) << "Xvfb did not start";
    ::setenv("DISPLAY", server.Display().c_str(), 1);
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
    ASSERT_TRUE(WindowOrigin(sdl->Window(), server.Display(), &at));
    EXPECT_EQ(at.x, c.at.x);
    EXPECT_EQ(at.y, c.at.y);
    backend.reset();
  }
}

}  // namespace
}  // namespace norvale::test
