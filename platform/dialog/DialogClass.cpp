// The dialog class "#32770": its window procedure hands each message to the dialog procedure
// kept at DWLP_DLGPROC and, when that leaves it unhandled, gives the default dialog behaviour.
#include <algorithm>

#include "controls/Controls.h"
#include "dialog/CaptionPainter.h"
#include "dialog/Dialog.h"
#include "dialog/DialogFocus.h"
#include "dialog/DialogState.h"
#include "gdi/Gdi.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace platform::dialog {

namespace {

// Messages whose answer is the dialog procedure's return value itself rather than the value it
// left at DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg) {
  return msg == WM_INITDIALOG || msg == WM_CTLCOLORSTATIC;
}

bool IsButtonClass(HWND hwnd) {
  WCHAR name[16] = {};
  const int length = GetClassName(hwnd, name, 16);
  const std::u16string_view view(name, static_cast<std::size_t>(std::max(length, 0)));
  constexpr std::u16string_view kButton = u"button";
  return std::equal(view.begin(), view.end(), kButton.begin(), kButton.end(),
                    [](char16_t a, char16_t b) { return _totupper(a) == _totupper(b); });
}

// The default push button: the id set with DM_SETDEFID, else the first BS_DEFPUSHBUTTON child.
LRESULT DefaultId(HWND dialog) {
  auto state = FindDialog(dialog);
  if (state && state->defaultId) return MAKELPARAM(*state->defaultId, DC_HASDEFID);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const auto style = static_cast<DWORD>(GetWindowLong(child, GWL_STYLE));
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && IsButtonClass(child)) {
      return MAKELPARAM(static_cast<WORD>(GetDlgCtrlID(child)), DC_HASDEFID);
    }
  }
  return 0;
}

// A close request is a click on the cancel button, posted so that it is handled once control
// is back in a message loop; a disabled cancel button refuses it.
void OnClose(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel != nullptr && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return;
  }
  PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
              reinterpret_cast<LPARAM>(cancel));
}

LRESULT OnEraseBackground(HWND dialog, HDC hdc) {
  RECT client{};
  GetClientRect(dialog, &client);
  FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));
  return TRUE;
}

LRESULT DefaultHandling(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CLOSE:
      OnClose(dialog);
      return 0;
    case WM_ERASEBKGND:
      return OnEraseBackground(dialog, reinterpret_cast<HDC>(wParam));
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        SaveFocus(dialog);
      } else {
        RestoreFocus(dialog);
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dialog);
      return 0;
    case DM_GETDEFID:
      return DefaultId(dialog);
    case DM_SETDEFID:
      if (auto state = FindDialog(dialog)) state->defaultId = static_cast<WORD>(wParam);
      return TRUE;
    case WM_GETFONT: {
      auto state = FindDialog(dialog);
      return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    }
    case WM_NCDESTROY:
      DetachDialog(dialog);
      return DefWindowProc(dialog, msg, wParam, lParam);
    default:
      return DefWindowProc(dialog, msg, wParam, lParam);
  }
}

}  // namespace

void EnsureRegistered() {
  controls::RegisterControlClasses();
  WNDCLASS wc{};
  wc.lpfnWndProc = &DefDlgProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = kDialogClassName;
  // Registering again while the class exists fails harmlessly; after the window system has
  // been stopped and started again it registers anew.
  window::RegisterSystemClass(wc, kDialogClassAtom);
  InstallCaptionPainter();
}

}  // namespace platform::dialog

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace platform::dialog;
  const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC));
  if (proc != nullptr && msg != WM_NCDESTROY) {
    SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR handled = proc(dialog, msg, wParam, lParam);
    if (AnswersDirectly(msg)) {
      if (handled || msg == WM_INITDIALOG) return handled;
    } else if (handled) {
      return IsWindow(dialog) ? GetWindowLongPtr(dialog, DWLP_MSGRESULT) : 0;
    }
    // The dialog procedure may have destroyed its own window.
    if (!IsWindow(dialog)) return 0;
  } else if (proc != nullptr) {
    // The last message: the procedure sees it, and the dialog's state goes whatever it says.
    proc(dialog, msg, wParam, lParam);
  }
  return DefaultHandling(dialog, msg, wParam, lParam);
}
