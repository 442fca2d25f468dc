// Finding the window under a point, for mouse input and WindowFromPoint.
#include "window/HitTest.h"

#include "win/Rect.h"
#include "window/Geometry.h"
#include "window/Window.h"
#include "window/WindowState.h"
#include "window/ZOrder.h"

namespace platform::window {

namespace {

// ClientRectInWindow is in window coordinates, so only its size is used here; the position comes
// from the client origin.
RECT ClientOnScreen(const Window& w) {
  const POINT origin = ClientOriginOnScreen(w);
  const RECT client = ClientRectInWindow(w);
  return RECT{origin.x, origin.y, origin.x + client.right - client.left,
              origin.y + client.bottom - client.top};
}

// Expects `pt` inside the window's rectangle. A point on the frame or scroll bar belongs to the
// window itself, since children show only within the client area.
HWND Descend(const Window& w, POINT pt) {
  if (!platform::Contains(ClientOnScreen(w), pt.x, pt.y)) return w.self;
  // The last child is the topmost, hence the reverse walk. The first match is final: siblings
  // beneath it are not tried.
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    const Window* child = Find(*it);
    if (child && child->Visible() && platform::Contains(WindowRectOnScreen(*child), pt.x, pt.y)) {
      return Descend(*child, pt);
    }
  }
  return w.self;
}

}  // namespace

// Disabled windows are found as well. PostMouse then drops the event, so a click on a disabled
// window does not fall through to the one below.
HWND DeepestWindowAt(POINT screenPt) {
  for (HWND h : TopLevelsFromTop()) {
    const Window* top = Find(h);
    if (top && top->Visible() &&
        platform::Contains(WindowRectOnScreen(*top), screenPt.x, screenPt.y)) {
      return Descend(*top, screenPt);
    }
  }
  return nullptr;
}

}  // namespace platform::window

using namespace platform::window;
using platform::FromHandle;
using platform::ToHandle;

HWND WindowFromPoint(POINT screenPt) {
  return DeepestWindowAt(screenPt);
}

// Looks at direct children only. Gives null outside the client area and the parent itself where no
// child lies.
HWND ChildWindowFromPoint(HWND parent, POINT clientPt) {
  const Window* w = Find(parent);
  if (!w) return nullptr;
  const RECT client = ClientRectInWindow(*w);
  if (!platform::Contains(RECT{0, 0, client.right - client.left, client.bottom - client.top},
                          clientPt.x, clientPt.y)) {
    return nullptr;
  }
  // Hidden and disabled children count here, as on the device.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    const Window* child = Find(*it);
    // Both the child's `rect` and the point are in the parent's client coordinates, so nothing is
    // converted.
    if (child && platform::Contains(child->rect, clientPt.x, clientPt.y)) return child->self;
  }
  return parent;
}
