// How big the device screen is shown on the desktop, and the nearest-neighbour scaling of its
// changed rectangles into the window's pixels. Plain functions, so tests need no display.
#pragma once

#include <cstdint>
#include <span>

#include "backend/Backend.h"

namespace platform::sdl2 {

// The largest whole factor k >= 1 at which the 240 x 320 screen takes at most three quarters of
// the usable display in both directions (2 on a 1080p monitor). `forced`, the value of
// NORVALE_SCALE, wins when it is exactly one of "1" to "4"; anything else is ignored.
int ChooseScale(int usableWidth, int usableHeight, const char* forced);

// The rectangle cut to the screen; empty (right <= left or bottom <= top) when nothing is left.
ScreenRect ClipToScreen(const ScreenRect& rect);

// Writes `rect` (already clipped) of the 240 x 320 `screen`, each pixel as a k x k block, into
// 32-bit pixels starting at `target`, the scaled rectangle's top-left pixel, whose rows are
// `pitchBytes` apart. `orMask` is ORed into every pixel (0xFF000000 for a format with alpha).
void ScaleRect(std::span<const std::uint32_t> screen, const ScreenRect& rect, int k,
               std::uint32_t* target, int pitchBytes, std::uint32_t orMask);

}  // namespace platform::sdl2
