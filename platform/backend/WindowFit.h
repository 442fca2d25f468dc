// How a desktop back end fits the 240 x 320 device screen into its window: the whole scale
// factor a new window opens at, where a new window goes on the display, where the screen sits in a
// window of any size (whole factor, centred, the rest a plain dark border), and where a window
// pixel falls on the device screen. Plain arithmetic shared by every back end that shows a real
// window, so they all behave alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "win/Screen.h"

namespace platform {

// No window is opened or drawn larger than this factor, whatever the display (a 4K screen
// already gets 6; an 8000-line one would otherwise get a window of over 100 MB).
constexpr int kMaxScale = 8;

// What surrounds the device screen once the window is larger than the screen at its factor.
constexpr std::uint32_t kBorderColour = 0x00202020;

struct PixelSize {
  int width = 0;
  int height = 0;
};

// The factor NORVALE_SCALE asks for: exactly one of "1" to "8". Nothing when it is unset or empty
// (the automatic choice) or anything else.
std::optional<int> ScaleSetting(const char* value);

// The one line (without the program's name) to print when NORVALE_SCALE is set to something
// unusable; empty when it is unset, empty or valid.
std::string ScaleSettingWarning(const char* value);

// The largest whole factor k <= kMaxScale at which the window (240k x 320k) together with the
// window manager's `frame` (its total width and height around the window) fits `usable`, the
// display less panels and docks; 1 when not even that fits or the display could not be measured.
int AutomaticScale(PixelSize usable, PixelSize frame);

// The forced factor when there is one, else the automatic one.
int ChooseScale(PixelSize usable, PixelSize frame, std::optional<int> forced);
// The same for NORVALE_SCALE's text.
int ChooseScale(PixelSize usable, PixelSize frame, const char* setting);

// Where a back end that positions its own window puts a new one of `window` pixels on a display
// of `display` pixels whose top-left corner is at (displayLeft, displayTop): centred, but never
// with its left or top edge off the display, so on a display smaller than the window the title
// bar and the top of the device screen (with its round ok) stay on it and only the right or
// bottom part runs off.
struct WindowPosition {
  int x = 0;
  int y = 0;
};
WindowPosition PlaceWindow(PixelSize display, PixelSize window, int displayLeft = 0,
                           int displayTop = 0);

// Where the device screen is drawn in a window: at `scale`, its top-left pixel at (left, top) in
// window pixels. It covers scale * 240 by scale * 320 pixels from there.
struct ScreenPlacement {
  int scale = 1;
  int left = 0;
  int top = 0;

  int Right() const { return left + scale * kScreenWidth; }
  int Bottom() const { return top + scale * kScreenHeight; }
};

// The screen in a window of `window` pixels: the largest whole factor (up to kMaxScale) at which
// it fits, centred. A window smaller than the screen shows it at factor 1 from its top-left
// corner, so the top of the dialog stays visible.
ScreenPlacement PlaceScreen(PixelSize window);

// A window pixel on the device screen. Coordinates round down, so a drag that leaves the screen
// to the left or top gives negative screen coordinates rather than folding back onto column or
// row 0; `onScreen` says whether the point is on the device screen itself rather than the border.
struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool onScreen = false;
};
ScreenPoint WindowToScreen(const ScreenPlacement& placement, int windowX, int windowY);

}  // namespace platform
