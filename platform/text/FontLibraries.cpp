// Loading FreeType and fontconfig by their sonames (fixed by the build) and looking up the
// functions of the table. The libraries stay loaded for the rest of the process.
#include "text/FontLibraries.h"

#include <dlfcn.h>

#include <optional>
#include <type_traits>

namespace platform::text {
namespace {

std::optional<FontLibraries> Load() {
  void* freetype = ::dlopen(NORVALE_FREETYPE_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (freetype == nullptr) return std::nullopt;
  void* fontconfig = ::dlopen(NORVALE_FONTCONFIG_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (fontconfig == nullptr) return std::nullopt;
  FontLibraries libraries;
  bool complete = true;
  const auto find = [&complete](void* library, const char* name, auto& slot) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::dlsym(library, name));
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

}  // namespace

const FontLibraries* LoadFontLibraries() {
  static const std::optional<FontLibraries> libraries = Load();
  return libraries ? &*libraries : nullptr;
}

const FontLibraries& Fonts() {
  return *LoadFontLibraries();
}

}  // namespace platform::text
