// The nearest-neighbour scaling of the device screen's changed rectangles into the window's
// pixels (how big, and where, is WindowFit's rule). Plain functions, so tests need no display.
#pragma once

#include <cstdint>
#include <span>

#include "backend/Backend.h"

namespace platform::sdl2 {

// The rectangle cut to the screen; empty (right <= left or bottom <= top) when nothing is left.
ScreenRect ClipToScreen(const ScreenRect& rect);

// Writes `rect` (already clipped) of the 240 x 320 `screen`, each pixel as a k x k block, into
// 32-bit pixels starting at `target`, the scaled rectangle's top-left pixel, whose rows are
// `pitchBytes` apart. `orMask` is ORed into every pixel (0xFF000000 for a format with alpha).
void ScaleRect(std::span<const std::uint32_t> screen, const ScreenRect& rect, int k,
               std::uint32_t* target, int pitchBytes, std::uint32_t orMask);

}  // namespace platform::sdl2
