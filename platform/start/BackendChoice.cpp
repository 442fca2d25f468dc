// The choice between the X11 and the SDL2 back end at start.
#include "start/BackendChoice.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include "backend/sdl2/Module.h"
#include "backend/sdl2/VideoDriver.h"
#include "backend/x11/X11Backend.h"

namespace platform::start {
namespace {

// The folder the program runs from: the build tree keeps the module next to the program.
std::string ProgramFolder() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}

// SDL2 and what it pulls in (audio, D-Bus, Wayland, DRM) are mapped only on this path. The
// module is looked for only in the program's own places, never on a search path the
// environment could change.
std::unique_ptr<Backend> LoadSdl2Backend(const BackendOptions& options, std::string* error) {
  void* module = nullptr;
  std::string tried;
  // Next to the program (the build tree), in the library folder beside its bin/ (an install
  // into any prefix), or where the build said it would be installed. Where the kernel cannot
  // say where the program is (no /proc), only the last: a folder taken from argv[0] or PATH
  // would let whoever starts the program choose the code it loads.
  const std::string here = ProgramFolder();
  std::string searched;
  for (const std::string& folder :
       {here, here.empty() ? here : here + "../" NORVALE_MODULE_RELDIR "/",
        std::string(NORVALE_MODULE_DIR "/")}) {
    if (folder.empty() || folder == "/") continue;
    searched += (searched.empty() ? "" : ", ") + folder;
    const std::string path = folder + kSdl2ModuleName;
    if (::access(path.c_str(), F_OK) != 0) continue;
    module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module != nullptr) break;
    tried = ::dlerror();
  }
  if (module == nullptr) {
    if (error != nullptr)
      *error = "cannot open a display: the SDL2 back end cannot be loaded" +
               (tried.empty() ? std::string(" (") + kSdl2ModuleName + " is not in " + searched +
                                    (here.empty() ? "; without /proc the program's own folder "
                                                    "is unknown)"
                                                  : ")")
                              : ": " + tried);
    return nullptr;
  }
  // The module stays loaded for the rest of the run: SDL keeps threads and handlers of its own.
  auto create = reinterpret_cast<NorvaleCreateSdl2BackendFn>(::dlsym(module, kSdl2ModuleEntry));
  if (create == nullptr) {
    if (error != nullptr) *error = "cannot open a display: the SDL2 back end is damaged";
    return nullptr;
  }
  char why[512] = {};
  std::unique_ptr<Backend> backend(create(&options, why, sizeof why));
  if (!backend && error != nullptr) *error = why;
  return backend;
}

}  // namespace

bool BackendShowsWindow(BackendSetting setting, const char* display, const char* sdlVideoDriver) {
  if (setting == BackendSetting::X11) return true;
  if (setting == BackendSetting::Automatic && display != nullptr && *display != '\0') return true;
  return sdl2::VideoDriverShowsWindow(sdlVideoDriver);
}

bool BackendShowsWindow(const StartSettings& settings) {
  return BackendShowsWindow(
      settings.backend, settings.window.x11Display.c_str(),
      settings.sdlVideoDriver.empty() ? nullptr : settings.sdlVideoDriver.c_str());
}

std::unique_ptr<Backend> OpenDesktopBackend(const StartSettings& settings, std::string* error) {
  const BackendSetting setting = settings.backend;
  if (setting == BackendSetting::Sdl2) return LoadSdl2Backend(settings.window, error);
  BackendOptions x11Options = settings.window;
  x11Options.startupToken = settings.x11StartupId;
  std::string x11Error;
  auto x11 = x11::CreateX11Backend(x11Options, &x11Error);
  if (x11 || setting == BackendSetting::X11) {
    if (!x11 && error != nullptr) *error = x11Error;
    return x11;
  }
  // No X display answered: SDL2 finds whatever else there is (a Wayland compositor).
  auto sdl2 = LoadSdl2Backend(settings.window, error);
  // Where DISPLAY names a server, that server not answering is what the user needs to hear;
  // SDL2's own reason (its X11 driver failing on the same display) would only hide it.
  if (!sdl2 && !settings.window.x11Display.empty() && error != nullptr) *error = x11Error;
  return sdl2;
}

}  // namespace platform::start
