// Sleep and GetTickCount follow the clock the window system runs on.
#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "clock/Clock.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace {

TEST(TimeTest, SleepAndTickCountUseTheClockOfTheRunningSystem) {
  platform::VirtualClock clock;
  platform::headless::HeadlessBackend backend(clock);
  clock.AdvanceTo(5000);
  platform::window::Start(backend, clock);
  EXPECT_EQ(&platform::CurrentClock(), &clock);
  EXPECT_EQ(GetTickCount(), 5000u);
  Sleep(250);
  EXPECT_EQ(GetTickCount(), 5250u);
  ASSERT_EQ(clock.Sleeps().size(), 1u);
  EXPECT_EQ(clock.Sleeps()[0].start, 5000u);
  platform::window::Stop();
  // Back on the real clock: the virtual one no longer moves.
  EXPECT_NE(&platform::CurrentClock(), &clock);
  Sleep(0);
  EXPECT_EQ(clock.Sleeps().size(), 1u);
}

}  // namespace
