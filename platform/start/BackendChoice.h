// Which desktop back end the program opens: the native X11 one wherever an X display answers,
// SDL2 for everything else (Wayland without X, other systems); NORVALE_BACKEND=x11|sdl2 forces
// one.
#pragma once

#include <memory>
#include <string>

#include "backend/Backend.h"
#include "start/Settings.h"

namespace platform::start {

// Whether the back end `setting` leads to shows a window anyone sees, told before it opens from
// the environment's DISPLAY and SDL_VIDEODRIVER (either may be null): the X11 back end always
// does; SDL2 unless its video driver is an invisible one. The automatic choice is X11 where a
// display is named, else SDL2.
bool BackendShowsWindow(BackendSetting setting, const char* display, const char* sdlVideoDriver);
// The same for the settings the process started with.
bool BackendShowsWindow(const StartSettings& settings);

// Opens the back end the settings ask for, or the automatic choice; null with a one-line reason
// in `error` when none can be opened.
std::unique_ptr<Backend> OpenDesktopBackend(const StartSettings& settings, std::string* error);

}  // namespace platform::start
