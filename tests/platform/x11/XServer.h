// An Xvfb of the test's own (on a free display, -noreset), a second connection to look at and
// poke the back end's window the way a window manager or another program would, and a loop that
// pumps the back end while an outside tool (xdotool, xclip) runs.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BackendPump.h"
#include "backend/Backend.h"

namespace norvale::test {

class XServer {
public:
  // Starts Xvfb with the given screen ("1024x768x24") and extra options; Running() is false
  // where Xvfb is missing or did not start.
  explicit XServer(const std::string& screen = "1024x768x24",
                   const std::vector<std::string>& options = {});
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Running() const { return m_pid > 0 && m_observer != nullptr; }
  const std::string& Display() const { return m_display; }
  xcb_connection_t* Observer() const { return m_observer; }
  xcb_window_t Root() const;
  // Kills the server (display loss).
  void Kill();
  pid_t Pid() const { return m_pid; }

  // The top-level window whose WM_CLASS instance is "norvale", or 0.
  xcb_window_t FindWindow() const;
  xcb_atom_t Atom(const char* name) const;
  std::string Property(xcb_window_t window, const char* name, xcb_atom_t type) const;
  std::vector<std::uint32_t> Property32(xcb_window_t window, const char* name,
                                        xcb_atom_t type) const;
  // The window's pixels (0x00RRGGBB), read back from the server.
  std::vector<std::uint32_t> Pixels(xcb_window_t window, int x, int y, int width, int height) const;

private:
  pid_t m_pid = -1;
  std::string m_display;
  xcb_connection_t* m_observer = nullptr;
};

// Runs `command` through the shell with DISPLAY set, on another thread, and meanwhile takes the
// back end's input (so it answers the server, e.g. for the clipboard) into `events`, until the
// command has ended and `done` (if any) holds, or 10 s have passed. The command's exit status.
int RunPumping(platform::Backend& backend, const std::string& display, const std::string& command,
               std::vector<platform::InputEvent>& events,
               const std::function<bool(const std::vector<platform::InputEvent>&)>& done = {});

}  // namespace norvale::test
