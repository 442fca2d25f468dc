// Laying text out in a rectangle, apart from any font or surface: mnemonic prefixes, line
// breaks, word wrapping and tab stops, over per-unit advances that the caller measured.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// Mnemonic prefixes of labels: "&x" shows x underlined, "&&" shows one "&", and a lone "&" at
// the end shows nothing.
struct PrefixedText {
  std::u16string text;
  std::vector<std::uint8_t> underlined;  // one per code unit of `text`, 1 when underlined
};
PrefixedText StripPrefixes(std::u16string_view text);

struct LineSpan {
  int start = 0;
  int length = 0;
  friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

struct LayoutOptions {
  bool singleLine = false;  // the whole text is one line; line breaks are ordinary characters
  bool wordBreak = false;   // wrap at spaces to `maxWidth`
  int maxWidth = 0;
  int tabWidth = 0;  // > 0: a tab advances to the next multiple of this from the line's start
};

// The lines of a text. Breaks are "\r\n", "\n" or "\r"; a break at the very end starts no
// further line; an empty text has no lines. Wrapped lines lose the spaces at the break, and a
// word wider than `maxWidth` is broken where it must be (at least one character per line,
// never inside a surrogate pair).
std::vector<LineSpan> LayoutLines(std::u16string_view text, std::span<const int> advances,
                                  const LayoutOptions& options);

// The advances of one line's code units with its tabs expanded.
std::vector<int> LineAdvances(std::u16string_view text, std::span<const int> advances,
                              LineSpan line, int tabWidth);

}  // namespace platform::text
