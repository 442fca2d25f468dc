// Starting and stopping the window system, and the counts tests read.
#include "window/WindowSystem.h"

#include <stdexcept>

#include "gdi/Gdi.h"
#include "window/Input.h"
#include "window/RunState.h"
#include "window/Window.h"
#include "window/WindowState.h"

namespace platform::window {

void Start(Backend& backend, Clock& clock) {
  System& sys = Sys();
  if (sys.running) throw std::logic_error("window system started twice");
  // Whatever was made before this run (or left by one that never stopped) is not this run's.
  EndRunStates();
  sys = System{};
  sys.backend = &backend;
  sys.running = true;
  SetCurrentClock(&clock);
  AttachRaiseRequests(&backend);
}

void SetWorkArea(const RECT& area) {
  Sys().workArea = area;
}

RECT WorkArea() {
  return Sys().workArea;
}

void Stop() {
  System& sys = Sys();
  AttachRaiseRequests(nullptr);
  sys.stopping = true;
  // Top levels from the top, until none is left. A procedure that makes new windows while
  // being destroyed could keep this going, so the rounds are bounded.
  for (int round = 0; round < 10000 && !sys.topLevels.empty(); ++round) {
    const HWND top = sys.topLevels.back();
    DestroyWindow(top);
    if (!sys.topLevels.empty() && sys.topLevels.back() == top) sys.topLevels.pop_back();
  }
  for (const auto& [hdc, dc] : sys.dcs) DeleteDC(ToHandle<HDC>(hdc));
  EndRunStates();
  sys = System{};
  SetCurrentClock(nullptr);
}

bool IsRunning() {
  return Sys().running;
}

int LiveWindowCount() {
  return static_cast<int>(Windows().Live());
}

std::size_t QueueLength() {
  return Sys().queue.size();
}

}  // namespace platform::window
