// Choosing the window's scale factor and scaling screen rectangles by it.
#include "backend/sdl2/Scale.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform::sdl2 {

int ChooseScale(int usableWidth, int usableHeight, const char* forced) {
  if (forced != nullptr) {
    const std::string_view value(forced);
    if (value.size() == 1 && value[0] >= '1' && value[0] <= '4') return value[0] - '0';
  }
  // 320k <= 0.75 h and 240k <= 0.75 w, kept in integers so 1080 lines give exactly 2.
  const int byHeight = 3 * std::max(usableHeight, 0) / (4 * kScreenHeight);
  const int byWidth = 3 * std::max(usableWidth, 0) / (4 * kScreenWidth);
  return std::max(1, std::min(byHeight, byWidth));
}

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
    out += pitchBytes;
    for (int i = 1; i < k; ++i, out += pitchBytes) std::memcpy(out, first, rowBytes);
  }
}

}  // namespace platform::sdl2
