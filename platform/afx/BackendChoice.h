// Which desktop back end the program opens: the native X11 one wherever an X display answers,
// SDL2 for everything else (Wayland without X, other systems); NORVALE_BACKEND=x11|sdl2 forces
// one.
#pragma once

#include <memory>
#include <string>

#include "backend/Backend.h"

namespace platform::afx {

enum class BackendSetting { Automatic, X11, Sdl2 };

// NORVALE_BACKEND's meaning. An unknown value means Automatic and puts one line (without the
// program's name) in `warning`.
BackendSetting ParseBackendSetting(const char* value, std::string* warning);

// Whether the back end `setting` leads to shows a window anyone sees, told before it opens from
// the environment's DISPLAY and SDL_VIDEODRIVER (either may be null): the X11 back end always
// does; SDL2 unless its video driver is an invisible one. The automatic choice is X11 where a
// display is named, else SDL2.
bool BackendShowsWindow(BackendSetting setting, const char* display, const char* sdlVideoDriver);
// The same for this process's environment.
bool DesktopBackendShowsWindow();

// The settings of the desktop window, read once from this process's environment: the scale, the
// displays, the X11 presenting switch, and the launcher's activation token, which is taken out
// of the environment so that programs started from this one do not use it again.
BackendOptions ReadBackendOptions(const std::u16string& title);

// Opens the back end NORVALE_BACKEND asks for, or the automatic choice; null with a one-line
// reason in `error` when none can be opened.
std::unique_ptr<Backend> OpenDesktopBackend(const BackendOptions& options, std::string* error);

}  // namespace platform::afx
