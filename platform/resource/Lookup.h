// Finding a resource in a set by type, name and language, with the language preference of
// FindResource when no language is asked for.
#pragma once

#include <optional>

#include "resource/ResourceSets.h"

namespace platform::resource {

// The languages FindResource tries in turn before it takes any: neutral, then Italian, the
// language the program's own resources are marked with.
inline constexpr WORD kPreferredLanguages[] = {MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                               MAKELANGID(LANG_ITALIAN, SUBLANG_DEFAULT)};

// With a language, exactly that one; without, the preference above, then the first in file
// order. Null when nothing matches.
const ResEntry* FindEntry(const ResourceSet& set, const ResName& type, const ResName& name,
                          std::optional<WORD> language);

// The same through the API's names and instance handle; null for a null name or stale handle.
const ResEntry* FindEntry(HINSTANCE instance, LPCWSTR type, LPCWSTR name,
                          std::optional<WORD> language);

}  // namespace platform::resource
