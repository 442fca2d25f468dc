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

// The text as shown (prefixes taken out unless DT_NOPREFIX), broken into lines for the
// rectangle's width, with each line's advances.
struct LaidOutText {
  PrefixedText shown;
  LayoutOptions options;
  std::vector<LineSpan> lines;
  std::vector<std::vector<int>> lineAdvances;
  int widest = 0;
};

LaidOutText LayOut(TextFont& font, std::u16string_view view, UINT format, int width) {
  LaidOutText t;
  if (format & DT_NOPREFIX) {
    t.shown.text.assign(view);
  } else {
    t.shown = StripPrefixes(view);
  }
  const std::vector<int> advances = UnitAdvances(font, t.shown.text);
  t.options.singleLine = (format & DT_SINGLELINE) != 0;
  t.options.wordBreak = (format & DT_WORDBREAK) != 0;
  t.options.maxWidth = width;
  t.options.tabWidth =
      (format & DT_EXPANDTABS) ? kTabStopChars * std::max(1, font.Metrics().aveCharWidth) : 0;
  t.lines = LayoutLines(t.shown.text, advances, t.options);
  for (const LineSpan& line : t.lines) {
    t.lineAdvances.push_back(LineAdvances(t.shown.text, advances, line, t.options.tabWidth));
    t.widest = std::max(t.widest, SumOf(t.lineAdvances.back()));
  }
  return t;
}

// Where the first line goes: vertical placement applies to a single line only, as on the
// device.
int FirstLineY(const RECT& rect, UINT format, bool singleLine, int lineHeight) {
  if (singleLine && (format & DT_VCENTER))
    return rect.top + (rect.bottom - rect.top - lineHeight) / 2;
  if (singleLine && (format & DT_BOTTOM)) return rect.bottom - lineHeight;
  return rect.top;
}

void DrawLines(DcText& dc, const LaidOutText& t, const RECT& rect, UINT format, int y) {
  Canvas& canvas = dc.canvas;
  if (!(format & DT_NOCLIP)) {
    ClipCanvas(canvas, RECT{rect.left + canvas.origin.x, rect.top + canvas.origin.y,
                            rect.right + canvas.origin.x, rect.bottom + canvas.origin.y});
  }
  RunStyle style = dc.style;
  style.tabsBlank = t.options.tabWidth > 0;
  const std::u16string_view all = t.shown.text;
  const std::span<const std::uint8_t> underlined(t.shown.underlined);
  for (std::size_t i = 0; i < t.lines.size(); ++i) {
    const LineSpan& line = t.lines[i];
    const int width = SumOf(t.lineAdvances[i]);
    int x = rect.left;
    if (format & DT_CENTER) {
      x = rect.left + (rect.right - rect.left - width) / 2;
    } else if (format & DT_RIGHT) {
      x = rect.right - width;
    }
    const auto start = static_cast<std::size_t>(line.start);
    const auto count = static_cast<std::size_t>(line.length);
    DrawRun(canvas, *dc.font, all.substr(start, count), t.lineAdvances[i], x, y, style,
            underlined.empty() ? underlined : underlined.subspan(start, count));
    y += dc.font->Metrics().height;
  }
}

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

  const LaidOutText laid = LayOut(*dc->font, view, format, rect->right - rect->left);
  const int lineHeight = dc->font->Metrics().height;
  const int height = static_cast<int>(laid.lines.size()) * lineHeight;
  if (calcRect) {
    rect->right = rect->left + laid.widest;
    rect->bottom = rect->top + height;
    return height;
  }
  const int firstY = FirstLineY(*rect, format, laid.options.singleLine, lineHeight);
  DrawLines(*dc, laid, *rect, format, firstY);
  // With vertical placement the result reaches from the rectangle's top to the text's bottom.
  return firstY - rect->top + height;
}
