// The entry point of the SDL2 back end's loadable module (norvale-sdl2.so): makes the back end,
// or returns null with a one-line reason in `error` (NUL-terminated, cut to `errorSize`). The
// caller owns the result and deletes it through Backend's virtual destructor.
#pragma once

#include <cstddef>

#include "backend/Backend.h"

extern "C" {
using NorvaleCreateSdl2BackendFn = platform::Backend* (*)(const platform::BackendOptions* options,
                                                          char* error, std::size_t errorSize);
}

// The module's file name and the entry point's symbol.
inline constexpr const char* kSdl2ModuleName = "norvale-sdl2.so";
inline constexpr const char* kSdl2ModuleEntry = "NorvaleCreateSdl2Backend";
