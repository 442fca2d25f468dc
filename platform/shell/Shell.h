// The Pocket PC shell as the dialog class reaches it: full-screen dialogs with the Done button
// (SHInitDialog), the menu bar (SHCreateMenuBar), and the input panel's bookkeeping on
// activation and setting changes. Implemented in platform/shell.
#pragma once

#include <string>
#include <vector>

#include "win/WinDefs.h"
#include "win/WinTypes.h"

struct SHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
};

struct SHMENUBARINFO {
  DWORD cbSize;
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;  // out: the menu bar
  COLORREF clrBk;
};

// What the shell remembers of a dialog across activations (the input panel's state).
struct SHACTIVATEINFO {
  DWORD cbSize;
  HWND hwndLastFocus;
  UINT fSipUp : 1;
  UINT fSipOnDeactivation : 1;
  UINT fActive : 1;
  UINT fReserved : 29;
};

// Sizes the dialog between the navigation bar and the menu bar (or the raised input panel),
// puts the Done button in the navigation bar for SHIDIF_DONEBUTTON, lowers the input panel for
// SHIDIF_SIPDOWN.
BOOL SHInitDialog(SHINITDLGINFO* info);
// Makes the menu bar for a window from a menu bar resource; the platform's placeholder bar
// (IDR_PLACEHOLDER_MENUBAR) has one button. The bar is destroyed with its parent.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);
BOOL SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags);
BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// Input panel: raise or lower it (SPI_SETSIPINFO's effect), and ask.
BOOL SHSipShow(BOOL show);
BOOL SHSipIsUp();

namespace platform::shell {

// Geometry of the device screen around the dialogs.
constexpr int kNavBarHeight = 26;
constexpr int kMenuBarHeight = 26;
constexpr int kInputPanelHeight = 80;

// Creates the navigation bar (and the input panel, hidden) once the window system runs;
// idempotent. DoModal calls it.
void EnsureShell();
// The shell's windows, for tests (null when absent).
HWND NavigationBar();
HWND MenuBarOf(HWND owner);
HWND InputPanel();
// The rectangle of the ok button in the navigation bar, in screen coordinates (empty when the
// active window has no Done button).
RECT OkButtonRect();
RECT InputPanelButtonRect(HWND menuBar);

// The input panel's keys as a screen reader names them ("q", "Shift", "Backspace"; a letter in
// capitals while Shift is latched), each with the cell it answers to in the panel's client
// pixels, in the panel's order.
struct InputPanelKey {
  std::u16string name;
  RECT cell;
};
std::vector<InputPanelKey> InputPanelKeys();

}  // namespace platform::shell
