// Finding the window under a point, for mouse input and WindowFromPoint.
#include "window/HitTest.h"

#include "window/Geometry.h"
#include "window/Rects.h"
#include "window/Window.h"
#include "window/WindowState.h"
#include "window/ZOrder.h"

namespace platform::window {

namespace {

RECT ClientOnScreen(const Window& w) {
  const POINT origin = ClientOriginOnScreen(w);
  const RECT client = ClientRectInWindow(w);
  return RECT{origin.x, origin.y, origin.x + client.right - client.left,
              origin.y + client.bottom - client.top};
}

HWND Descend(const Window& w, POINT pt) {
  if (!RectContains(ClientOnScreen(w), pt.x, pt.y)) return w.self;
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    const Window* child = Find(*it);
    if (child && child->Visible() && RectContains(WindowRectOnScreen(*child), pt.x, pt.y)) {
      return Descend(*child, pt);
    }
  }
  return w.self;
}

}  // namespace

HWND DeepestWindowAt(POINT screenPt) {
  for (HWND h : TopLevelsFromTop()) {
    const Window* top = Find(h);
    if (top && top->Visible() && RectContains(WindowRectOnScreen(*top), screenPt.x, screenPt.y)) {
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

HWND ChildWindowFromPoint(HWND parent, POINT clientPt) {
  const Window* w = Find(parent);
  if (!w) return nullptr;
  const RECT client = ClientRectInWindow(*w);
  if (!RectContains(RECT{0, 0, client.right - client.left, client.bottom - client.top}, clientPt.x,
                    clientPt.y)) {
    return nullptr;
  }
  // Hidden and disabled children count here, as on the device.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    const Window* child = Find(*it);
    if (child && RectContains(child->rect, clientPt.x, clientPt.y)) return child->self;
  }
  return parent;
}
