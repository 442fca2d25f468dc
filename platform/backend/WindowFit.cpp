// The scale rule, the placement of the screen in a resized window, and the mouse's way back.
#include "backend/WindowFit.h"

#include <algorithm>
#include <string_view>

namespace platform {
namespace {

// Rounds towards minus infinity, as pixels to the left of the screen must.
int FloorDiv(int value, int divisor) {
  const int q = value / divisor;
  return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

// The largest k <= kMaxScale with k * 240 <= width and k * 320 <= height; 0 when none.
int LargestFit(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return std::min({width / kScreenWidth, height / kScreenHeight, kMaxScale});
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
  return "NORVALE_SCALE=" + std::string(value) + " is not a whole number from 1 to " +
         std::to_string(kMaxScale) + "; the scale is chosen automatically";
}

int AutomaticScale(PixelSize usable, PixelSize frame) {
  const int width = usable.width - std::max(frame.width, 0);
  const int height = usable.height - std::max(frame.height, 0);
  return std::max(1, LargestFit(width, height));
}

int ChooseScale(PixelSize usable, PixelSize frame, std::optional<int> forced) {
  return forced ? *forced : AutomaticScale(usable, frame);
}

int ChooseScale(PixelSize usable, PixelSize frame, const char* setting) {
  return ChooseScale(usable, frame, ScaleSetting(setting));
}

ScreenPlacement PlaceScreen(PixelSize window) {
  ScreenPlacement placement;
  placement.scale = std::max(1, LargestFit(window.width, window.height));
  placement.left = std::max(0, (window.width - placement.scale * kScreenWidth) / 2);
  placement.top = std::max(0, (window.height - placement.scale * kScreenHeight) / 2);
  return placement;
}

ScreenPoint WindowToScreen(const ScreenPlacement& placement, int windowX, int windowY) {
  ScreenPoint point;
  point.x = FloorDiv(windowX - placement.left, placement.scale);
  point.y = FloorDiv(windowY - placement.top, placement.scale);
  point.onScreen =
      point.x >= 0 && point.x < kScreenWidth && point.y >= 0 && point.y < kScreenHeight;
  return point;
}

}  // namespace platform
