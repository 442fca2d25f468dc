// The clocks: the virtual clock's timeline of sleeps and its forward-only idle time, and Sleep /
// GetTickCount following the clock the window system runs on.
#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "window/Clock.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace {

TEST(VirtualClockTest, SleepsAreRecordedOnTheTimelineAndIdleTimeOnlyMovesForward) {
  platform::VirtualClock clock;
  clock.Sleep(300);
  clock.AdvanceTo(1000);
  clock.AdvanceTo(400);  // into the past: ignored
  clock.Sleep(600);
  clock.Sleep(0);
  EXPECT_EQ(clock.NowMs(), 1600u);
  const auto& sleeps = clock.Sleeps();
  ASSERT_EQ(sleeps.size(), 3u);
  const std::pair<std::uint64_t, std::uint32_t> expected[] = {{0, 300}, {1000, 600}, {1600, 0}};
  for (std::size_t i = 0; i < sleeps.size(); ++i) {
    EXPECT_EQ(sleeps[i].start, expected[i].first) << i;
    EXPECT_EQ(sleeps[i].duration, expected[i].second) << i;
  }
}

TEST(VirtualClockTest, SleepAndTickCountUseTheClockOfTheRunningSystem) {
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
