// The hollow box glyph for characters that cannot be drawn.
#include "text/Glyph.h"

#include <algorithm>
#include <cmath>

namespace platform::text {

Glyph MakeBoxGlyph(int emPixels) {
  Glyph box;
  // A pixel of space each side keeps neighbouring boxes apart, so a run of them stays
  // countable.
  box.advance = std::max(4, static_cast<int>(std::lround(0.6 * emPixels)));
  box.left = 1;
  box.width = box.advance - 2;
  box.height = std::max(3, static_cast<int>(std::lround(0.7 * emPixels)));
  box.top = box.height;
  box.coverage.assign(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height),
                      0);
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      const bool edge = x == 0 || y == 0 || x == box.width - 1 || y == box.height - 1;
      if (edge) {
        box.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(box.width) +
                     static_cast<std::size_t>(x)] = 255;
      }
    }
  }
  return box;
}

}  // namespace platform::text
