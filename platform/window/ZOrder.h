// The stacking of top-level windows: ordinary ones, then the WS_EX_TOPMOST band (the shell's
// bars) above them all; inside a band an owned window stays above its owner.
#pragma once

#include <vector>

#include "win/WinTypes.h"
#include "window/WindowState.h"

namespace platform::window {

// Puts a new top level on top of its band.
void InsertTopLevel(HWND hwnd);
void RemoveTopLevel(HWND hwnd);
// Moves a top level to the top of its band, and the windows it owns above it.
void RaiseTopLevel(HWND hwnd);
// Moves a top level just below `above` (a top level of the same band); false otherwise.
bool PlaceTopLevelBelow(HWND hwnd, HWND above);
// Top levels from the topmost down.
std::vector<HWND> TopLevelsFromTop();

// Among siblings: to the top, or just below `above`.
void RaiseChild(Window& w);
bool PlaceChildBelow(Window& w, HWND above);

}  // namespace platform::window
