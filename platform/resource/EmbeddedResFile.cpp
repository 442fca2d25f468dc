// The compiled resources that norvale_add_resources places in the executable. The references
// are weak, so an executable built without resources still links and simply has none.
#include <cstdint>

#include "resource/ResourceSets.h"

extern "C" {
extern const unsigned char norvale_res_begin[] __attribute__((weak));
extern const unsigned char norvale_res_end[] __attribute__((weak));
}

namespace platform::resource {

std::span<const std::uint8_t> EmbeddedResFile() {
  // The two symbols are separate objects to the compiler, so their distance is taken from their
  // addresses rather than by subtracting pointers.
  const auto begin = reinterpret_cast<std::uintptr_t>(&norvale_res_begin[0]);
  const auto end = reinterpret_cast<std::uintptr_t>(&norvale_res_end[0]);
  if (begin == 0 || end <= begin) return {};
  return {norvale_res_begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace platform::resource
