// Which window lies under a screen point.
#pragma once

#include "win/WinTypes.h"

namespace platform::window {

// The deepest shown window under a screen point: top levels from the top, then among the
// children of each the topmost whose window rectangle holds the point inside the parent's
// client area. Null over the bare screen.
HWND DeepestWindowAt(POINT screenPt);

}  // namespace platform::window
