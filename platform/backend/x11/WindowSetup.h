// What the window needs of the display before it opens (a visual we can draw on, the usable
// area), and the window made with its fixed properties: event mask, protocols, class, process,
// machine, size hints and position.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

#include "backend/WindowFit.h"
#include "backend/x11/Connection.h"

namespace platform::x11 {

// WM_NORMAL_HINTS as ICCCM lays it out: eighteen 32-bit fields in this order.
struct SizeHints {
  // Which of the fields below mean something.
  enum Flag : std::uint32_t {
    kUserPosition = 1u << 0,
    kUserSize = 1u << 1,
    kProgramPosition = 1u << 2,
    kProgramSize = 1u << 3,
    kMinSize = 1u << 4,
    kMaxSize = 1u << 5,
    kResizeIncrements = 1u << 6,
    kAspect = 1u << 7,
    kBaseSize = 1u << 8,
    kGravity = 1u << 9,
  };
  std::uint32_t flags = 0;
  std::int32_t x = 0;  // the position and size fields are obsolete but keep their places
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t minWidth = 0;
  std::int32_t minHeight = 0;
  std::int32_t maxWidth = 0;
  std::int32_t maxHeight = 0;
  std::int32_t widthIncrement = 0;
  std::int32_t heightIncrement = 0;
  std::int32_t minAspectNumerator = 0;
  std::int32_t minAspectDenominator = 0;
  std::int32_t maxAspectNumerator = 0;
  std::int32_t maxAspectDenominator = 0;
  std::int32_t baseWidth = 0;
  std::int32_t baseHeight = 0;
  std::int32_t gravity = 0;
};
static_assert(sizeof(SizeHints) == 18 * 4, "WM_NORMAL_HINTS is eighteen 32-bit fields");

// Only the common 24-bit true-colour visual with 32-bit pixels in the host's byte order is drawn
// on; anything else is left to the SDL2 back end.
bool DrawableVisual(xcb_connection_t* c, const xcb_screen_t& screen);

// The desktop less panels and docks: the first work area of the root window, else the screen.
PixelSize UsableArea(Connection& conn);

// The window at `scale`, centred on the screen, with every property that never changes set; not
// yet mapped.
xcb_window_t CreateWindow(Connection& conn, int scale);

}  // namespace platform::x11
