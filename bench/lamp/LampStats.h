// The lamp's nominal rhythm for a Morse pattern, the intervals measured from the presented
// frames, and their summary (median, 99th percentile, worst early and late).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace norvale::bench {

struct Interval {
  bool lit = false;
  double ms = 0;
};

// What the lamp should show for a pattern of dots, dashes and spaces: a dot lit 100 ms, a dash
// 300 ms, and 300 ms dark after every character of the pattern (so a space adds 300 ms dark).
std::vector<Interval> NominalIntervals(std::u16string_view pattern);

// A change of the lamp on the presented screen.
struct Transition {
  std::int64_t ns = 0;
  bool lit = false;
};

// The intervals between the changes; the last dark one ends at `endNs` (when the program is
// back in its loop, since nothing is shown at the end of the last pause).
std::vector<Interval> MeasuredIntervals(const std::vector<Transition>& changes, std::int64_t endNs);

struct Summary {
  std::size_t count = 0;
  double medianAbs = 0;  // of |measured - nominal|
  double p99Abs = 0;
  double worstLate = 0;   // the largest measured - nominal (0 if none was late)
  double worstEarly = 0;  // the largest nominal - measured (0 if none was early)
};

// Nearest-rank percentiles of the absolute errors.
Summary Summarise(const std::vector<double>& errors);

// Nearest-rank percentile `p` (0..100) of `values`; 0 for none.
double Percentile(std::vector<double> values, double p);

}  // namespace norvale::bench
