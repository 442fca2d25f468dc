// The soak's random user: steps of every kind at random times on a run's timeline, and the
// ways a run can end, given once the program rests after its steps.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace norvale::test {

// What the user did, one line per step, for the message of a failing run.
class StepLog {
public:
  void Add(std::uint64_t at, std::string what);
  // The steps from `from` ms on, at most `max` of them (the last ones when there are more).
  std::string Around(std::uint64_t from, std::uint64_t to, std::size_t max) const;
  std::string All() const;
  std::size_t Size() const { return m_lines.size(); }

private:
  std::vector<std::pair<std::uint64_t, std::string>> m_lines;
};

// Places random steps from `start` up to `end` (exclusive): clicks anywhere on the screen and on
// every control, row selections, keys, typing and pasting. None of them can end the program: the
// round ok, Esc, Enter (it ends the dialog unless a push button has the focus) and close
// requests are kept for EndRun.
void AddRandomSteps(ProgramRun& run, std::mt19937& rng, std::uint64_t start, std::uint64_t end,
                    StepLog& log);

struct Ending {
  // The time the program must be gone at, or 0 when the end may wait (a last press came first,
  // or Enter meets a focused push button and presses it).
  std::uint64_t mustEndAt = 0;
};

// Ends the run now (the program rests: no box, no handler, no input pending): a close request,
// the round ok, Esc, Enter or the input panel's Enter key, now and then right after a press of a
// button so that it lands inside what that press started. Later close requests follow, so a run
// that shrugs off its ending still stops (its invariants then say why).
Ending EndRun(ProgramRun& run, std::mt19937& rng, StepLog& log);

}  // namespace norvale::test
