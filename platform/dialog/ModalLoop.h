// The modal loop shared by dialog boxes and message boxes, and the stack of running loops.
#pragma once

#include "win/WinTypes.h"

namespace platform::dialog {

// Shows `dialog` and runs its loop until EndDialog, with `owner` (when there is one) disabled
// meanwhile; then re-enables and activates the owner, hides and destroys the dialog and returns
// the result. A WM_QUIT ends the loop early (result 0) and is posted again for the outer loop.
// The loop also ends early (result 0) when a dialog that `owner` is, or is owned by, ends while
// it runs.
INT_PTR RunModal(HWND dialog, HWND owner);

// The owner a modal window disables: the top level of the window given.
HWND ModalOwner(HWND parent);

}  // namespace platform::dialog
