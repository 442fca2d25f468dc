// Walking the window tree: parents, owners, children, siblings and dialog items.
//
// Siblings are listed in creation order, which is also the order of a dialog's controls in
// its template; GW_CHILD is the first child created and GW_HWNDNEXT the one created after.
// Top levels are listed as stacked, from the top.
#include <algorithm>

#include "window/Window.h"
#include "window/WindowState.h"
#include "window/ZOrder.h"

using namespace platform::window;
using platform::FromHandle;
using platform::ToHandle;

HWND GetParent(HWND hwnd) {
  const Window* w = Find(hwnd);
  if (!w) return nullptr;
  // A top level answers with its owner, as on the device.
  return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  const Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (relation == GW_OWNER) return w->owner;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  const std::vector<HWND> siblings = w->parent ? Find(w->parent)->children : TopLevelsFromTop();
  if (siblings.empty()) return nullptr;
  const auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return (it == siblings.end() || it == siblings.begin()) ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

HWND GetDlgItem(HWND dialog, int id) {
  const Window* w = Find(dialog);
  if (!w) return nullptr;
  for (HWND h : w->children) {
    const Window* child = Find(h);
    if (child && child->id == id) return h;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w ? w->id : 0;
}

HWND GetTopLevel(HWND hwnd) {
  const Window* top = TopLevelOf(Find(hwnd));
  return top ? top->self : nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  if (!Find(parent) || parent == hwnd) return FALSE;
  return IsInside(hwnd, parent) ? TRUE : FALSE;
}
