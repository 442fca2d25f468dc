// Small services on a dialog's controls and units: messages and text by control id, and the
// dialog units of a dialog's own font or of the system font.
#include "dialog/Dialog.h"
#include "dialog/DialogState.h"
#include "window/Window.h"

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessage(control, msg, wParam, lParam) : 0;
}

UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int bufferLength) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) {
    if (buffer != nullptr && bufferLength > 0) buffer[0] = u'\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowText(control, buffer, bufferLength));
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  auto state = platform::dialog::FindDialog(dialog);
  if (!state || rect == nullptr) return FALSE;
  *rect = platform::dialog::DialogUnitsToPixels(*rect, state->units);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  const auto units = platform::dialog::MeasureBaseUnits(nullptr);
  return static_cast<LONG>(MAKELPARAM(static_cast<WORD>(units.x), static_cast<WORD>(units.y)));
}
