// Piecewise measuring of a line: runs grow by doubling until they cover the width asked for.
#include "controls/LineMeasure.h"

#include <algorithm>
#include <limits>

#include "text/Text.h"
#include "win/Utf.h"

namespace platform::controls {

namespace {

// The first piece measured; runs double from here, so a run costs at most twice what it needs.
constexpr std::size_t kFirstPiece = 64;

std::vector<int> Extents(HDC hdc, std::u16string_view text, std::size_t start, std::size_t count) {
  std::vector<int> extents(count, 0);
  if (count == 0) return extents;
  int fit = 0;
  SIZE size{};
  GetTextExtentExPoint(hdc, text.data() + start, static_cast<int>(count),
                       std::numeric_limits<int>::max(), &fit, extents.data(), &size);
  return extents;
}

}  // namespace

std::vector<int> MeasureRun(HDC hdc, std::u16string_view text, std::size_t start, int maxWidth) {
  start = std::min(start, text.size());
  for (std::size_t piece = kFirstPiece;; piece *= 2) {
    std::size_t count = std::min(piece, text.size() - start);
    // A piece never ends inside a surrogate pair, which would measure as two odd halves.
    if (start + count < text.size() && IsLowSurrogate(text[start + count])) ++count;
    std::vector<int> run = Extents(hdc, text, start, count);
    const auto beyond = std::upper_bound(run.begin(), run.end(), maxWidth);
    if (beyond != run.end()) {
      run.erase(beyond + 1, run.end());
      return run;
    }
    if (count == text.size() - start) return run;
  }
}

std::size_t FittingUnits(const std::vector<int>& run, int maxWidth) {
  return static_cast<std::size_t>(std::upper_bound(run.begin(), run.end(), maxWidth) - run.begin());
}

std::size_t FitBefore(HDC hdc, std::u16string_view text, std::size_t end, int maxWidth) {
  end = std::min(end, text.size());
  for (std::size_t piece = kFirstPiece;; piece *= 2) {
    std::size_t start = end > piece ? end - piece : 0;
    if (start > 0 && IsLowSurrogate(text[start])) --start;
    const std::vector<int> run = Extents(hdc, text, start, end - start);
    const int total = run.empty() ? 0 : run.back();
    if (total <= maxWidth && start > 0) continue;
    if (total <= maxWidth) return start;
    // Units first .. end - 1 span total - run[first - start - 1].
    for (std::size_t first = start + 1; first < end; ++first) {
      // Starting on the second half of a pair would show half a character.
      if (total - run[first - start - 1] <= maxWidth && !IsLowSurrogate(text[first])) return first;
    }
    return end;
  }
}

std::size_t PositionAt(HDC hdc, std::u16string_view text, std::size_t start, int x) {
  if (x <= 0) return std::min(start, text.size());
  const std::vector<int> run = MeasureRun(hdc, text, start, x);
  std::size_t pos = start + run.size();
  int left = 0;
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (run[i] > x) {
      pos = start + (x - left <= run[i] - x ? i : i + 1);
      break;
    }
    left = run[i];
  }
  // The middle of a pair lies where the pair ends (its second half has no width of its own).
  if (pos < text.size() && pos > start && IsLowSurrogate(text[pos])) ++pos;
  return pos;
}

}  // namespace platform::controls
