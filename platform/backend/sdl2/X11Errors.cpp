// The X error and I/O error handlers that turn the window's loss into one clear line.
#include "backend/sdl2/X11Errors.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "win/Report.h"

namespace platform::sdl2 {
namespace {

// Set and read on the UI thread, where Xlib calls its handlers for SDL's connection.
std::atomic<unsigned long> g_watched{0};
XErrorHandler g_previousError = nullptr;
XIOErrorHandler g_previousIo = nullptr;
bool g_installed = false;
std::atomic<bool> g_closing{false};

// Handlers run inside Xlib: no Xlib calls, no allocation; write(2) and _exit(2) only. The module
// has a copy of its own of the program's name, which is the executable's file name.
[[noreturn]] void EndWith(const char* what) {
  const char* name = ProgramName();
  const std::size_t nameLength = std::strlen(name);
  const std::size_t whatLength = std::strlen(what);
  ssize_t ignored = ::write(STDERR_FILENO, name, nameLength);
  ignored = ::write(STDERR_FILENO, ": ", 2);
  ignored = ::write(STDERR_FILENO, what, whatLength);
  ignored = ::write(STDERR_FILENO, "\n", 1);
  (void)ignored;
  ::_exit(kExitFailure);
}

int OnXError(Display* display, XErrorEvent* event) {
  // The program is closing its window: the server may still answer requests SDL made before
  // (about the window, now gone), which tells nobody anything, and Xlib's own handler would end
  // the program with status 1 and a raw protocol error on the way out.
  if (g_closing.load()) return 0;
  const char* message = WindowLossMessage(event->error_code, event->resourceid, g_watched.load());
  if (*message != '\0') EndWith(message);
  return g_previousError != nullptr ? g_previousError(display, event) : 0;
}

int OnIoError(Display* /*display*/) {
  EndWith("the connection to the display was lost");
}

}  // namespace

const char* WindowLossMessage(unsigned char errorCode, unsigned long resource,
                              unsigned long watched) {
  if (watched == 0 || resource != watched) return "";
  if (errorCode != BadWindow && errorCode != BadDrawable) return "";
  return "the window was destroyed by another program";
}

void ClosingWindow() {
  g_closing = true;
}

void EndWhenWindowIsDestroyed(SDL_Window* window) {
  if (window == nullptr) {
    g_watched = 0;
    g_closing = false;
    if (g_installed) {
      XSetErrorHandler(g_previousError);
      XSetIOErrorHandler(g_previousIo);
      g_installed = false;
    }
    return;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  g_watched = info.info.x11.window;
  if (!g_installed) {
    g_previousError = XSetErrorHandler(&OnXError);
    g_previousIo = XSetIOErrorHandler(&OnIoError);
    g_installed = true;
  }
}

}  // namespace platform::sdl2
