// Reading the start-up's settings from the environment, once.
#include "start/Settings.h"

#include <cstdlib>
#include <cstring>

#include "backend/WindowFit.h"
#include "win/Translate.h"

namespace platform::start {
namespace {

// The value of an environment variable, empty where it is unset.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // Building a std::string from a null pointer is undefined, so an unset variable becomes "" and
  // then looks the same as one set to nothing.
  return value != nullptr ? value : "";
}

// A token is for this start only: read, then removed.
std::string TakeEnvironment(const char* name) {
  // Copied before the removal, because unsetenv may invalidate the pointer getenv returned.
  std::string value = Environment(name);
  ::unsetenv(name);
  return value;
}

}  // namespace

BackendSetting ParseBackendSetting(const char* value, std::string* warning) {
  if (value == nullptr || *value == '\0') return BackendSetting::Automatic;
  // Matching is exact and case-sensitive: "x11" selects X11, while "X11" falls through to the
  // warning and Automatic.
  if (std::strcmp(value, "wayland") == 0) return BackendSetting::Wayland;
  if (std::strcmp(value, "x11") == 0) return BackendSetting::X11;
  if (std::strcmp(value, "sdl2") == 0) return BackendSetting::Sdl2;
  // Written only for an unknown value, so a caller starting with an empty string can test it for
  // emptiness afterwards.
  if (warning != nullptr)
    *warning =
        Filled(Tr("NORVALE_BACKEND={value} is not one of wayland, x11, sdl2; choosing the back end "
                  "automatically"),
               {{"value", value}});
  return BackendSetting::Automatic;
}

StartSettings ReadStartSettings(const std::u16string& title) {
  StartSettings settings;
  std::string warning;
  settings.backend = ParseBackendSetting(std::getenv("NORVALE_BACKEND"), &warning);
  if (!warning.empty()) settings.warnings.push_back(warning);
  // This pointer into the environment is used again for window.scale, so both uses must stay ahead
  // of the TakeEnvironment calls, which change the environment.
  const char* scale = std::getenv("NORVALE_SCALE");
  if (std::string scaleWarning = ScaleSettingWarning(scale); !scaleWarning.empty())
    settings.warnings.push_back(scaleWarning);

  BackendOptions& window = settings.window;
  window.title = title;
  window.appId = NORVALE_APP_ID;
  window.scale = ScaleSetting(scale);
  window.x11Display = Environment("DISPLAY");
  window.waylandDisplay = Environment("WAYLAND_DISPLAY");
  // Only the exact value "1" counts; "true" or "yes" leaves this false.
  window.x11NoSharedMemory = Environment("NORVALE_X11_NOSHM") == "1";
  settings.sdlVideoDriver = Environment("SDL_VIDEODRIVER");
  // A second call in the same process would find both tokens empty.
  settings.waylandActivationToken = TakeEnvironment("XDG_ACTIVATION_TOKEN");
  settings.x11StartupId = TakeEnvironment("DESKTOP_STARTUP_ID");
  settings.frameHashLog = Environment("NORVALE_FRAME_HASH_LOG");
  return settings;
}

}  // namespace platform::start
