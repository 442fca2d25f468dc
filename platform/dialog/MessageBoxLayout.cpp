// Laying out a message box: wrapping its text and placing the icon, the lines and the button.
#include "dialog/MessageBoxLayout.h"

#include <algorithm>

namespace platform::dialog {

namespace {

// Greedy wrapping of one line without "\n".
void WrapLine(std::u16string_view line, int maxWidth, const MeasureText& measure,
              std::vector<std::u16string>& out) {
  std::u16string current;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t space = line.find(u' ', pos);
    const std::size_t wordEnd = space == std::u16string_view::npos ? line.size() : space;
    const std::u16string_view word = line.substr(pos, wordEnd - pos);
    // Leading spaces vanish, since an empty word leaves current empty; a double space between
    // words on one line is kept, as the empty word adds its own separator.
    std::u16string candidate =
        current.empty() ? std::u16string(word) : current + u' ' + std::u16string(word);
    if (measure(candidate) <= maxWidth || (current.empty() && word.empty())) {
      current = std::move(candidate);
    } else {
      if (!current.empty()) out.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is cleared before reuse.
      current.clear();
      // A word too wide for a line of its own is cut where it stops fitting.
      std::u16string rest(word);
      while (!rest.empty() && measure(rest) > maxWidth) {
        // At least one character is taken per cut, so the loop ends even when a single character
        // is wider than maxWidth.
        std::size_t fit = 1;
        while (fit < rest.size() &&
               measure(std::u16string_view(rest).substr(0, fit + 1)) <= maxWidth) {
          ++fit;
        }
        out.push_back(rest.substr(0, fit));
        rest.erase(0, fit);
      }
      // The tail stays open for the next words: at one pixel per character and a width of 3,
      // "abcdefg h" gives "abc", "def" and "g h".
      current = std::move(rest);
    }
    pos = wordEnd + (space == std::u16string_view::npos ? 0 : 1);
  }
  // This also runs for an empty line, so blank lines in the text keep their place.
  out.push_back(std::move(current));
}

}  // namespace

std::vector<std::u16string> WrapText(std::u16string_view text, int maxWidth,
                                     const MeasureText& measure) {
  std::vector<std::u16string> lines;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t newline = text.find(u'\n', pos);
    std::u16string_view line = text.substr(
        pos, newline == std::u16string_view::npos ? std::u16string_view::npos : newline - pos);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    WrapLine(line, maxWidth, measure, lines);
    // Text ending in "\n" yields a last empty line, and empty text yields one empty line; pos may
    // equal the text's size, which substr accepts.
    if (newline == std::u16string_view::npos) break;
    pos = newline + 1;
  }
  return lines;
}

BoxLayout LayOutMessageBox(std::u16string_view text, const BoxMetrics& m,
                           const MeasureText& measure) {
  BoxLayout layout;
  layout.lineHeight = m.lineHeight;
  const int textLeft = kBoxMargin + (m.hasIcon ? kBoxIconSize + kBoxMargin : 0);
  // With an icon and a client width of 200, the text starts at 48 and may take 200 - 48 - 8 = 144.
  // The floor of 1 keeps the width positive on a very narrow box.
  const int maxTextWidth = std::max(1, m.maxClientWidth - textLeft - kBoxMargin);
  layout.lines = WrapText(text, maxTextWidth, measure);

  int widest = 0;
  for (const auto& line : layout.lines) widest = std::max(widest, measure(line));
  const int textHeight = static_cast<int>(layout.lines.size()) * m.lineHeight;
  // One 16-pixel line beside the icon has a content height of 32, so the text origin below lands
  // at 8 + (32 - 16) / 2 = 16.
  const int contentHeight = m.hasIcon ? std::max(kBoxIconSize, textHeight) : textHeight;

  // The box shrinks to its widest line but leaves room for the button and its margins.
  const int width = std::max(textLeft + widest + kBoxMargin, m.buttonWidth + 2 * kBoxMargin);
  layout.client.cx = std::min(width, m.maxClientWidth);
  if (m.hasIcon)
    layout.icon = {kBoxMargin, kBoxMargin, kBoxMargin + kBoxIconSize, kBoxMargin + kBoxIconSize};
  // Text shorter than the icon sits level with its middle.
  layout.textOrigin = {textLeft, kBoxMargin + (contentHeight - textHeight) / 2};

  const int buttonTop = kBoxMargin + contentHeight + kBoxMargin;
  // Centring uses the client width after it has been capped, so that width must be settled first.
  const int buttonLeft = (layout.client.cx - m.buttonWidth) / 2;
  layout.button = {buttonLeft, buttonTop, buttonLeft + m.buttonWidth, buttonTop + m.buttonHeight};
  layout.client.cy = buttonTop + m.buttonHeight + kBoxMargin;
  return layout;
}

}  // namespace platform::dialog
