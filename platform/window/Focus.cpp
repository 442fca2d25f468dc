// Keyboard focus, activation of top levels, the foreground window, mouse capture and the key
// state tracked from the keyboard messages taken out of the queue.
#include "window/Activation.h"
#include "window/Geometry.h"
#include "window/Paint.h"
#include "window/Window.h"
#include "window/WindowState.h"
#include "window/ZOrder.h"

namespace platform::window {

// Keeps the active, focus and capture handles in the shared System state and tells the windows
// concerned through SendMessage, whose handlers run before it returns. A handler may destroy
// windows or move the focus or activation, so handles are looked up again after a send. SetFocus
// activates the top level first, and the default WM_ACTIVATE handling calls SetFocus in turn; that
// ends because `sys.active` is set before the messages go out.
HWND Activate(HWND top, WORD how) {
  System& sys = Sys();
  const HWND old = sys.active;
  if (old == top) return old;
  sys.active = top;
  if (old && Find(old))
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
  // The old window's handler may have destroyed `top` or activated another window; this activation
  // is then out of date and must not be announced.
  if (top && Find(top) && sys.active == top) {
    SendMessage(top, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
    NotifyTopLevel(top, WM_ACTIVATE);
  }
  return old;
}

bool CanActivate(HWND top) {
  const Window* w = Find(top);
  return w && w->IsTopLevel() && !w->destroying && w->Visible() && w->Enabled() &&
         (w->exStyle & WS_EX_NOACTIVATE) == 0;
}

void ActivateAnother(HWND leaving, HWND owner) {
  System& sys = Sys();
  // If another window is already active, losing `leaving` changes nothing.
  if (sys.stopping || (sys.active && sys.active != leaving)) return;
  if (owner && CanActivate(owner)) {
    Activate(owner, WA_ACTIVE);
    return;
  }
  for (HWND h : TopLevelsFromTop()) {
    if (h != leaving && CanActivate(h)) {
      Activate(h, WA_ACTIVE);
      return;
    }
  }
  Activate(nullptr, WA_INACTIVE);
}

void BringToTop(HWND top) {
  RaiseTopLevel(top);
  for (HWND h : Sys().topLevels) {
    const Window* w = Find(h);
    if (w && w->Visible() && (h == top || w->owner == top)) MarkScreenDirty(WindowRectOnScreen(*w));
  }
}

}  // namespace platform::window

using namespace platform::window;
using platform::FromHandle;
using platform::ToHandle;

HWND SetFocus(HWND hwnd) {
  System& sys = Sys();
  const HWND old = sys.focus;
  if (hwnd == nullptr) {
    sys.focus = nullptr;
    if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  Window* w = Find(hwnd);
  if (!w || w->destroying) return nullptr;
  if (Window* top = TopLevelOf(w); top && sys.active != top->self) {
    Activate(top->self, WA_ACTIVE);
  }
  // Activation may itself have moved the focus (the default WM_ACTIVATE sets it on the window).
  const HWND current = sys.focus;
  // Example: focusing a child of an inactive top level. The default WM_ACTIVATE focuses the top
  // level, so `current` is the top level and loses the focus to the child here, while `old` still
  // names the holder from before the call.
  if (current == hwnd || !Find(hwnd)) return old;
  if (current && Find(current))
    SendMessage(current, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The WM_KILLFOCUS handler may have destroyed the window; until here `sys.focus` still names the
  // previous holder.
  if (!Find(hwnd)) return old;
  sys.focus = hwnd;
  SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(current), 0);
  return old;
}

HWND GetFocus() {
  return Sys().focus;
}

HWND SetActiveWindow(HWND hwnd) {
  if (!hwnd) return Activate(nullptr, WA_INACTIVE);
  Window* top = TopLevelOf(Find(hwnd));
  if (!top || top->destroying) return nullptr;
  return Activate(top->self, WA_ACTIVE);
}

HWND GetActiveWindow() {
  return Sys().active;
}

BOOL SetForegroundWindow(HWND hwnd) {
  Window* top = TopLevelOf(Find(hwnd));
  if (!top || top->destroying) return FALSE;
  Activate(top->self, WA_ACTIVE);
  BringToTop(top->self);
  if (Sys().backend) Sys().backend->Raise({});
  return TRUE;
}

HWND GetForegroundWindow() {
  return Sys().active;
}

HWND SetCapture(HWND hwnd) {
  System& sys = Sys();
  const HWND old = sys.capture;
  if (!Find(hwnd)) return old;
  sys.capture = hwnd;
  // Capturing again for the same window sends nothing.
  if (old && old != hwnd && Find(old))
    SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  System& sys = Sys();
  const HWND old = sys.capture;
  // Cleared before the send, so a handler that releases again finds no capture and no second
  // message follows.
  sys.capture = nullptr;
  if (old && Find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  return Sys().capture;
}

short GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  // The high bit of a short: the key is down.
  return Sys().keyDown[static_cast<std::size_t>(virtualKey)] ? static_cast<short>(0x8000) : 0;
}

short GetAsyncKeyState(int virtualKey) {
  // Reads the same tracked table, so a key event still waiting in the queue does not show yet.
  return GetKeyState(virtualKey);
}
