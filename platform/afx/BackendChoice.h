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

// Opens the back end NORVALE_BACKEND asks for, or the automatic choice; null with a one-line
// reason in `error` when none can be opened.
std::unique_ptr<Backend> OpenDesktopBackend(const std::u16string& title, std::string* error);

}  // namespace platform::afx
