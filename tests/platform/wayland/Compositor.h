// A Wayland compositor of the test's own, on a socket in a runtime folder of its own: sway on
// its headless back end (as an unprivileged user, since sway refuses to run as root) or Weston
// on its headless back end. Plus the outside tools the tests drive it with (swaymsg, wtype,
// wl-copy, grim), run with the compositor's environment while the back end is pumped.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BackendPump.h"
#include "backend/Backend.h"

namespace norvale::test {

class Compositor {
public:
  enum class Kind { Sway, Weston };
  // Starts the compositor with one output of `width` x `height` at `scale`. Running() is false,
  // and Why() says why, where it is missing or does not start.
  Compositor(Kind kind, int width = 1280, int height = 800, int scale = 1);
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  bool Running() const { return m_pid > 0; }
  const std::string& Why() const { return m_why; }
  const std::string& Socket() const { return m_socket; }
  // The socket's full path, which a client can connect to without XDG_RUNTIME_DIR.
  std::string SocketPath() const { return m_dir + "/" + m_socket; }
  pid_t Pid() const { return m_pid; }
  void Kill();

  // The environment line ("XDG_RUNTIME_DIR=... WAYLAND_DISPLAY=... SWAYSOCK=...") to put before
  // a tool's command.
  std::string Environment() const;
  // Runs `command` through the shell with that environment and returns its standard output.
  std::string Output(const std::string& command) const;

private:
  pid_t m_pid = -1;
  std::string m_dir;
  std::string m_socket;
  std::string m_swaySocket;
  std::string m_why;
};

bool Have(const char* tool);

// Runs `command` (with the compositor's environment) on another thread while the back end's
// input is taken into `events`, until the command has ended and `done` (if any) holds, or 10 s
// have passed. The command's exit status.
int RunPumping(platform::Backend& backend, const Compositor& compositor, const std::string& command,
               std::vector<platform::InputEvent>& events,
               const std::function<bool(const std::vector<platform::InputEvent>&)>& done = {});

// A screenshot of the whole output through grim, as 0x00RRGGBB pixels.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};
Shot Screenshot(const Compositor& compositor);

}  // namespace norvale::test
