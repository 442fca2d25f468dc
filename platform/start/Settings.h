// What the process is started with besides its command line, read from the environment once at
// start-up: which back end, what its window opens with, and the launcher's activation token.
// Nothing below the start-up reads the environment for settings of its own.
#pragma once

#include <string>
#include <vector>

#include "backend/Backend.h"

namespace platform::start {

enum class BackendSetting { Automatic, Wayland, X11, Sdl2 };

struct StartSettings {
  BackendSetting backend = BackendSetting::Automatic;  // NORVALE_BACKEND
  // What the desktop window opens with; its startupToken is filled in for the back end chosen.
  BackendOptions window;
  // SDL_VIDEODRIVER, which SDL reads itself: told here only whether it shows a window at all.
  std::string sdlVideoDriver;
  // The launcher's tokens for this start: Wayland's XDG_ACTIVATION_TOKEN and X11's
  // DESKTOP_STARTUP_ID (the startup-notification id).
  std::string waylandActivationToken;
  std::string x11StartupId;
  // NORVALE_FRAME_HASH_LOG: a file for a hash of every frame presented (a measuring aid for the
  // start-up benchmark); empty: none.
  std::string frameHashLog;
  // One line each (without the program's name) for settings that cannot be used.
  std::vector<std::string> warnings;
};

// NORVALE_BACKEND's meaning. An unknown value means Automatic and puts one line (without the
// program's name) in `warning`.
BackendSetting ParseBackendSetting(const char* value, std::string* warning);

// Reads this process's environment. The activation tokens are taken out of it, so programs
// started from this one cannot use them again.
StartSettings ReadStartSettings(const std::u16string& title);

}  // namespace platform::start
