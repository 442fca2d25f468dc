// Focus inside a dialog: giving it to a control the way the dialog manager does (an edit has
// its text selected), and remembering it across deactivation so it comes back to the same one.
#pragma once

#include "win/WinTypes.h"

namespace platform::dialog {

// Focuses `control` and remembers it as the dialog's focus; an edit (DLGC_HASSETSEL) gets all
// of its text selected when `selectText`.
void FocusControl(HWND dialog, HWND control, bool selectText);
// Remembers the focused control when it is one of the dialog's.
void SaveFocus(HWND dialog);
// Gives the focus back to the control that last had it, or to the first tab stop.
void RestoreFocus(HWND dialog);
// After showing: a dialog that was activated before it was visible (SetForegroundWindow in
// WM_INITDIALOG) got no activation when shown, so its focus is placed now.
void FocusAfterShow(HWND dialog);

}  // namespace platform::dialog
