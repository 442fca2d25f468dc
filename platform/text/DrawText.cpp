// DrawText: prefixes, line breaks and word wrapping, alignment in the rectangle, clipping to
// it, and measuring with DT_CALCRECT.
#include <algorithm>
#include <vector>

#include "text/DcText.h"
#include "text/Text.h"
#include "text/TextLayout.h"
#include "text/TextRun.h"
#include "text/Utf16.h"

using namespace platform::text;

namespace {

// Tab stops with DT_EXPANDTABS: every eight average character widths.
constexpr int kTabStopChars = 8;

}  // namespace

int DrawText(HDC hdc, LPCWSTR text, int length, RECT* rect, UINT format) {
  if (rect == nullptr) return 0;
  std::optional<DcText> dc = TextOf(hdc);
  if (!dc) return 0;
  const std::u16string_view view = TextView(text, length, true);
  const bool calcRect = (format & DT_CALCRECT) != 0;
  if (view.empty()) {
    if (calcRect) {
      rect->right = rect->left;
      rect->bottom = rect->top;
    }
    return 0;
  }

  TextFont& font = *dc->font;
  const FontMetrics& m = font.Metrics();
  PrefixedText shown;
  if (format & DT_NOPREFIX) {
    shown.text.assign(view);
  } else {
    shown = StripPrefixes(view);
  }
  const std::vector<int> advances = UnitAdvances(font, shown.text);
  LayoutOptions options;
  options.singleLine = (format & DT_SINGLELINE) != 0;
  options.wordBreak = (format & DT_WORDBREAK) != 0;
  options.maxWidth = rect->right - rect->left;
  options.tabWidth = (format & DT_EXPANDTABS) ? kTabStopChars * std::max(1, m.aveCharWidth) : 0;
  const std::vector<LineSpan> lines = LayoutLines(shown.text, advances, options);

  std::vector<std::vector<int>> lineAdvances;
  int widest = 0;
  for (const LineSpan& line : lines) {
    lineAdvances.push_back(LineAdvances(shown.text, advances, line, options.tabWidth));
    widest = std::max(widest, SumOf(lineAdvances.back()));
  }
  const int height = static_cast<int>(lines.size()) * m.height;
  if (calcRect) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }

  // Vertical placement applies to a single line only, as on the device.
  int y = rect->top;
  if (options.singleLine && (format & DT_VCENTER)) {
    y = rect->top + (rect->bottom - rect->top - m.height) / 2;
  } else if (options.singleLine && (format & DT_BOTTOM)) {
    y = rect->bottom - m.height;
  }
  const int firstY = y;

  Canvas& canvas = dc->canvas;
  if (!(format & DT_NOCLIP)) {
    ClipCanvas(canvas, RECT{rect->left + canvas.origin.x, rect->top + canvas.origin.y,
                            rect->right + canvas.origin.x, rect->bottom + canvas.origin.y});
  }
  RunStyle style = dc->style;
  style.tabsBlank = options.tabWidth > 0;
  const std::u16string_view all = shown.text;
  const std::span<const std::uint8_t> underlined(shown.underlined);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LineSpan& line = lines[i];
    const int width = SumOf(lineAdvances[i]);
    int x = rect->left;
    if (format & DT_CENTER) {
      x = rect->left + (rect->right - rect->left - width) / 2;
    } else if (format & DT_RIGHT) {
      x = rect->right - width;
    }
    const auto start = static_cast<std::size_t>(line.start);
    const auto count = static_cast<std::size_t>(line.length);
    DrawRun(canvas, font, all.substr(start, count), lineAdvances[i], x, y, style,
            underlined.empty() ? underlined : underlined.subspan(start, count));
    y += m.height;
  }
  // With vertical placement the result reaches from the rectangle's top to the text's bottom.
  return firstY - rect->top + height;
}
