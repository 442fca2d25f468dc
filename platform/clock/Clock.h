// The one clock behind Sleep and GetTickCount: the real one for the program, a virtual one for
// tests, which advances at once and records every sleep on a timeline.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Clock {
public:
  virtual ~Clock() = default;
  // Milliseconds since the clock was made.
  virtual std::uint64_t NowMs() const = 0;
  // Blocks the thread for the given time; nothing else happens meanwhile.
  virtual void Sleep(std::uint32_t ms) = 0;
  // Called by a waiting back end (virtual time only): idle time passes up to `ms`.
  virtual void AdvanceTo(std::uint64_t ms) = 0;
};

// Sleeps with clock_nanosleep against CLOCK_MONOTONIC, to an absolute deadline, so a sleep is
// neither cut short by signals nor lengthened by rounding.
class RealClock final : public Clock {
public:
  RealClock();
  std::uint64_t NowMs() const override;
  void Sleep(std::uint32_t ms) override;
  void AdvanceTo(std::uint64_t) override {}

private:
  std::int64_t m_startNs;
};

class VirtualClock final : public Clock {
public:
  struct SleepRecord {
    std::uint64_t start;
    std::uint32_t duration;
  };

  std::uint64_t NowMs() const override { return m_now; }
  void Sleep(std::uint32_t ms) override;
  void AdvanceTo(std::uint64_t ms) override;
  const std::vector<SleepRecord>& Sleeps() const { return m_sleeps; }

private:
  std::uint64_t m_now = 0;
  std::vector<SleepRecord> m_sleeps;
};

// The clock Sleep and GetTickCount use. The window system sets it when it starts.
Clock& CurrentClock();
void SetCurrentClock(Clock* clock);

}  // namespace platform
