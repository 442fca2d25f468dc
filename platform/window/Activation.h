// Activation of top-level windows, shared by focus changes, clicks, showing and destroying.
#pragma once

#include "win/WinTypes.h"

namespace platform::window {

// Makes `top` (a top level, or null) the active window: WM_ACTIVATE with WA_INACTIVE to the old
// one and WA_ACTIVE to the new one, each naming the other in lParam. Returns the old one.
HWND Activate(HWND top, WORD how);
// After `leaving` stopped being able to be active (hidden or destroyed): activates its owner
// when it can be, else the topmost window that can.
void ActivateAnother(HWND leaving, HWND owner);
// Whether a top level may become the active window (shown, enabled, not WS_EX_NOACTIVATE).
bool CanActivate(HWND top);
// Raises a top level (and what it owns) and marks the screen it covers for composition.
void BringToTop(HWND top);

}  // namespace platform::window
