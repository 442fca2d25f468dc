// What the shell knows of the screen: its three windows, per dialog the flags SHInitDialog gave
// it (Done button, full-screen sizing), and the presses its windows are tracking. One ShellState
// lives per window-system run (a window::RunState): the next run starts without any of it.
#pragma once

#include <map>

#include "shell/PressTracker.h"
#include "win/Rect.h"
#include "win/Screen.h"
#include "win/WinTypes.h"

namespace platform::shell {

struct DialogInfo {
  bool doneButton = false;
  bool fullScreen = false;
};

// A menu bar: how many buttons its record gave it, and a press on its input-panel button.
struct MenuBarData {
  int buttons = 0;
  PressTracker sipPress;
};

struct ShellState {
  HWND navBar = nullptr;
  HWND inputPanel = nullptr;
  bool sipUp = false;
  std::map<HWND, DialogInfo> dialogs;
  std::map<HWND, HWND> menuBars;            // owner -> its menu bar
  HWND lastCaptionWindow = nullptr;         // the shell-managed window whose title the bar shows
  std::map<HWND, MenuBarData> menuBarData;  // menu bar -> its buttons and press
  PressTracker okPress;                     // the navigation bar's ok button
  PressTracker keyPress;                    // the input panel's keys, by index in its layout
  bool shiftLatched = false;                // the input panel's Shift, for the next key
};

ShellState& State();

// The area a full-screen dialog fills: below the navigation bar, above the menu bar or, when
// it is up, the input panel.
RECT WorkArea();

// Keeps the navigation bar's title and ok button in step with the active window.
void RefreshNavigationBar();

// A shell window: a top level above the program's windows that never takes the activation, so
// the focus stays where the user put it.
void RegisterShellClass(LPCWSTR className, WNDPROC proc);
HWND CreateShellWindow(LPCWSTR className, bool visible, const RECT& where, HWND owner);

// Window classes of the shell's windows (registered once per window-system run).
void RegisterNavigationBarClass();
void RegisterMenuBarClass();
void RegisterInputPanelClass();
HWND CreateNavigationBar();
HWND CreateInputPanel();
HWND CreateMenuBarWindow(HWND owner, int buttonCount);

// Fonts of the shell: the bar's bold title and the keys' labels (permanent for the process).
HFONT TitleFont();
HFONT KeyFont();

}  // namespace platform::shell
