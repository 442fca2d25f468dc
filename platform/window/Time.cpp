// Sleep and GetTickCount: the device's time calls, answered by the clock the window system runs
// on.
#include "clock/Clock.h"
#include "window/Window.h"

void Sleep(DWORD milliseconds) {
  platform::CurrentClock().Sleep(milliseconds);
}

// The tick count wraps at 2^32 ms, as on the device.
DWORD GetTickCount() {
  return static_cast<DWORD>(platform::CurrentClock().NowMs());
}
