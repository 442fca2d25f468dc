// Moving through a dialog's controls: the next tab stop and the next control of a group, in
// the order the controls were made, wrapping at the ends.
#include <vector>

#include "dialog/Dialog.h"
#include "window/Window.h"

namespace {

DWORD StyleOf(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

// The styles, not IsWindowVisible: during WM_INITDIALOG the dialog itself is still hidden and
// its controls must count all the same.
bool CanTakeFocus(HWND hwnd) {
  const DWORD style = StyleOf(hwnd);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

std::vector<HWND> Controls(HWND dialog) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// Steps from `from` (excluded, and looked at last) through `count` positions starting at
// `first`, wrapping; returns the first index that `accept` takes, or -1.
template <typename Accept>
int Step(int from, int first, int count, bool previous, Accept accept) {
  for (int k = 1; k <= count; ++k) {
    const int offset = ((from - first) + (previous ? -k : k)) % count;
    const int index = first + (offset < 0 ? offset + count : offset);
    if (accept(index)) return index;
  }
  return -1;
}

int IndexOf(const std::vector<HWND>& controls, HWND control) {
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i] == control) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> controls = Controls(dialog);
  const int count = static_cast<int>(controls.size());
  if (count == 0) return nullptr;
  int from = IndexOf(controls, control);
  // Without a starting control the search begins just outside the list, so it finds the first
  // tab stop (or the last, going backwards).
  if (from < 0) from = previous ? 0 : count - 1;
  const int found = Step(from, 0, count, previous != FALSE, [&](int i) {
    return (StyleOf(controls[static_cast<std::size_t>(i)]) & WS_TABSTOP) &&
           CanTakeFocus(controls[static_cast<std::size_t>(i)]);
  });
  return found < 0 ? control : controls[static_cast<std::size_t>(found)];
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> controls = Controls(dialog);
  const int count = static_cast<int>(controls.size());
  const int at = IndexOf(controls, control);
  if (at < 0) return GetNextDlgTabItem(dialog, nullptr, previous);
  // A group runs from a WS_GROUP control up to the next one; the first control opens one too.
  int begin = at;
  while (begin > 0 && !(StyleOf(controls[static_cast<std::size_t>(begin)]) & WS_GROUP)) --begin;
  int end = at + 1;
  while (end < count && !(StyleOf(controls[static_cast<std::size_t>(end)]) & WS_GROUP)) ++end;
  const int found = Step(at, begin, end - begin, previous != FALSE, [&](int i) {
    return CanTakeFocus(controls[static_cast<std::size_t>(i)]);
  });
  return found < 0 ? control : controls[static_cast<std::size_t>(found)];
}
