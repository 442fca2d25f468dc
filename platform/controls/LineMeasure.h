// Measuring a long line of text in pieces: only as much as a window shows is measured, so a
// 30,000-unit line costs what its visible part costs.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "win/WinTypes.h"

namespace platform::controls {

// The extents of the units of `text` from `start` on (entry i: the width of units start to
// start + i), up to and including the first unit that ends beyond `maxWidth`, or to the end.
std::vector<int> MeasureRun(HDC hdc, std::u16string_view text, std::size_t start, int maxWidth);

// The number of leading entries of a run that end within `maxWidth`.
std::size_t FittingUnits(const std::vector<int>& run, int maxWidth);

// The smallest `first` such that units first to end - 1 are at most `maxWidth` wide.
std::size_t FitBefore(HDC hdc, std::u16string_view text, std::size_t end, int maxWidth);

// The position whose boundary lies nearest to `x` pixels right of `start`'s boundary.
std::size_t PositionAt(HDC hdc, std::u16string_view text, std::size_t start, int x);

}  // namespace platform::controls
