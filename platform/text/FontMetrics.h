// The measures of a realised font that the text functions and TEXTMETRIC report, in pixels.
#pragma once

#include <cstdint>

namespace platform::text {

struct FontMetrics {
  int emPixels = 0;
  int ascent = 0;
  int descent = 0;
  int height = 0;  // ascent + descent
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int underlineOffset = 0;  // below the baseline, to the line's top
  int strikeoutOffset = 0;  // above the baseline, to the line's top
  int lineThickness = 1;
  std::uint8_t pitchAndFamily = 0;  // as TEXTMETRIC reports it

  friend bool operator==(const FontMetrics&, const FontMetrics&) = default;
};

}  // namespace platform::text
