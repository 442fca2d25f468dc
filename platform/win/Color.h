// Conversions between the API's COLORREF (0x00BBGGRR) and surface pixels (0x00RRGGBB), the one
// place both the drawing and the text layers take them from.
#pragma once

#include <cstdint>

#include "win/WinTypes.h"

namespace platform {

constexpr std::uint32_t ToPixel(COLORREF color) {
  return (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

constexpr COLORREF ToColorRef(std::uint32_t pixel) {
  return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
             static_cast<BYTE>(pixel));
}

}  // namespace platform
