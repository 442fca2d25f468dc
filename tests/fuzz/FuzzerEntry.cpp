// The libFuzzer entry point of one fuzz target; CMake compiles this file once per target with
// NORVALE_FUZZ_BODY naming the body it runs.
#include <cstddef>
#include <cstdint>

#include "FuzzBodies.h"

#ifndef NORVALE_FUZZ_BODY
#error "NORVALE_FUZZ_BODY must name the fuzz body of this target"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  norvale::test::NORVALE_FUZZ_BODY(std::span<const std::uint8_t>(data, size));
  return 0;
}
