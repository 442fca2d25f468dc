// The virtual clock: its timeline of sleeps and its forward-only idle time.
#include "clock/Clock.h"

#include <gtest/gtest.h>

#include <utility>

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

}  // namespace
