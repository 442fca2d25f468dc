// A rendered glyph: its advance and its grey coverage bitmap placed against the pen position
// and the baseline. Also the hollow box that stands in for characters no face can draw.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::text {

struct Glyph {
  int advance = 0;  // pixels the pen moves after this glyph
  int left = 0;     // the ink's left edge, right of the pen
  int top = 0;      // the ink's top edge, above the baseline
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width * height, row by row from the top, 0..255

  std::uint8_t at(int x, int y) const {
    return coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
  }
};

// The hollow box drawn for a lone surrogate, a control character or a code point that no
// installed face has: about 0.6 em wide, standing on the baseline, one pixel thick.
Glyph MakeBoxGlyph(int emPixels);

}  // namespace platform::text
