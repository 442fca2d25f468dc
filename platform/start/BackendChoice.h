// Which desktop back end the program opens, as toolkits choose: the native Wayland one where
// WAYLAND_DISPLAY names a compositor that answers, else the native X11 one where an X display
// answers, else SDL2 (other systems); NORVALE_BACKEND=wayland|x11|sdl2 forces one.
#pragma once

#include <memory>
#include <string>

#include "backend/Backend.h"
#include "start/Settings.h"

namespace platform::start {

// Whether the back end `setting` leads to shows a window anyone sees, told before it opens from
// the environment's WAYLAND_DISPLAY, DISPLAY and SDL_VIDEODRIVER (any may be null): the Wayland
// and X11 back ends always do; SDL2 unless its video driver is an invisible one. The automatic
// choice is Wayland or X11 where a compositor or display is named, else SDL2.
bool BackendShowsWindow(BackendSetting setting, const char* waylandDisplay, const char* display,
                        const char* sdlVideoDriver);
// The same for the settings the process started with.
bool BackendShowsWindow(const StartSettings& settings);

// Opens the back end the settings ask for, or the automatic choice; null with a one-line reason
// in `error` when none can be opened.
std::unique_ptr<Backend> OpenDesktopBackend(const StartSettings& settings, std::string* error);

}  // namespace platform::start
