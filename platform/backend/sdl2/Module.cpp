// The SDL2 back end as a module the program loads only when it chooses SDL2 (no X display, e.g.
// on Wayland): a program that runs on X never maps SDL2 and the libraries it pulls in. One C
// entry point, with plain types across the boundary.
#include <algorithm>
#include <cstring>
#include <string>

#include "backend/sdl2/Module.h"
#include "backend/sdl2/Sdl2Backend.h"

extern "C" __attribute__((visibility("default"))) platform::Backend* NorvaleCreateSdl2Backend(
    const platform::BackendOptions* options, char* error, std::size_t errorSize) {
  std::string why;
  auto backend = platform::sdl2::CreateSdl2Backend(*options, &why);
  if (!backend && error != nullptr && errorSize > 0) {
    const std::size_t n = std::min(why.size(), errorSize - 1);
    std::memcpy(error, why.data(), n);
    error[n] = '\0';
  }
  return backend.release();
}
