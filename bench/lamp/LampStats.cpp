// The lamp's nominal rhythm, the measured intervals between presented changes, and their
// summary.
#include "lamp/LampStats.h"

#include <algorithm>
#include <cmath>

namespace norvale::bench {

std::vector<Interval> NominalIntervals(std::u16string_view pattern) {
  std::vector<Interval> out;
  for (const char16_t symbol : pattern) {
    if (symbol == u'.' || symbol == u'-') out.push_back({true, symbol == u'.' ? 100.0 : 300.0});
    // Consecutive pauses are one dark interval on the screen.
    if (!out.empty() && !out.back().lit) {
      out.back().ms += 300;
    } else {
      out.push_back({false, 300});
    }
  }
  // Dark before the first flash is not shown as a change: the lamp is dark already.
  while (!out.empty() && !out.front().lit) out.erase(out.begin());
  return out;
}

std::vector<Interval> MeasuredIntervals(const std::vector<Transition>& changes,
                                        std::int64_t endNs) {
  std::vector<Interval> out;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::int64_t until = i + 1 < changes.size() ? changes[i + 1].ns : endNs;
    out.push_back({changes[i].lit, static_cast<double>(until - changes[i].ns) / 1e6});
  }
  return out;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
  const std::size_t at =
      static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
  return values[at];
}

Summary Summarise(const std::vector<double>& errors) {
  Summary s;
  s.count = errors.size();
  std::vector<double> abs;
  for (const double e : errors) {
    abs.push_back(std::fabs(e));
    s.worstLate = std::max(s.worstLate, e);
    s.worstEarly = std::max(s.worstEarly, -e);
  }
  s.medianAbs = Percentile(abs, 50);
  s.p99Abs = Percentile(abs, 99);
  return s;
}

}  // namespace norvale::bench
