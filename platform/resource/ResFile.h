// The index of a compiled .res file: where each resource's bytes are, under its type, name and
// language. Parsing validates the whole file first, so a bad entry refuses all of it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "resource/ResName.h"
#include "resource/Resource.h"

namespace platform::resource {

struct ResEntry {
  ResName type = ResName::Id(0);
  ResName name = ResName::Id(0);
  WORD language = 0;
  WORD memoryFlags = 0;
  std::span<const std::uint8_t> data{};  // a view into the file
};

// Fills `entries` (in file order, without the leading empty entry) and returns None, or
// returns why the file was refused and leaves `entries` empty.
ResError ParseResFile(std::span<const std::uint8_t> file, std::vector<ResEntry>* entries);

}  // namespace platform::resource
