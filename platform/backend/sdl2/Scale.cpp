// Scaling screen rectangles by the window's factor.
#include "backend/sdl2/Scale.h"

#include <algorithm>
#include <cstring>

namespace platform::sdl2 {

// Each edge is clamped on its own, so a rectangle wholly off one side collapses to zero width or
// height: left 250 and right 260 both become 240.
ScreenRect ClipToScreen(const ScreenRect& rect) {
  ScreenRect r;
  r.left = std::clamp(rect.left, 0, kScreenWidth);
  r.top = std::clamp(rect.top, 0, kScreenHeight);
  r.right = std::clamp(rect.right, 0, kScreenWidth);
  r.bottom = std::clamp(rect.bottom, 0, kScreenHeight);
  return r;
}

void ScaleRect(std::span<const std::uint32_t> screen, const ScreenRect& rect, int k,
               std::uint32_t* target, int pitchBytes, std::uint32_t orMask) {
  const int width = rect.right - rect.left;
  if (width <= 0 || rect.bottom <= rect.top) return;
  // Only the scaled pixels are counted, not the pitch, so the copies below leave the rest of each
  // target row untouched.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * k * sizeof(std::uint32_t);
  auto* out = reinterpret_cast<unsigned char*>(target);
  for (int y = rect.top; y < rect.bottom; ++y) {
    // One scaled row is built once and copied to the k - 1 rows below it.
    auto* first = reinterpret_cast<std::uint32_t*>(out);
    const std::uint32_t* in =
        screen.data() + static_cast<std::size_t>(y) * kScreenWidth + rect.left;
    std::uint32_t* pixel = first;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t value = in[x] | orMask;
      for (int i = 0; i < k; ++i) *pixel++ = value;
    }
    // With k = 3 this step and the loop's two move out three pitches, to the next screen row's
    // block; with k = 1 nothing is copied.
    out += pitchBytes;
    for (int i = 1; i < k; ++i, out += pitchBytes) std::memcpy(out, first, rowBytes);
  }
}

}  // namespace platform::sdl2
