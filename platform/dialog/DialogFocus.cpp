// Giving, remembering and restoring the focus of a dialog's controls.
#include "dialog/DialogFocus.h"

#include "dialog/Dialog.h"
#include "dialog/DialogState.h"
#include "window/Window.h"

namespace platform::dialog {

void FocusControl(HWND dialog, HWND control, bool selectText) {
  if (control == nullptr) return;
  if (auto state = FindDialog(dialog)) state->lastFocus = control;
  // A dialog not yet shown only remembers it: the focus moves in when the dialog is activated,
  // and setting it now would activate a hidden window.
  if (IsWindowVisible(dialog)) SetFocus(control);
  if (selectText && (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) {
    SendMessage(control, EM_SETSEL, 0, -1);
  }
}

void SaveFocus(HWND dialog) {
  HWND focus = GetFocus();
  if (focus == nullptr || !IsChild(dialog, focus)) return;
  if (auto state = FindDialog(dialog)) state->lastFocus = focus;
}

void FocusAfterShow(HWND dialog) {
  if (GetActiveWindow() == dialog && !IsChild(dialog, GetFocus())) RestoreFocus(dialog);
}

void RestoreFocus(HWND dialog) {
  auto state = FindDialog(dialog);
  if (!state) return;
  HWND last = state->lastFocus;
  if (last != nullptr && IsWindow(last) && IsChild(dialog, last)) {
    if (GetFocus() != last) SetFocus(last);
    return;
  }
  FocusControl(dialog, GetNextDlgTabItem(dialog, nullptr, FALSE), true);
}

}  // namespace platform::dialog
