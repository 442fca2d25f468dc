// Loading FreeType and fontconfig by their sonames (fixed by the build) and looking up the
// functions of the table. The libraries stay loaded for the rest of the process.
#include "text/FontLibraries.h"

#include "win/Translate.h"

#include <dlfcn.h>

#include <optional>
#include <string>
#include <type_traits>

namespace platform::text {
namespace {

struct Loaded {
  std::optional<FontLibraries> libraries;
  std::string failure;
};

// The function-local static runs the load once, even when threads race to it, and keeps a failure
// as well as a success, so a failed load is not retried.
const Loaded& LoadOnce() {
  static const Loaded loaded = [] {
    Loaded l;
    l.libraries =
        LoadFontLibrariesNamed(NORVALE_FREETYPE_SONAME, NORVALE_FONTCONFIG_SONAME, &l.failure);
    return l;
  }();
  return loaded;
}

}  // namespace

std::optional<FontLibraries> LoadFontLibrariesNamed(const char* freetypeName,
                                                    const char* fontconfigName,
                                                    std::string* failure) {
  auto open = [failure](const char* name) {
    // RTLD_NOW resolves the library's undefined functions here, so one that cannot be satisfied
    // fails the load instead of a later call.
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr && failure != nullptr) {
      const char* why = ::dlerror();
      *failure = Filled(Tr("the font library {name} cannot be loaded"), {{"name", name}}) +
                 (why != nullptr ? std::string(": ") + why : std::string());
    }
    return library;
  };
  void* freetype = open(freetypeName);
  // Returning before fontconfig is tried leaves `failure` naming FreeType alone.
  if (freetype == nullptr) return std::nullopt;
  void* fontconfig = open(fontconfigName);
  if (fontconfig == nullptr) return std::nullopt;
  FontLibraries libraries;
  bool complete = true;
  // Each slot already has its function's exact pointer type, so the cast takes its target from the
  // slot itself.
  const auto find = [&](void* library, const char* name, auto& slot) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::dlsym(library, name));
    // `complete` is still true only at the first missing function, so this test must precede the
    // line that clears it; with two missing, the message names the first in table order.
    if (slot == nullptr && complete && failure != nullptr)
      *failure = std::string("the font library ") +
                 (library == freetype ? freetypeName : fontconfigName) + " lacks " + name;
    if (slot == nullptr) complete = false;
  };
#define NORVALE_FIND_FREETYPE(name) find(freetype, #name, libraries.name);
#define NORVALE_FIND_FONTCONFIG(name) find(fontconfig, #name, libraries.name);
  NORVALE_FREETYPE_FUNCTIONS(NORVALE_FIND_FREETYPE)
  NORVALE_FONTCONFIG_FUNCTIONS(NORVALE_FIND_FONTCONFIG)
#undef NORVALE_FIND_FREETYPE
#undef NORVALE_FIND_FONTCONFIG
  if (!complete) return std::nullopt;
  return libraries;
}

// The pointer refers into the static result, so it stays the same on each call and callers do not
// free it.
const FontLibraries* LoadFontLibraries() {
  const Loaded& loaded = LoadOnce();
  return loaded.libraries ? &*loaded.libraries : nullptr;
}

std::string FontLibrariesFailure() {
  return LoadOnce().failure;
}

const FontLibraries& Fonts() {
  return *LoadFontLibraries();
}

}  // namespace platform::text
