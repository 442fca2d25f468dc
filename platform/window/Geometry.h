// Where a window's parts lie: the non-client frame its styles reserve, its client rectangle,
// and its origins on the screen and on its top level's surface.
#pragma once

#include "win/WinTypes.h"
#include "window/WindowState.h"

namespace platform::window {

constexpr int kBorder = 1;      // WS_BORDER
constexpr int kEdge = 2;        // WS_EX_CLIENTEDGE, and WS_EX_DLGMODALFRAME outside it
constexpr int kScrollBar = 13;  // WS_VSCROLL
constexpr int kCaption = 20;    // the caption bar of a top level

// Which parts of the frame a window has, from the outside in: the black border, the raised
// modal frame, the caption bar, the sunken client edge, and the scroll bar at the right.
struct FrameParts {
  bool border = false;
  bool modalFrame = false;
  bool caption = false;
  bool clientEdge = false;
  bool vscroll = false;
  bool Any() const { return border || modalFrame || caption || clientEdge || vscroll; }
};
FrameParts FramePartsOf(const Window& w);

// The client rectangle in window coordinates (never inside out).
RECT ClientRectInWindow(const Window& w);
LONG WindowWidth(const Window& w);
LONG WindowHeight(const Window& w);

POINT WindowOriginOnScreen(const Window& w);
POINT ClientOriginOnScreen(const Window& w);
RECT WindowRectOnScreen(const Window& w);
// Relative to the top level's window origin, which is (0, 0) of its surface.
POINT WindowOriginOnSurface(const Window& w);
POINT ClientOriginOnSurface(const Window& w);

}  // namespace platform::window
