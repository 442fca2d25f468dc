// The shell's press tracker: capture on the press, a click on a lift over the same part.
#include "shell/PressTracker.h"

#include "window/Window.h"

namespace platform::shell {

void PressTracker::Press(HWND hwnd, int part) {
  if (part == kNone) return;
  m_part = part;
  m_inside = true;
  ::SetCapture(hwnd);
}

bool PressTracker::Move(int part) {
  if (m_part == kNone || m_inside == (part == m_part)) return false;
  m_inside = part == m_part;
  return true;
}

bool PressTracker::Release(int part) {
  if (m_part == kNone) return false;
  const bool click = part == m_part;
  // Forgotten before the capture goes, so the capture-changed message that follows finds no
  // press to cancel.
  m_part = kNone;
  m_inside = false;
  ::ReleaseCapture();
  return click;
}

bool PressTracker::Cancel() {
  if (m_part == kNone) return false;
  m_part = kNone;
  m_inside = false;
  return true;
}

}  // namespace platform::shell
