// One press of the stylus on a part of a shell window, as a button sees it: it goes down on a
// part, may wander off and back, and is a click only when it is lifted over the part it went
// down on. The three shell windows share it, so they agree on what a tap is.
#pragma once

#include "win/WinTypes.h"

namespace platform::shell {

class PressTracker {
public:
  static constexpr int kNone = -1;

  // The stylus went down on `part` (kNone: on nothing that reacts). A press captures the mouse,
  // so its lift is seen wherever it happens.
  void Press(HWND hwnd, int part);
  // The stylus is over `part` now. True when that took it off the pressed part or back on.
  bool Move(int part);
  // The stylus is lifted over `part`. True for a click: lifted over the part it went down on.
  bool Release(int part);
  // The capture went elsewhere: the press is forgotten. True when there was one.
  bool Cancel();

  bool IsPressed() const { return m_part != kNone; }
  // The part the stylus went down on (kNone when there is no press).
  int PressedPart() const { return m_part; }
  // Pressed and over its part now: the look of a button held down.
  bool IsHeldOver(int part) const { return m_part != kNone && m_part == part && m_inside; }

private:
  int m_part = kNone;
  bool m_inside = false;
};

}  // namespace platform::shell
