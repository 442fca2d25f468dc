// Prefix stripping, line breaking and word wrapping.
#include "text/TextLayout.h"

namespace platform::text {
namespace {

bool IsBreak(char16_t c) {
  return c == u'\n' || c == u'\r';
}

// The advance of unit `i` when the pen is `x` from the line's start.
int AdvanceAt(std::u16string_view text, std::span<const int> advances, std::size_t i, int x,
              int tabWidth) {
  // With tabs every 48 pixels, a tab at x = 50 advances 46, to 96. One at x = 48 advances a full
  // 48, so a tab never has zero width.
  if (tabWidth > 0 && text[i] == u'\t') return tabWidth - x % tabWidth;
  return advances[i];
}

// Wraps the hard line [begin, end) and appends its lines.
void WrapLine(std::u16string_view text, std::span<const int> advances, int begin, int end,
              const LayoutOptions& options, std::vector<LineSpan>& lines) {
  int pos = begin;
  bool first = true;
  // `first` lets an empty hard line through once, so a blank line still yields a span of length 0.
  while (first || pos < end) {
    first = false;
    int x = 0;
    int lastSpaceRun = -1;  // where the latest run of spaces after the line's start begins
    int i = pos;
    bool overflow = false;
    for (; i < end; ++i) {
      const auto u = static_cast<std::size_t>(i);
      const int advance = AdvanceAt(text, advances, u, x, options.tabWidth);
      // `i > pos` keeps at least one unit on the line, so the loop moves on however narrow
      // `maxWidth` is. `advance > 0` keeps the second half of a surrogate pair, measured as 0,
      // from starting a line.
      if (options.wordBreak && advance > 0 && i > pos && x + advance > options.maxWidth) {
        overflow = true;
        break;
      }
      if (text[u] == u' ' && i > pos && text[u - 1] != u' ') lastSpaceRun = i;
      x += advance;
    }
    if (!overflow) {
      lines.push_back({pos, end - pos});
      return;
    }
    // An overflow inside a word goes back to the latest run of spaces; with none, the word is cut
    // at `i`. For "ab cd" at 10 pixels a unit and `maxWidth` 35, the overflow comes at "c" (30 +
    // 10), the line becomes {0, 2} and the next starts at 3.
    int lineEnd = i;
    int next = i;
    if (text[static_cast<std::size_t>(i)] != u' ' && lastSpaceRun > pos) {
      lineEnd = lastSpaceRun;
      next = lastSpaceRun;
    }
    while (lineEnd > pos && text[static_cast<std::size_t>(lineEnd) - 1] == u' ') --lineEnd;
    while (next < end && text[static_cast<std::size_t>(next)] == u' ') ++next;
    lines.push_back({pos, lineEnd - pos});
    pos = next;
  }
}

}  // namespace

PrefixedText StripPrefixes(std::u16string_view text) {
  PrefixedText out;
  out.text.reserve(text.size());
  out.underlined.reserve(text.size());
  bool underlineNext = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && !underlineNext) {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        out.text += u'&';
        out.underlined.push_back(0);
        ++i;
      } else {
        underlineNext = true;
      }
      continue;
    }
    out.text += text[i];
    // For "S&ave" this gives "Save" with flags 0, 1, 0, 0. Only the first unit after the "&" is
    // flagged, which is enough for a surrogate pair, since drawing looks at the first unit's flag.
    out.underlined.push_back(underlineNext ? 1 : 0);
    underlineNext = false;
  }
  return out;
}

std::vector<LineSpan> LayoutLines(std::u16string_view text, std::span<const int> advances,
                                  const LayoutOptions& options) {
  std::vector<LineSpan> lines;
  const int n = static_cast<int>(text.size());
  if (n == 0) return lines;
  if (options.singleLine) {
    // With wrapping off WrapLine cannot overflow, so this appends exactly one span, line breaks
    // included.
    WrapLine(text, advances, 0, n, LayoutOptions{true, false, 0, options.tabWidth}, lines);
    return lines;
  }
  int begin = 0;
  while (begin < n) {
    int end = begin;
    while (end < n && !IsBreak(text[static_cast<std::size_t>(end)])) ++end;
    WrapLine(text, advances, begin, end, options, lines);
    if (end < n && text[static_cast<std::size_t>(end)] == u'\r' && end + 1 < n &&
        text[static_cast<std::size_t>(end) + 1] == u'\n') {
      ++end;
    }
    // Steps over the break, whose "\r\n" form was joined above so that it counts once. "a\n\nb"
    // gives {0, 1}, {2, 0}, {3, 1}.
    begin = end + 1;
  }
  return lines;
}

std::vector<int> LineAdvances(std::u16string_view text, std::span<const int> advances,
                              LineSpan line, int tabWidth) {
  std::vector<int> out(static_cast<std::size_t>(line.length));
  // The pen restarts at 0 for each line, as in WrapLine, so tabs get the same widths here as when
  // the line was broken.
  int x = 0;
  for (int k = 0; k < line.length; ++k) {
    const auto u = static_cast<std::size_t>(line.start + k);
    out[static_cast<std::size_t>(k)] = AdvanceAt(text, advances, u, x, tabWidth);
    x += out[static_cast<std::size_t>(k)];
  }
  return out;
}

}  // namespace platform::text
