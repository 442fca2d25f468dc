// Keeping the z-order lists: the top levels (bottom first) and each window's children.
#include "window/ZOrder.h"

#include <algorithm>

namespace platform::window {

namespace {

bool IsTopmost(HWND hwnd) {
  const Window* w = Find(hwnd);
  return w && (w->exStyle & WS_EX_TOPMOST) != 0;
}

// The index just past the last window of `hwnd`'s band: where a window goes to be the top one.
std::size_t TopOfBand(const std::vector<HWND>& order, bool topmost) {
  if (topmost) return order.size();
  std::size_t i = 0;
  while (i < order.size() && !IsTopmost(order[i])) ++i;
  return i;
}

void Erase(std::vector<HWND>& order, HWND hwnd) {
  order.erase(std::remove(order.begin(), order.end(), hwnd), order.end());
}

// An owner exists before the windows it owns and never changes, so ownership has no cycles.
void RaiseOwned(HWND owner) {
  const std::vector<HWND> order = Sys().topLevels;
  for (HWND h : order) {
    const Window* w = Find(h);
    if (w && w->owner == owner) RaiseTopLevel(h);
  }
}

}  // namespace

void InsertTopLevel(HWND hwnd) {
  auto& order = Sys().topLevels;
  order.insert(order.begin() + static_cast<std::ptrdiff_t>(TopOfBand(order, IsTopmost(hwnd))),
               hwnd);
}

void RemoveTopLevel(HWND hwnd) {
  Erase(Sys().topLevels, hwnd);
}

void RaiseTopLevel(HWND hwnd) {
  auto& order = Sys().topLevels;
  if (std::find(order.begin(), order.end(), hwnd) == order.end()) return;
  Erase(order, hwnd);
  InsertTopLevel(hwnd);
  RaiseOwned(hwnd);
}

bool PlaceTopLevelBelow(HWND hwnd, HWND above) {
  auto& order = Sys().topLevels;
  if (hwnd == above || IsTopmost(hwnd) != IsTopmost(above)) return false;
  if (std::find(order.begin(), order.end(), above) == order.end()) return false;
  Erase(order, hwnd);
  order.insert(std::find(order.begin(), order.end(), above), hwnd);
  return true;
}

std::vector<HWND> TopLevelsFromTop() {
  const auto& order = Sys().topLevels;
  return std::vector<HWND>(order.rbegin(), order.rend());
}

void RaiseChild(Window& w) {
  Window* parent = Find(w.parent);
  if (!parent) return;
  Erase(parent->children, w.self);
  parent->children.push_back(w.self);
}

bool PlaceChildBelow(Window& w, HWND above) {
  Window* parent = Find(w.parent);
  if (!parent || above == w.self) return false;
  auto& kids = parent->children;
  if (std::find(kids.begin(), kids.end(), above) == kids.end()) return false;
  Erase(kids, w.self);
  kids.insert(std::find(kids.begin(), kids.end(), above), w.self);
  return true;
}

}  // namespace platform::window
