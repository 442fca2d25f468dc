// The real clock (CLOCK_MONOTONIC, absolute-deadline sleeps), the virtual clock of the tests,
// and the one current clock.
#include "clock/Clock.h"

#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

namespace platform {

namespace {

std::int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

Clock* g_current = nullptr;

Clock& DefaultClock() {
  static RealClock clock;
  return clock;
}

}  // namespace

// The kernel may let a sleep run up to the thread's timer slack (50 us by default) past its
// deadline to batch wake-ups; the lamp's rhythm wants every millisecond, so the slack is 1 ns.
RealClock::RealClock() : m_startNs(MonotonicNs()) {
  ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

std::uint64_t RealClock::NowMs() const {
  return static_cast<std::uint64_t>((MonotonicNs() - m_startNs) / 1'000'000);
}

void RealClock::Sleep(std::uint32_t ms) {
  // An absolute deadline: a signal that interrupts the sleep does not restart the whole
  // interval, and chained sleeps do not add up their wake-up delays.
  const std::int64_t deadline = MonotonicNs() + static_cast<std::int64_t>(ms) * 1'000'000;
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(deadline / 1'000'000'000);
  ts.tv_nsec = static_cast<long>(deadline % 1'000'000'000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

void VirtualClock::Sleep(std::uint32_t ms) {
  m_sleeps.push_back(SleepRecord{m_now, ms});
  m_now += ms;
}

void VirtualClock::AdvanceTo(std::uint64_t ms) {
  if (ms > m_now) m_now = ms;
}

Clock& CurrentClock() {
  return g_current ? *g_current : DefaultClock();
}

void SetCurrentClock(Clock* clock) {
  g_current = clock;
}

}  // namespace platform
