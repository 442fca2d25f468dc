// The window's own frame where the compositor draws none (Weston, GNOME): a title bar with a
// maximise and a close button, and a thin edge on the other three sides to resize by. Drawn into
// the same buffer around the device screen, whose pixels stay exactly as they are; its parts
// answer the pointer as a desktop frame does (the back end turns them into move, resize,
// maximise, window-menu and close requests). Plain arithmetic, tested without a compositor.
#pragma once

#include <cstdint>

#include "backend/Backend.h"
#include "backend/WindowFit.h"

namespace platform::wayland {

// In surface units.
constexpr int kFrameBar = 24;     // the title bar's height
constexpr int kFrameEdge = 4;     // the edge on the left, right and bottom
constexpr int kFrameButton = 32;  // each button's width, at the bar's right end
constexpr int kFrameCorner = 16;  // how far along an edge a corner's diagonal resize reaches

// The bar's colours while the window is active and while it is not, and its buttons' marks.
constexpr std::uint32_t kFrameActive = 0x00303030;
constexpr std::uint32_t kFrameInactive = 0x00505050;
constexpr std::uint32_t kFrameMark = 0x00E0E0E0;

enum class FramePart {
  Content,  // the device screen and its border: the program's
  Bar,
  Maximise,
  Close,
  Top,
  Bottom,
  Left,
  Right,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
};

// What of a window `size` (surface units, frame included) lies at (x, y).
FramePart HitFrame(PixelSize size, double x, double y);

// The part of a window of `size` that is the program's, in surface units.
ScreenRect FrameContent(PixelSize size);

// Draws the frame into a buffer of a window of `size` surface units at `scale` buffer pixels
// each (`pixels` is size * scale, rows `size.width * scale` apart). Touches the frame's pixels
// only.
void DrawFrame(std::uint32_t* pixels, PixelSize size, int scale, bool active);

}  // namespace platform::wayland
