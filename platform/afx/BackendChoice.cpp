// The choice between the X11 and the SDL2 back end at start.
#include "afx/BackendChoice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend/sdl2/Sdl2Backend.h"
#include "backend/x11/X11Backend.h"

namespace platform::afx {

BackendSetting ParseBackendSetting(const char* value, std::string* warning) {
  if (value == nullptr || *value == '\0') return BackendSetting::Automatic;
  if (std::strcmp(value, "x11") == 0) return BackendSetting::X11;
  if (std::strcmp(value, "sdl2") == 0) return BackendSetting::Sdl2;
  if (warning != nullptr)
    *warning = std::string("NORVALE_BACKEND=") + value +
               " is not one of x11, sdl2; choosing the back end automatically";
  return BackendSetting::Automatic;
}

std::unique_ptr<Backend> OpenDesktopBackend(const std::u16string& title, std::string* error) {
  std::string warning;
  const BackendSetting setting = ParseBackendSetting(std::getenv("NORVALE_BACKEND"), &warning);
  if (!warning.empty())
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, warning.c_str());
  if (setting == BackendSetting::Sdl2) return sdl2::CreateSdl2Backend(title, error);
  std::string x11Error;
  auto x11 = x11::CreateX11Backend(title, &x11Error);
  if (x11 || setting == BackendSetting::X11) {
    if (!x11 && error != nullptr) *error = x11Error;
    return x11;
  }
  // No X display answered: SDL2 finds whatever else there is (a Wayland compositor).
  return sdl2::CreateSdl2Backend(title, error);
}

}  // namespace platform::afx
