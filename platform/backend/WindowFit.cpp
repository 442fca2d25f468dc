// The scale rule, a new window's place on the display, the placement of the screen in a resized
// window, and the mouse's way back.
#include "backend/WindowFit.h"
#include "win/Translate.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace platform {
namespace {

// Sizes and positions may come from other programs (a window manager's work area and frame) and
// be anything an int holds: the arithmetic is done in 64 bits, where no sum or difference of two
// of them overflows, and results are brought back into an int's range.
using Wide = std::int64_t;

int Narrow(Wide value) {
  return static_cast<int>(
      std::clamp<Wide>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Rounds towards minus infinity, as pixels to the left of the screen must.
Wide FloorDiv(Wide value, Wide divisor) {
  const Wide q = value / divisor;
  return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

// The largest k <= kMaxScale with k * 240 <= width and k * 320 <= height; 0 when none.
int LargestFit(Wide width, Wide height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<int>(
      std::min<Wide>({width / kScreenWidth, height / kScreenHeight, kMaxScale}));
}

}  // namespace

std::optional<int> ScaleSetting(const char* value) {
  if (value == nullptr) return std::nullopt;
  const std::string_view text(value);
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '0' + kMaxScale) return text[0] - '0';
  return std::nullopt;
}

std::string ScaleSettingWarning(const char* value) {
  if (value == nullptr || *value == '\0' || ScaleSetting(value)) return {};
  return Filled(Tr("NORVALE_SCALE={value} is not a whole number from 1 to {largest}; the scale "
                   "is chosen automatically"),
                {{"value", value}, {"largest", std::to_string(kMaxScale)}});
}

int AutomaticScale(PixelSize usable, PixelSize frame) {
  const Wide width = Wide{usable.width} - std::max(frame.width, 0);
  const Wide height = Wide{usable.height} - std::max(frame.height, 0);
  return std::max(1, LargestFit(width, height));
}

int ChooseScale(PixelSize usable, PixelSize frame, std::optional<int> forced) {
  return forced ? *forced : AutomaticScale(usable, frame);
}

int ChooseScale(PixelSize usable, PixelSize frame, const char* setting) {
  return ChooseScale(usable, frame, ScaleSetting(setting));
}

WindowPosition PlaceWindow(PixelSize display, PixelSize window, int displayLeft, int displayTop) {
  const auto place = [](Wide origin, Wide room, Wide size) {
    return Narrow(origin + std::max<Wide>(0, (room - size) / 2));
  };
  return {place(displayLeft, display.width, window.width),
          place(displayTop, display.height, window.height)};
}

ScreenPlacement PlaceScreen(PixelSize window) {
  ScreenPlacement placement;
  placement.scale = std::max(1, LargestFit(window.width, window.height));
  placement.left =
      Narrow(std::max<Wide>(0, (Wide{window.width} - placement.scale * kScreenWidth) / 2));
  placement.top =
      Narrow(std::max<Wide>(0, (Wide{window.height} - placement.scale * kScreenHeight) / 2));
  return placement;
}

ScreenPoint WindowToScreen(const ScreenPlacement& placement, int windowX, int windowY) {
  ScreenPoint point;
  const Wide scale = std::max(1, placement.scale);
  point.x = Narrow(FloorDiv(Wide{windowX} - placement.left, scale));
  point.y = Narrow(FloorDiv(Wide{windowY} - placement.top, scale));
  point.onScreen =
      point.x >= 0 && point.x < kScreenWidth && point.y >= 0 && point.y < kScreenHeight;
  return point;
}

}  // namespace platform
