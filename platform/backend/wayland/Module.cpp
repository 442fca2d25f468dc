// The Wayland back end as a module the program loads only when it chooses Wayland: a program on
// X11 never maps libwayland. One C entry point, with plain types across the boundary.
#include "backend/wayland/Module.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "backend/wayland/WaylandBackend.h"

extern "C" __attribute__((visibility("default"))) platform::Backend* NorvaleCreateWaylandBackend(
    const platform::BackendOptions* options, char* error, std::size_t errorSize) {
  std::string why;
  auto backend = platform::wayland::CreateWaylandBackend(*options, &why);
  if (!backend && error != nullptr && errorSize > 0) {
    const std::size_t n = std::min(why.size(), errorSize - 1);
    std::memcpy(error, why.data(), n);
    error[n] = '\0';
  }
  return backend.release();
}
