// The root of every fixture that runs a window system: a virtual clock, the headless back end on
// it, the scripted user, the window system started before each test and stopped after it, and
// the frames of a failed test dumped. The fixtures of the rooms extend it with what they add
// (a recording window class, a parent for controls, steps taken when a modal loop waits).
#pragma once

#include <gtest/gtest.h>

#include "ScriptedUser.h"
#include "backend/headless/HeadlessBackend.h"
#include "clock/Clock.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace norvale::test {

class WindowSystemTest : public ::testing::Test {
protected:
  void SetUp() override { platform::window::Start(backend, clock); }
  // A fixture that adds its own TearDown ends with this one.
  void TearDown() override {
    user.DumpFramesIfFailed();
    platform::window::Stop();
  }

  // Input at the present moment of the virtual clock; Pump() lets it through the queue.
  ScriptedUser& Now() { return user.At(clock.NowMs()); }

  // Dispatches until the queue, the paints and the presenting are done.
  void Pump() {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  platform::VirtualClock clock;
  platform::headless::HeadlessBackend backend{clock};
  ScriptedUser user{backend, clock};
};

}  // namespace norvale::test
