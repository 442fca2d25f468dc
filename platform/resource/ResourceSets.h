// The resource sets that HINSTANCE handles name: the program's own (parsed once, on first use)
// and any opened from a .res image in memory.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "resource/ResFile.h"
#include "win/WinTypes.h"

namespace platform::resource {

struct ResourceSet {
  std::span<const std::uint8_t> file;
  std::vector<ResEntry> entries;
  bool isProgram = false;  // the program's own set is never closed
};

// The set an instance names; a null instance is the program's. Null for a stale handle.
const ResourceSet* LookUpSet(HINSTANCE instance);

// The bytes between norvale_res_begin and norvale_res_end, empty when the executable has none.
std::span<const std::uint8_t> EmbeddedResFile();

}  // namespace platform::resource
