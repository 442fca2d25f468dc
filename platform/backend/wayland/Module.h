// The entry point of the Wayland back end's loadable module (norvale-wayland.so): makes the back
// end, or returns null with a one-line reason in `error` (NUL-terminated, cut to `errorSize`).
// The caller owns the result and deletes it through Backend's virtual destructor.
#pragma once

#include <cstddef>

#include "backend/Backend.h"

extern "C" {
using NorvaleCreateWaylandBackendFn =
    platform::Backend* (*)(const platform::BackendOptions* options, char* error,
                           std::size_t errorSize);
}

// The module's file name and the entry point's symbol.
inline constexpr const char* kWaylandModuleName = "norvale-wayland.so";
inline constexpr const char* kWaylandModuleEntry = "NorvaleCreateWaylandBackend";
