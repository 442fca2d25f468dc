// IsDialogMessage: the dialog's keyboard. Tab and Shift+Tab move among the tab stops, Enter
// presses the default button (IDOK without one), Esc cancels, arrows move within a group;
// each only when the focused control does not ask for the key itself (WM_GETDLGCODE).
#include "dialog/Dialog.h"
#include "dialog/DialogFocus.h"
#include "window/Window.h"

namespace {

using platform::dialog::FocusControl;

LRESULT DialogCodeOf(HWND control, MSG* msg) {
  return SendMessage(control, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
}

// A button click of `id` as the dialog manager sends it, from the control when there is one.
void SendClick(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (control != nullptr && !IsWindowEnabled(control)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
              reinterpret_cast<LPARAM>(control));
}

int DefaultButtonId(HWND dialog) {
  const auto answer = static_cast<std::uintptr_t>(SendMessage(dialog, DM_GETDEFID, 0, 0));
  return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK;
}

bool IsArrow(WPARAM key) {
  return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

// The key downs the dialog takes for itself; false leaves the key to the control.
bool HandleKeyDown(HWND dialog, HWND focus, LRESULT code, WPARAM key) {
  if (code & DLGC_WANTALLKEYS) return false;
  switch (key) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      const bool back = GetKeyState(VK_SHIFT) < 0;
      HWND next = GetNextDlgTabItem(dialog, focus == dialog ? nullptr : focus, back);
      if (next != nullptr) FocusControl(dialog, next, true);
      return true;
    }
    case VK_RETURN:
      // A focused push button is the one Enter presses; elsewhere the default button, or IDOK.
      if (focus != dialog && (code & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON))) {
        SendClick(dialog, GetDlgCtrlID(focus));
      } else {
        SendClick(dialog, DefaultButtonId(dialog));
      }
      return true;
    case VK_ESCAPE:
      SendClick(dialog, IDCANCEL);
      return true;
    default:
      break;
  }
  if (IsArrow(key) && !(code & DLGC_WANTARROWS) && focus != dialog) {
    HWND next = GetNextDlgGroupItem(dialog, focus, key == VK_LEFT || key == VK_UP);
    if (next != nullptr && next != focus) FocusControl(dialog, next, false);
    return true;
  }
  return false;
}

// The characters the navigation keys make when something translated them anyway.
bool SwallowChar(LRESULT code, WPARAM ch) {
  if (code & DLGC_WANTALLKEYS) return false;
  if (ch == u'\t') return !(code & DLGC_WANTTAB);
  return ch == u'\r' || ch == 0x1B;
}

}  // namespace

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (msg == nullptr || dialog == nullptr || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;

  if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) {
    HWND focus = msg->hwnd;
    const LRESULT code = DialogCodeOf(focus, msg);
    if (msg->message == WM_KEYDOWN && HandleKeyDown(dialog, focus, code, msg->wParam)) return TRUE;
    if (msg->message == WM_CHAR && SwallowChar(code, msg->wParam)) return TRUE;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}
