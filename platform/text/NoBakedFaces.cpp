// The table of a build without built-in fonts: every request goes to the font mapper.
#include "text/BakedFace.h"

namespace platform::text {

std::span<const BakedFace> BakedFaces() {
  return {};
}

}  // namespace platform::text
