// A device screen for the back ends' tests: every pixel differs from its neighbours' and from
// the same pixel of another seed's screen, so a wrong offset, a missed rectangle or a blend of
// two frames shows.
#pragma once

#include <cstdint>
#include <vector>

#include "win/Screen.h"

namespace norvale::test {

inline std::vector<std::uint32_t> Pattern(std::uint32_t seed) {
  using platform::kScreenHeight;
  using platform::kScreenWidth;
  std::vector<std::uint32_t> screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      screen[static_cast<std::size_t>(y) * kScreenWidth + x] =
          ((static_cast<std::uint32_t>(x) * 7 + seed) & 0xFF) << 16 |
          ((static_cast<std::uint32_t>(y) * 5 + seed) & 0xFF) << 8 | ((x + y) & 0xFF);
  return screen;
}

}  // namespace norvale::test
