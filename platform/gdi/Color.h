// Surface pixels for the drawing layer: the COLORREF conversions (win/Color.h) and the coverage
// blend that smoothed edges use.
#pragma once

#include <cstdint>

#include "win/Color.h"
#include "win/WinTypes.h"

namespace platform::gdi {

constexpr std::uint32_t kRgbMask = 0x00FFFFFF;

// Mixes up to three pixels by weights out of `total` (the weights sum to `total`), rounding to
// nearest in each channel.
constexpr std::uint32_t Mix(std::uint32_t a, int wa, std::uint32_t b, int wb, std::uint32_t c,
                            int wc, int total) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int sum = static_cast<int>((a >> shift) & 0xFF) * wa +
                    static_cast<int>((b >> shift) & 0xFF) * wb +
                    static_cast<int>((c >> shift) & 0xFF) * wc;
    out |= static_cast<std::uint32_t>((sum + total / 2) / total) << shift;
  }
  return out;
}

}  // namespace platform::gdi
