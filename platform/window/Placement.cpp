// Showing, hiding, enabling, moving, sizing and restacking windows, with the repainting and the
// WM_SHOWWINDOW / WM_ENABLE / WM_MOVE / WM_SIZE messages each brings.
#include <algorithm>

#include "window/Activation.h"
#include "window/Geometry.h"
#include "window/Paint.h"
#include "window/Window.h"
#include "window/WindowState.h"
#include "window/ZOrder.h"

namespace platform::window {

namespace {

// WM_MOVE reports the corner of the client area, not of the window: with rect.left 10 and
// client.left 3 it carries 13. The client rectangle is measured once, before either message, so
// WM_SIZE describes the size as it was on entry even if the WM_MOVE handler resizes the window.
void SendMoveAndSize(HWND hwnd, bool moved, bool sized) {
  const Window* w = Find(hwnd);
  if (!w) return;
  const RECT client = ClientRectInWindow(*w);
  if (moved) {
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(w->rect.left + client.left),
                           static_cast<WORD>(w->rect.top + client.top)));
  }
  // The WM_MOVE handler may have destroyed the window. From here only the copied client rectangle
  // is used, never w.
  if (sized && Find(hwnd)) {
    SendMessage(hwnd, WM_SIZE, 0,
                MAKELPARAM(static_cast<WORD>(client.right - client.left),
                           static_cast<WORD>(client.bottom - client.top)));
  }
}

bool OnScreen(const Window& w) {
  return w.IsTopLevel() ? w.Visible() : IsShown(w);
}

}  // namespace

// A change of frame (the shell taking over the caption) changes the client area.
void SetShellManaged(HWND topLevel, bool managed) {
  Window* w = Find(topLevel);
  // Setting the state it already has ends here, so the window is neither repainted nor sent
  // messages for it.
  if (!w || !w->IsTopLevel() || w->shellManaged == managed) return;
  const RECT before = ClientRectInWindow(*w);
  w->shellManaged = managed;
  const RECT after = ClientRectInWindow(*w);
  InvalidateTree(*w);
  if (w->Visible()) MarkScreenDirty(WindowRectOnScreen(*w));
  const bool sized = (before.right - before.left) != (after.right - after.left) ||
                     (before.bottom - before.top) != (after.bottom - after.top);
  // The window's own rectangle has not changed; "moved" here means that the client corner shifted
  // inside it, which changes the position WM_MOVE reports.
  SendMoveAndSize(topLevel, before.left != after.left || before.top != after.top, sized);
}

bool IsShellManaged(HWND topLevel) {
  const Window* w = Find(topLevel);
  return w && w->shellManaged;
}

}  // namespace platform::window

using namespace platform::window;
using platform::FromHandle;
using platform::ToHandle;

// Returns whether the window was visible before the call, not whether the call worked. Style,
// repainting and WM_SHOWWINDOW are touched only when visibility really changes, but the activation
// step below runs even for a window already shown.
BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  const bool wasVisible = w->Visible();
  const bool show = cmd != SW_HIDE;
  if (show != wasVisible) {
    // Sent before the style changes, so the handler still sees the old visibility. It may also
    // destroy the window, hence the fresh look-up.
    SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    w = Find(hwnd);
    if (!w) return wasVisible ? TRUE : FALSE;
    if (show) {
      w->style |= WS_VISIBLE;
      InvalidateTree(*w);
      if (w->IsTopLevel()) MarkScreenDirty(WindowRectOnScreen(*w));
    } else {
      // Exposed while WS_VISIBLE is still set, so the window counts as shown during the call.
      ExposeArea(*w);
      w->style &= ~WS_VISIBLE;
    }
    if (w->IsTopLevel()) NotifyTopLevel(hwnd, WM_SHOWWINDOW);
  }
  w = Find(hwnd);
  if (w && w->IsTopLevel()) {
    // SW_SHOWNA is the one showing command that leaves activation alone; every other value except
    // SW_HIDE is treated alike.
    if (show && cmd != SW_SHOWNA && CanActivate(hwnd)) {
      Activate(hwnd, WA_ACTIVE);
    } else if (!show && Sys().active == hwnd) {
      ActivateAnother(hwnd, w->owner);
    }
  }
  return wasVisible ? TRUE : FALSE;
}

// Asks IsShown, whereas ShowWindow reports and compares the window's own visible bit.
BOOL IsWindowVisible(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w && IsShown(*w) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  const bool wasDisabled = !w->Enabled();
  // No change, no message. Enabling an enabled window compares true with true and returns FALSE,
  // meaning it was not disabled before.
  if ((enable != FALSE) == !wasDisabled) return wasDisabled ? TRUE : FALSE;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // A disabled window takes no input: it loses the keyboard and the mouse.
    System& sys = Sys();
    // The style bit is already set, so whatever the loss of focus or capture sets off finds the
    // window disabled.
    if (IsInside(sys.focus, hwnd)) SetFocus(nullptr);
    if (IsInside(sys.capture, hwnd)) ReleaseCapture();
  }
  SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  // Controls look different when disabled; a top level's look does not change.
  if ((w = Find(hwnd)) && !w->IsTopLevel()) InvalidateClientArea(*w, nullptr, true);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w && w->Enabled() ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL /*repaint*/) {
  // Always repainted: every window's pixels live in one surface, so a window that moved
  // without repainting would leave its old picture behind.
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Works in a fixed order: geometry, stacking, WM_MOVE and WM_SIZE, showing or hiding, then
// activation. Handlers therefore run only once the new rectangle and stacking are in place.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  RECT next = w->rect;
  // The move keeps the old size and the sizing step then builds on the moved corner, so both
  // combine. From {10,10,110,60}, x=30, y=20 gives {30,20,130,70}; cx=50, cy=40 then gives
  // {30,20,80,60}. Negative sizes become 0.
  if (!(flags & SWP_NOMOVE))
    next = RECT{x, y, x + (next.right - next.left), y + (next.bottom - next.top)};
  if (!(flags & SWP_NOSIZE))
    next = RECT{next.left, next.top, next.left + std::max(0, cx), next.top + std::max(0, cy)};
  const bool moved = next.left != w->rect.left || next.top != w->rect.top;
  const bool sized = (next.right - next.left) != (w->rect.right - w->rect.left) ||
                     (next.bottom - next.top) != (w->rect.bottom - w->rect.top);

  if (moved || sized) {
    // Must come before the new rectangle is stored, because ExposeArea works from the window's
    // current place and it is the old one that has to be repainted.
    if (OnScreen(*w)) ExposeArea(*w);
    w->rect = next;
    if (w->IsTopLevel()) {
      SizeSurface(*w);
      // A top level that only moved keeps the picture in its own surface and just needs composing
      // elsewhere. A child's pixels lie in its top level's surface, so it is redrawn even for a
      // plain move.
      if (sized) InvalidateTree(*w);
      if (w->Visible()) MarkScreenDirty(WindowRectOnScreen(*w));
    } else {
      InvalidateTree(*w);
    }
  }

  if (!(flags & SWP_NOZORDER)) {
    bool restacked = false;
    if (w->IsTopLevel()) {
      if (insertAfter == HWND_TOP) {
        BringToTop(hwnd);
        restacked = true;
      } else {
        restacked = PlaceTopLevelBelow(hwnd, insertAfter);
      }
      if (restacked && w->Visible()) MarkScreenDirty(WindowRectOnScreen(*w));
    } else {
      if (insertAfter == HWND_TOP) {
        RaiseChild(*w);
        restacked = true;
      } else {
        restacked = PlaceChildBelow(*w, insertAfter);
      }
      if (restacked && IsShown(*w)) {
        ExposeArea(*w);
        InvalidateTree(*w);
      }
    }
  }

  if (moved || sized) SendMoveAndSize(hwnd, moved, sized);
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  // The messages above may have destroyed the window, so w is stale until looked up again. Without
  // SWP_NOACTIVATE even a plain move activates a top level that can be activated.
  w = Find(hwnd);
  if (w && w->IsTopLevel() && !(flags & SWP_NOACTIVATE) && CanActivate(hwnd))
    Activate(hwnd, WA_ACTIVE);
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  const Window* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = WindowRectOnScreen(*w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  const Window* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  const RECT client = ClientRectInWindow(*w);
  *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
  const Window* w = Find(hwnd);
  if (!w || !pt) return FALSE;
  const POINT origin = ClientOriginOnScreen(*w);
  pt->x += origin.x;
  pt->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
  const Window* w = Find(hwnd);
  if (!w || !pt) return FALSE;
  const POINT origin = ClientOriginOnScreen(*w);
  pt->x -= origin.x;
  pt->y -= origin.y;
  return TRUE;
}

// Shifts by the difference of the two client origins: from (100,50) to (30,20) the offset is
// (70,30), so point (5,5) becomes (75,35). The offset is returned packed, x in the low word; 0 can
// mean an unknown window or equal origins.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  // A null window stands for the screen.
  POINT a{0, 0};
  POINT b{0, 0};
  if (from) {
    const Window* w = Find(from);
    if (!w) return 0;
    a = ClientOriginOnScreen(*w);
  }
  if (to) {
    const Window* w = Find(to);
    if (!w) return 0;
    b = ClientOriginOnScreen(*w);
  }
  const LONG dx = a.x - b.x;
  const LONG dy = a.y - b.y;
  // With null points nothing is shifted, but the offset is still returned.
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return static_cast<int>(MAKELPARAM(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}
