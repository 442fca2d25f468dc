// Loading libsystemd by its versioned name, found as the dynamic loader finds every other
// library of the program.
#include "a11y/SdBus.h"

#include <dlfcn.h>

#include <mutex>

namespace platform::a11y {
namespace {

bool Resolve(void* library, SdBus& calls) {
  bool complete = true;
#define NORVALE_SD_BUS_RESOLVE(name)                                            \
  calls.name = reinterpret_cast<decltype(calls.name)>(::dlsym(library, #name)); \
  complete = complete && calls.name != nullptr;
  NORVALE_SD_BUS_CALLS(NORVALE_SD_BUS_RESOLVE)
#undef NORVALE_SD_BUS_RESOLVE
  return complete;
}

}  // namespace

const SdBus* LoadSdBus() {
  static std::once_flag once;
  static SdBus calls;
  static bool loaded = false;
  std::call_once(once, [] {
    void* library = ::dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return;
    loaded = Resolve(library, calls);
  });
  return loaded ? &calls : nullptr;
}

}  // namespace platform::a11y
