// Invalid areas: merging them, exposing what a window leaves behind, and choosing the window
// that gets the next WM_PAINT.
#include <algorithm>

#include "win/Rect.h"
#include "window/Geometry.h"
#include "window/Paint.h"
#include "window/ZOrder.h"

namespace platform::window {

namespace {

// The client area moved to start at (0, 0), the coordinates in which `invalid` is kept.
RECT WholeClient(const Window& w) {
  const RECT client = ClientRectInWindow(w);
  return RECT{0, 0, client.right - client.left, client.bottom - client.top};
}

// A window comes before its children, and the topmost child before those below it. A hidden window
// rules out its whole subtree, while one that fails the filter is still searched, as the filter
// may lie deeper.
HWND FindInTree(const Window& w, HWND filter) {
  if (!w.Visible()) return nullptr;
  if (NeedsPaint(w) && (!filter || IsInside(w.self, filter))) return w.self;
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    if (const Window* child = Find(*it)) {
      if (HWND found = FindInTree(*child, filter)) return found;
    }
  }
  return nullptr;
}

}  // namespace

void InvalidateClientArea(Window& w, const RECT* rect, bool erase) {
  const RECT client = WholeClient(w);
  const RECT r = rect ? Intersect(*rect, client) : client;
  // Nothing inside the client area: the erase flag stays as it was too.
  if (IsEmpty(r)) return;
  w.invalid = w.hasInvalid ? Union(w.invalid, r) : r;
  w.hasInvalid = true;
  // Once asked for, erasing stays due until ValidateWhole, even if later calls do not want it.
  w.erase = w.erase || erase;
}

void InvalidateTree(Window& w) {
  w.ncPending = FramePartsOf(w).Any();
  InvalidateClientArea(w, nullptr, true);
  for (HWND h : w.children) {
    if (Window* child = Find(h)) InvalidateTree(*child);
  }
}

// Needs the rectangle the window is leaving, so DestroyWindow calls it while the window is still
// in the tree. For a top level, recomposing the screen is enough; a child's parent and siblings
// must paint again.
void ExposeArea(const Window& w) {
  if (w.IsTopLevel()) {
    MarkScreenDirty(WindowRectOnScreen(w));
    return;
  }
  Window* parent = Find(w.parent);
  if (!parent) return;
  InvalidateClientArea(*parent, &w.rect, true);
  // Siblings it overlapped were clipped where it lay; they paint that part again too.
  for (HWND h : parent->children) {
    Window* sibling = Find(h);
    if (!sibling || sibling == &w || !sibling->Visible()) continue;
    const RECT overlap = Intersect(sibling->rect, w.rect);
    if (IsEmpty(overlap)) continue;
    sibling->ncPending = FramePartsOf(*sibling).Any();
    const POINT origin = ClientOriginOnScreen(*sibling);
    const POINT parentOrigin = ClientOriginOnScreen(*parent);
    // From the parent's client coordinates to the sibling's. For a sibling at (10, 10) with only a
    // border, the overlap {20, 20, 30, 30} becomes {9, 9, 19, 19}.
    const RECT inSibling = Offset(overlap, parentOrigin.x - origin.x, parentOrigin.y - origin.y);
    InvalidateClientArea(*sibling, &inSibling, true);
  }
}

// A pending frame is enough, even with no invalid client area.
bool NeedsPaint(const Window& w) {
  return w.hasInvalid || w.ncPending;
}

// Leaves `ncPending` alone, so a window whose frame is still due goes on needing paint.
void ValidateWhole(Window& w) {
  w.hasInvalid = false;
  w.invalid = RECT{0, 0, 0, 0};
  w.erase = false;
}

HWND FindWindowToPaint(HWND filter) {
  for (HWND h : TopLevelsFromTop()) {
    if (const Window* top = Find(h)) {
      if (HWND found = FindInTree(*top, filter)) return found;
    }
  }
  return nullptr;
}

}  // namespace platform::window
