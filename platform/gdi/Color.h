// Conversions between the API's COLORREF (0x00BBGGRR) and surface pixels (0x00RRGGBB), and the
// coverage blend that smoothed edges use.
#pragma once

#include <cstdint>

#include "win/WinTypes.h"

namespace platform::gdi {

constexpr std::uint32_t kRgbMask = 0x00FFFFFF;

constexpr std::uint32_t ToPixel(COLORREF color) {
  return (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

constexpr COLORREF ToColorRef(std::uint32_t pixel) {
  return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
             static_cast<BYTE>(pixel));
}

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
