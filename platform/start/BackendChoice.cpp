// The choice between the Wayland, X11 and SDL2 back ends at start.
#include "start/BackendChoice.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <type_traits>

#include "backend/sdl2/Module.h"
#include "backend/sdl2/VideoDriver.h"
#include "backend/wayland/Module.h"
#include "backend/x11/X11Backend.h"
#include "win/Translate.h"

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

// A back end built as a module, loaded only on its path: SDL2 and what it pulls in (audio,
// D-Bus, Wayland, DRM), or libwayland, are mapped only when chosen. The module is looked for
// only in the program's own places, never on a search path the environment could change.
// `label` names it in the failure line. Both modules' entry points have one signature.
std::unique_ptr<Backend> LoadModuleBackend(const char* name, const char* entry, const char* label,
                                           const BackendOptions& options, std::string* error) {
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
    const std::string path = folder + name;
    if (::access(path.c_str(), F_OK) != 0) continue;
    module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module != nullptr) break;
    tried = ::dlerror();
  }
  if (module == nullptr) {
    if (error != nullptr)
      *error = Filled(Tr("cannot open a display: the {backend} back end cannot be loaded"),
                      {{"backend", label}}) +
               (!tried.empty() ? ": " + tried
                : here.empty()
                    ? Filled(Tr(" ({module} is not in {folders}; without /proc the program's own "
                                "folder is unknown)"),
                             {{"module", name}, {"folders", searched}})
                    : Filled(Tr(" ({module} is not in {folders})"),
                             {{"module", name}, {"folders", searched}}));
    return nullptr;
  }
  // The module stays loaded for the rest of the run: SDL keeps threads and handlers of its own,
  // and a back end's thread may still be ending as the program does.
  auto create = reinterpret_cast<NorvaleCreateSdl2BackendFn>(::dlsym(module, entry));
  if (create == nullptr) {
    if (error != nullptr)
      *error = Filled(Tr("cannot open a display: the {backend} back end is damaged"),
                      {{"backend", label}});
    return nullptr;
  }
  char why[512] = {};
  std::unique_ptr<Backend> backend(create(&options, why, sizeof why));
  if (!backend && error != nullptr) *error = why;
  return backend;
}

std::unique_ptr<Backend> LoadSdl2Backend(const BackendOptions& options, std::string* error) {
  return LoadModuleBackend(kSdl2ModuleName, kSdl2ModuleEntry, "SDL2", options, error);
}

std::unique_ptr<Backend> LoadWaylandBackend(const StartSettings& settings, std::string* error) {
  static_assert(std::is_same_v<NorvaleCreateSdl2BackendFn, NorvaleCreateWaylandBackendFn>);
  BackendOptions options = settings.window;
  options.startupToken = settings.waylandActivationToken;
  return LoadModuleBackend(kWaylandModuleName, kWaylandModuleEntry, "Wayland", options, error);
}

}  // namespace

bool BackendShowsWindow(BackendSetting setting, const char* waylandDisplay, const char* display,
                        const char* sdlVideoDriver) {
  if (setting == BackendSetting::Wayland || setting == BackendSetting::X11) return true;
  const auto named = [](const char* value) { return value != nullptr && *value != '\0'; };
  if (setting == BackendSetting::Automatic && (named(waylandDisplay) || named(display)))
    return true;
  return sdl2::VideoDriverShowsWindow(sdlVideoDriver);
}

bool BackendShowsWindow(const StartSettings& settings) {
  return BackendShowsWindow(
      settings.backend, settings.window.waylandDisplay.c_str(), settings.window.x11Display.c_str(),
      settings.sdlVideoDriver.empty() ? nullptr : settings.sdlVideoDriver.c_str());
}

std::unique_ptr<Backend> OpenDesktopBackend(const StartSettings& settings, std::string* error) {
  const BackendSetting setting = settings.backend;
  if (setting == BackendSetting::Sdl2) return LoadSdl2Backend(settings.window, error);
  if (setting == BackendSetting::Wayland) return LoadWaylandBackend(settings, error);
  // A compositor named and answering: the native Wayland window, even where XWayland offers an
  // X display too. One that does not answer leaves the choice to X11 and SDL2.
  std::string waylandError;
  if (setting == BackendSetting::Automatic && !settings.window.waylandDisplay.empty()) {
    if (auto wayland = LoadWaylandBackend(settings, &waylandError)) return wayland;
  }
  BackendOptions x11Options = settings.window;
  x11Options.startupToken = settings.x11StartupId;
  std::string x11Error;
  auto x11 = x11::CreateX11Backend(x11Options, &x11Error);
  if (x11 || setting == BackendSetting::X11) {
    if (!x11 && error != nullptr) *error = x11Error;
    return x11;
  }
  // Neither answered: SDL2 finds whatever else there is.
  auto sdl2 = LoadSdl2Backend(settings.window, error);
  // Where DISPLAY or WAYLAND_DISPLAY names a server, that server not answering is what the user
  // needs to hear; SDL2's own reason (its drivers failing on the same servers) would only hide it.
  if (!sdl2 && error != nullptr) {
    if (!settings.window.x11Display.empty())
      *error = x11Error;
    else if (!waylandError.empty())
      *error = waylandError;
  }
  return sdl2;
}

}  // namespace platform::start
