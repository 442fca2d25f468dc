// The one window-manager state of the process and the walks over the window tree that every
// part of the window manager shares.
#include "window/WindowState.h"

namespace platform::window {

namespace {

// Kept outside System, so the fresh System that Start and Stop assign leaves the painter set from
// one run to the next.
CaptionPainter g_captionPainter = nullptr;

}  // namespace

System& Sys() {
  static System system;
  return system;
}

HandleTable<Window>& Windows() {
  static HandleTable<Window> table;
  return table;
}

Window* Find(HWND hwnd) {
  return Windows().Get(FromHandle(hwnd));
}

// Ends in null when a parent handle on the way up no longer resolves. The last Find goes back
// through the handle to get a mutable pointer from the const one.
Window* TopLevelOf(const Window* w) {
  while (w && w->parent) w = Find(w->parent);
  return w ? Find(w->self) : nullptr;
}

bool IsInside(HWND w, HWND ancestor) {
  if (!ancestor) return false;
  for (Window* cur = Find(w); cur; cur = Find(cur->parent)) {
    if (cur->self == ancestor) return true;
  }
  return false;
}

// The walk follows parent, not owner, so a top level counts as shown even while its owner is
// hidden.
bool IsShown(const Window& w) {
  for (const Window* cur = &w; cur; cur = Find(cur->parent)) {
    if (!cur->Visible()) return false;
  }
  return true;
}

bool IsUsable(const Window& w) {
  for (const Window* cur = &w; cur; cur = Find(cur->parent)) {
    if (!cur->Enabled()) return false;
  }
  return true;
}

CaptionPainter& CurrentCaptionPainter() {
  return g_captionPainter;
}

void SetCaptionPainter(CaptionPainter painter) {
  g_captionPainter = painter;
}

void NotifyTopLevel(HWND hwnd, UINT event) {
  if (Sys().hook) Sys().hook(hwnd, event);
}

// Stored in System, which Start replaces: a hook set before Start is lost, so set it afterwards,
// in each run.
void SetTopLevelHook(TopLevelHook hook) {
  Sys().hook = hook;
}

void NotifyTree(TreeMoment moment, HWND hwnd, UINT message) {
  if (Sys().observer) Sys().observer(moment, hwnd, message);
}

void SetTreeObserver(TreeObserver observer) {
  Sys().observer = observer;
}

}  // namespace platform::window
