// Line breaking, word wrapping, tab stops and mnemonic prefixes, on made-up advances so the
// expected lines follow from the numbers alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/TextLayout.h"

namespace norvale::test {

using namespace platform;
using namespace platform::text;

namespace {

// Every unit 10 px wide, except the second unit of a surrogate pair, which adds nothing.
std::vector<int> TenEach(std::u16string_view text) {
  std::vector<int> advances(text.size(), 10);
  // Comparing i + 1 with the size keeps the look at the next unit in range, and empty text skips
  // the loop, where size() - 1 would wrap round.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      advances[i + 1] = 0;
      // Steps over the second unit so that the search goes on after the pair. A letter, a pair and
      // a letter give 10, 10, 0, 10.
      ++i;
    }
  }
  return advances;
}

// Lays the text out with ten pixels a unit and cuts each returned span out of it, so that cases
// compare readable strings instead of offsets. What the layout drops, such as line breaks or the
// spaces at a wrap, is in no span and so is missing from the result.
std::vector<std::u16string> LinesOf(std::u16string_view text, const LayoutOptions& options) {
  const std::vector<int> advances = TenEach(text);
  std::vector<std::u16string> out;
  for (const LineSpan& line : LayoutLines(text, advances, options)) {
    out.emplace_back(
        text.substr(static_cast<std::size_t>(line.start), static_cast<std::size_t>(line.length)));
  }
  return out;
}

using Lines = std::vector<std::u16string>;

struct BreakCase {
  const char* name;
  std::u16string text;
  Lines lines;
};

TEST(TextLayout, SplitsAtLineBreaksOfEveryKind) {
  const BreakCase cases[] = {
      {"empty text has no lines", u"", {}},
      {"one line", u"abc", {u"abc"}},
      {"line feed", u"ab\ncd", {u"ab", u"cd"}},
      {"carriage return and line feed are one break", u"ab\r\ncd", {u"ab", u"cd"}},
      {"a lone carriage return breaks too", u"ab\rcd", {u"ab", u"cd"}},
      {"a break at the end starts no line", u"ab\n", {u"ab"}},
      {"empty lines inside are kept", u"a\n\nb", {u"a", u"", u"b"}},
      {"a text of one break is one empty line", u"\n", {u""}},
      {"the four-line notice", u"one\ntwo\nthree\nfour", {u"one", u"two", u"three", u"four"}},
  };
  for (const BreakCase& c : cases) {
    EXPECT_EQ(LinesOf(c.text, LayoutOptions{}), c.lines) << c.name;
  }
}

TEST(TextLayout, SingleLineKeepsBreaksAsCharacters) {
  LayoutOptions options;
  options.singleLine = true;
  EXPECT_EQ(LinesOf(u"ab\ncd", options), Lines{u"ab\ncd"});
  options.wordBreak = true;  // has no effect on a single line
  // The text measures 50, so it would be split at 20 if word breaking still counted.
  options.maxWidth = 20;
  EXPECT_EQ(LinesOf(u"ab cd", options), Lines{u"ab cd"});
}

// The width is in pixels at ten a unit, so 35 has room for three characters.
struct WrapCase {
  const char* name;
  std::u16string text;
  int width;
  Lines lines;
};

// The limit is inclusive: "aaa bbb" measures 70 and stays whole at 70, but splits at 60. A width
// of 5 holds no character, yet each line still takes one, so the layout always moves forward.
TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
  const WrapCase cases[] = {
      {"everything fits", u"aaa bbb", 100, {u"aaa bbb"}},
      {"fits exactly", u"aaa bbb ccc", 70, {u"aaa bbb", u"ccc"}},
      {"one word a line", u"aaa bbb ccc", 60, {u"aaa", u"bbb", u"ccc"}},
      {"spaces at the break are dropped", u"aa    bb", 30, {u"aa", u"bb"}},
      {"a space that overflows ends the line", u"aaa bbb", 30, {u"aaa", u"bbb"}},
      {"a long word is broken where it must", u"abcdefghij", 35, {u"abc", u"def", u"ghi", u"j"}},
      {"a long word after a short one", u"ab cdefgh", 40, {u"ab", u"cdef", u"gh"}},
      {"too narrow for anything: one character a line", u"abc", 5, {u"a", u"b", u"c"}},
      {"leading spaces of a paragraph stay", u"  ab", 100, {u"  ab"}},
      {"wrapping is per paragraph", u"aa bb\ncc dd", 30, {u"aa", u"bb", u"cc", u"dd"}},
  };
  for (const WrapCase& c : cases) {
    LayoutOptions options;
    options.wordBreak = true;
    options.maxWidth = c.width;
    EXPECT_EQ(LinesOf(c.text, options), c.lines) << c.name;
  }
}

TEST(TextLayout, NeverWrapsInsideASurrogatePair) {
  LayoutOptions options;
  options.wordBreak = true;
  // Narrower than any character, which forces a break wherever one is allowed; the pair has to
  // count as a single character to stay together.
  options.maxWidth = 5;
  const std::u16string text = u"a\U0001D11Eb";  // a, a musical symbol (two units), b
  EXPECT_EQ(LinesOf(text, options), (Lines{u"a", u"\U0001D11E", u"b"}));
}

TEST(TextLayout, TabsAdvanceToTheNextStopFromTheLineStart) {
  const std::u16string text = u"a\tbcdef\tg";
  const std::vector<int> advances = TenEach(text);
  // The span is a start and a length, and the result has one entry per unit in it. With stops
  // every 40, "a" ends at 10 and the tab adds 30; "bcdef" runs from 40 to 90, and the second tab
  // adds 30 to reach 120. The later span {7, 2} begins at that second tab, which then takes the
  // full 40.
  EXPECT_EQ(LineAdvances(text, advances, {0, 9}, 40),
            (std::vector<int>{10, 30, 10, 10, 10, 10, 10, 30, 10}));
  // Without expansion a tab is as wide as the font makes it.
  EXPECT_EQ(LineAdvances(text, advances, {0, 3}, 0), (std::vector<int>{10, 10, 10}));
  // Tab stops count from each line's own start.
  EXPECT_EQ(LineAdvances(text, advances, {7, 2}, 40), (std::vector<int>{40, 10}));
}

TEST(TextLayout, WrapsWithTabsExpanded) {
  LayoutOptions options;
  options.wordBreak = true;
  options.maxWidth = 50;
  // Without expansion the whole text would measure 50 and fit on one line, so the wrap proves that
  // the expanded tab is counted.
  options.tabWidth = 40;
  // "a" then a tab to 40 then "b" ends at 50; " c" must go to the next line.
  EXPECT_EQ(LinesOf(u"a\tb c", options), (Lines{u"a\tb", u"c"}));
}

// The flags run parallel to the shown text, not the source, with 1 for a unit to underline.
struct PrefixCase {
  std::u16string text;
  std::u16string shown;
  std::vector<std::uint8_t> underlined;
};

// In "&&&x" the first two signs make one plain "&" and the third marks the x, hence the flags 0
// and 1. A sign at the very end marks nothing and disappears.
TEST(TextLayout, StripsMnemonicPrefixes) {
  const PrefixCase cases[] = {
      {u"&File", u"File", {1, 0, 0, 0}},
      {u"Sa&ve", u"Save", {0, 0, 1, 0}},
      {u"a&&b", u"a&b", {0, 0, 0}},
      {u"end&", u"end", {0, 0, 0}},
      {u"&&&x", u"&x", {0, 1}},
      {u"&&", u"&", {0}},
      {u"plain", u"plain", {0, 0, 0, 0, 0}},
  };
  for (const PrefixCase& c : cases) {
    const PrefixedText out = StripPrefixes(c.text);
    EXPECT_EQ(out.text, c.shown);
    EXPECT_EQ(out.underlined, c.underlined);
  }
}

}  // namespace
}  // namespace norvale::test
