// The shell's API as dialogs reach it: SHInitDialog, SHCreateMenuBar, the input panel, and the
// activation and setting-change handling that keeps a dialog sized to the space it has.
#include "shell/Shell.h"

#include <algorithm>

#include "gdi/Gdi.h"
#include "resource/Resource.h"
#include "shell/ShellState.h"
#include "win/LittleEndian.h"
#include "window/RunState.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace platform::shell {

namespace {

// Keeps the shell in step with the top-level windows: the title shown, the ok button, and
// forgetting dialogs that are gone.
void OnTopLevelEvent(HWND hwnd, UINT event) {
  ShellState& s = State();
  if (event == WM_DESTROY) {
    s.dialogs.erase(hwnd);
    s.menuBars.erase(hwnd);
    if (s.lastCaptionWindow == hwnd) s.lastCaptionWindow = nullptr;
    if (hwnd == s.navBar) s.navBar = nullptr;
    if (hwnd == s.inputPanel) s.inputPanel = nullptr;
  }
  if (hwnd != s.navBar) RefreshNavigationBar();
}

// A full-screen dialog fills the work area; others keep their size.
void FitToWorkArea(HWND dialog) {
  const auto it = State().dialogs.find(dialog);
  if (it == State().dialogs.end() || !it->second.fullScreen) return;
  const RECT area = WorkArea();
  ::SetWindowPos(dialog, nullptr, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void RegisterShellClass(LPCWSTR className, WNDPROC proc) {
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = className;
  ::RegisterClass(&wc);
}

HWND CreateShellWindow(LPCWSTR className, bool visible, const RECT& where, HWND owner) {
  return ::CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, className, u"",
                          WS_POPUP | (visible ? WS_VISIBLE : 0), where.left, where.top,
                          where.right - where.left, where.bottom - where.top, owner, nullptr,
                          nullptr, nullptr);
}

ShellState& State() {
  return window::RunState<ShellState>();
}

RECT WorkArea() {
  const int bottom = kScreenHeight - kMenuBarHeight - (State().sipUp ? kInputPanelHeight : 0);
  return RECT{0, kNavBarHeight, kScreenWidth, bottom};
}

void EnsureShell() {
  ShellState& s = State();
  if (s.navBar != nullptr) return;
  window::SetTopLevelHook(&OnTopLevelEvent);
  RegisterNavigationBarClass();
  RegisterMenuBarClass();
  RegisterInputPanelClass();
  s.navBar = CreateNavigationBar();
  s.inputPanel = CreateInputPanel();
  window::SetWorkArea(WorkArea());
}

HWND NavigationBar() {
  return State().navBar;
}

HWND InputPanel() {
  return State().inputPanel;
}

HWND MenuBarOf(HWND owner) {
  const auto it = State().menuBars.find(owner);
  return it == State().menuBars.end() ? nullptr : it->second;
}

}  // namespace platform::shell

using platform::shell::State;

BOOL SHInitDialog(SHINITDLGINFO* info) {
  if (info == nullptr || !::IsWindow(info->hDlg)) return FALSE;
  platform::shell::EnsureShell();
  if ((info->dwMask & SHIDIM_FLAGS) == 0) return TRUE;

  auto& dialog = State().dialogs[info->hDlg];
  dialog.doneButton = (info->dwFlags & SHIDIF_DONEBUTTON) != 0;
  dialog.fullScreen = (info->dwFlags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIZEDLG)) != 0;
  // The navigation bar shows the dialog's title, so the dialog draws no caption of its own.
  platform::window::SetShellManaged(info->hDlg, true);
  State().lastCaptionWindow = info->hDlg;

  if (info->dwFlags & SHIDIF_SIPDOWN) SHSipShow(FALSE);
  platform::shell::FitToWorkArea(info->hDlg);
  platform::shell::RefreshNavigationBar();
  return TRUE;
}

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  if (info == nullptr || !::IsWindow(info->hwndParent)) return FALSE;
  platform::shell::EnsureShell();
  // The menu bar record: menu id, button count, then six words per button.
  int buttons = 0;
  if (info->nToolBarId != 0) {
    const auto bytes =
        platform::resource::Find(info->hInstRes, RT_RCDATA_N, static_cast<WORD>(info->nToolBarId));
    if (!bytes || bytes->size() < 4) return FALSE;
    const int count = platform::ReadU16(*bytes, 2);
    if (bytes->size() < 4 + static_cast<std::size_t>(count) * 12) return FALSE;
    buttons = count;
  }
  if (HWND old = platform::shell::MenuBarOf(info->hwndParent)) ::DestroyWindow(old);
  HWND bar = platform::shell::CreateMenuBarWindow(info->hwndParent, buttons);
  if (bar == nullptr) return FALSE;
  State().menuBars[info->hwndParent] = bar;
  info->hwndMB = bar;
  return TRUE;
}

BOOL SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM /*lParam*/, SHACTIVATEINFO* info,
                        DWORD /*flags*/) {
  if (info == nullptr) return FALSE;
  if (LOWORD(wParam) == WA_INACTIVE) {
    // Remember whether the panel was up for this window, to bring it back on return.
    info->fSipOnDeactivation = SHSipIsUp() ? 1 : 0;
    info->fActive = 0;
  } else {
    if (info->fActive == 0 && info->cbSize != 0 &&
        (info->fSipOnDeactivation != 0) != (SHSipIsUp() != 0))
      SHSipShow(info->fSipOnDeactivation != 0);
    info->fActive = 1;
    info->cbSize = sizeof(SHACTIVATEINFO);
    info->hwndLastFocus = ::GetFocus();
    platform::shell::FitToWorkArea(hwnd);
  }
  return TRUE;
}

BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM /*lParam*/, SHACTIVATEINFO* info) {
  if (wParam != SPI_SETSIPINFO) return FALSE;
  if (info != nullptr) info->fSipUp = SHSipIsUp() ? 1 : 0;
  platform::shell::FitToWorkArea(hwnd);
  return TRUE;
}

BOOL SHSipShow(BOOL show) {
  auto& s = State();
  const bool up = show != FALSE;
  if (s.inputPanel == nullptr || s.sipUp == up) {
    s.sipUp = s.inputPanel != nullptr && up;
    return TRUE;
  }
  s.sipUp = up;
  platform::window::SetWorkArea(platform::shell::WorkArea());
  ::ShowWindow(s.inputPanel, up ? SW_SHOWNA : SW_HIDE);
  for (const auto& [owner, bar] : s.menuBars) ::InvalidateRect(bar, nullptr, TRUE);
  // Every dialog the shell looks after hears of it and resizes to the space left.
  std::vector<HWND> dialogs;
  for (const auto& [dialog, flags] : s.dialogs) dialogs.push_back(dialog);
  for (HWND dialog : dialogs) {
    if (::IsWindow(dialog)) ::SendMessage(dialog, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
  }
  return TRUE;
}

BOOL SHSipIsUp() {
  return State().sipUp ? TRUE : FALSE;
}
