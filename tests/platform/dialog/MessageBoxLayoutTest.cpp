// Message box layout with a fixed-pitch measure (6 px a character): lines split at "\n" and
// wrapped at spaces, the icon beside the text, the button centred below, the width capped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/MessageBoxLayout.h"

namespace {

using platform::dialog::BoxMetrics;
using platform::dialog::LayOutMessageBox;
using platform::dialog::WrapText;

int SixEach(std::u16string_view s) {
  return static_cast<int>(s.size()) * 6;
}

using Lines = std::vector<std::u16string>;

TEST(MessageBoxLayout, WrapsAtNewlinesAndSpaces) {
  struct Case {
    std::u16string text;
    int maxWidth;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {u"one\ntwo", 600, {u"one", u"two"}},
      {u"one\r\ntwo\n", 600, {u"one", u"two", u""}},
      {u"a\n\nb", 600, {u"a", u"", u"b"}},
      {u"alpha beta gamma", 60, {u"alpha beta", u"gamma"}},  // 10 characters fit
      {u"alpha beta gamma", 59, {u"alpha", u"beta", u"gamma"}},
      {u"abcdefghijklmnop", 36, {u"abcdef", u"ghijkl", u"mnop"}},  // a word wider than a line
      {u"", 60, {u""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapText(c.text, c.maxWidth, SixEach), c.expected);
  }
}

TEST(MessageBoxLayout, NoWrappedLineIsWiderThanAllowed) {
  const std::u16string text =
      u"Finally select one row and press Morse button to observe morse char; moreover press "
      u"Sign to observe sign language";
  for (int width : {30, 61, 100, 157, 200}) {
    for (const auto& line : WrapText(text, width, SixEach)) {
      EXPECT_LE(SixEach(line), width) << "width " << width << ": " << line.size();
    }
  }
}

TEST(MessageBoxLayout, PlacesIconTextAndButton) {
  BoxMetrics m;
  m.lineHeight = 13;
  m.maxClientWidth = 218;
  m.buttonWidth = 60;
  m.buttonHeight = 21;
  m.hasIcon = true;
  const auto layout = LayOutMessageBox(u"Must select one row", m, SixEach);
  EXPECT_EQ(layout.icon, (RECT{8, 8, 40, 40}));
  EXPECT_EQ(layout.lines, Lines{u"Must select one row"});
  EXPECT_EQ(layout.textOrigin.x, 48);
  // A single line sits level with the middle of the icon.
  EXPECT_EQ(layout.textOrigin.y, 8 + (32 - 13) / 2);
  EXPECT_EQ(layout.client.cx, 48 + 19 * 6 + 8);
  EXPECT_EQ(layout.button.top, 8 + 32 + 8);
  EXPECT_EQ(layout.button.left, (layout.client.cx - 60) / 2);
  EXPECT_EQ(layout.button.right - layout.button.left, 60);
  EXPECT_EQ(layout.client.cy, layout.button.bottom + 8);
}

TEST(MessageBoxLayout, LongTextIsCappedAndTallerThanTheIcon) {
  BoxMetrics m{13, 218, 60, 21, true};
  const std::u16string text =
      u"Write a string then press translate button to obtain Phonetic words";
  const auto layout = LayOutMessageBox(text, m, SixEach);
  // 162 pixels are left beside the icon: 27 characters.
  EXPECT_EQ(layout.lines, (Lines{u"Write a string then press", u"translate button to obtain",
                                 u"Phonetic words"}));
  EXPECT_EQ(layout.client.cx, 48 + 26 * 6 + 8);  // the widest line fixes the width
  EXPECT_EQ(layout.textOrigin.y, 8);
  EXPECT_EQ(layout.button.top, 8 + static_cast<int>(layout.lines.size()) * 13 + 8);
}

TEST(MessageBoxLayout, WithoutIconTheTextStartsAtTheMargin) {
  BoxMetrics m{13, 218, 60, 21, false};
  const auto layout = LayOutMessageBox(u"Hi", m, SixEach);
  EXPECT_EQ(layout.icon, (RECT{}));
  EXPECT_EQ(layout.textOrigin, (POINT{8, 8}));
  EXPECT_EQ(layout.client.cx, 60 + 16);  // the button is wider than the text
}

}  // namespace
