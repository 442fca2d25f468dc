// Where the parts of a message box go: the text split into lines (at "\n", and at spaces where
// a line is wider than the box allows), the icon beside it and the OK button below.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "win/WinTypes.h"

namespace platform::dialog {

// The width of a run of text in pixels.
using MeasureText = std::function<int(std::u16string_view)>;

// Splits at "\n" (a "\r" before it is dropped) and wraps each line greedily at spaces so that
// none is wider than `maxWidth`; a word wider than that on its own is cut between characters.
std::vector<std::u16string> WrapText(std::u16string_view text, int maxWidth,
                                     const MeasureText& measure);

struct BoxLayout {
  SIZE client{};
  RECT icon{};  // empty without an icon
  POINT textOrigin{};
  int lineHeight = 0;
  std::vector<std::u16string> lines;
  RECT button{};
};

struct BoxMetrics {
  int lineHeight = 0;      // the text font's tmHeight
  int maxClientWidth = 0;  // the widest client area the screen allows
  int buttonWidth = 0;     // wide enough for its label
  int buttonHeight = 0;
  bool hasIcon = false;
};

inline constexpr int kBoxMargin = 8;
inline constexpr int kBoxIconSize = 32;

BoxLayout LayOutMessageBox(std::u16string_view text, const BoxMetrics& metrics,
                           const MeasureText& measure);

}  // namespace platform::dialog
