// The native Wayland back end: the device screen in an xdg_toplevel presented through wl_shm,
// the keyboard through xkbcommon, the clipboard through wl_data_device, raising through
// xdg_activation_v1, and a thread of its own that keeps the connection read and answered while
// the program's thread sleeps. The header declares nothing of libwayland, so users need none of
// its include paths.
#pragma once

#include <memory>
#include <string>

#include "backend/Backend.h"

namespace platform::wayland {

// Connects to the compositor `options.waylandDisplay` names and opens the window with their
// title, app id and scale; it maps with the first Present. Without a compositor (or one that
// lacks what this back end needs) it returns null and puts a one-line reason in `error`. Once
// the compositor goes away later, the back end prints one line on standard error and ends the
// process with status 1.
std::unique_ptr<Backend> CreateWaylandBackend(const BackendOptions& options, std::string* error);

}  // namespace platform::wayland
