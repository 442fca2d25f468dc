// Sleep and GetTickCount: the device's time calls, answered by the clock the window system runs
// on.
#include "clock/Clock.h"
#include "window/Window.h"
#include "window/WindowState.h"

void Sleep(DWORD milliseconds) {
  // Nothing is read or painted while the thread sleeps: an observer of the tree takes its look
  // now.
  platform::window::NotifyTree(platform::window::TreeMoment::Pausing);
  platform::CurrentClock().Sleep(milliseconds);
}

// The tick count wraps at 2^32 ms, as on the device.
DWORD GetTickCount() {
  return static_cast<DWORD>(platform::CurrentClock().NowMs());
}
