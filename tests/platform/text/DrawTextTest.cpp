// DrawText on small surfaces: alignment, clipping to the rectangle and the DC, colours and
// background modes, characters drawn as boxes, stacked lines, wrapping and DT_CALCRECT.
// Fonts differ between machines, so the checks compare ink with ink and with the font's own
// measurements, never with stored pictures.
#include <gtest/gtest.h>

#include <string>

#include "TextTestSupport.h"

using namespace norvale::test;

namespace {

// Text is drawn into a small in-memory surface, and the ink found there is compared with a second
// drawing or with sizes measured through the same DC, so the expectations move with whatever face
// the machine supplies. A shared fixture covers the ordinary cases; tests needing another ground,
// origin or clip build their own surface. Ink stays on a surface until it is cleared, so tests
// clear between two drawings they want to compare. Measuring calls leave the surface alone and are
// judged by the returned height and the rectangle written back.
constexpr std::uint32_t kGrey = 0x808080;

// GoogleTest builds a new fixture for each test, so colours, modes and pixels set by one test
// never reach the next.
class DrawTextTest : public ::testing::Test {
protected:
  static constexpr int kWidth = 64;
  // Two lines must fit: at this font size a line is 12 to 14 pixels high, so two take at most 28
  // of the 32 rows. Tests that read the second line's rows rely on this.
  static constexpr int kHeight = 32;
  TextSurface t{kWidth, kHeight, LogFont(u"Tahoma", -11)};
  RECT all{0, 0, kWidth, kHeight};

  // The rectangle is taken by value because DrawText receives a writable pointer; a copy keeps
  // `all` intact. Tests that check the rectangle afterwards call DrawText directly. The length is
  // passed explicitly since a string_view need not end in a null.
  int Draw(std::u16string_view text, RECT rect, UINT format) {
    return DrawText(t.dc, text.data(), static_cast<int>(text.size()), &rect, format);
  }
};

TEST_F(DrawTextTest, CentresASingleLineBothWays) {
  const TEXTMETRIC tm = MetricsOf(t.dc);
  for (std::u16string_view text : {u"|", u"H|g", u"Morse"}) {
    t.Clear();
    EXPECT_EQ(Draw(text, all, DT_LEFT | DT_TOP | DT_SINGLELINE), tm.tmHeight);
    const Ink topLeft = InkOn(t.surface);
    t.Clear();
    Draw(text, all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const Ink centred = InkOn(t.surface);
    ASSERT_TRUE(centred.Any());
    // The cell moves by exactly the free space halved, so the ink does too.
    const LONG dx = (kWidth - ExtentOf(t.dc, text).cx) / 2;
    // Integer division puts the odd pixel after the text: a 13-pixel line in 32 rows moves down
    // (32 - 13) / 2 = 9 and leaves 10 below.
    const LONG dy = (kHeight - tm.tmHeight) / 2;
    EXPECT_EQ(centred.box, (RECT{topLeft.box.left + dx, topLeft.box.top + dy,
                                 topLeft.box.right + dx, topLeft.box.bottom + dy}));
    EXPECT_EQ(centred.pixels, topLeft.pixels);
  }
  // Bars reach from the ascenders to the descenders: their ink sits in the middle.
  t.Clear();
  Draw(u"|||", all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const Ink bars = InkOn(t.surface);
  EXPECT_NEAR(bars.CentreX(), kWidth / 2.0, 1.0);
  EXPECT_NEAR(bars.CentreY(), kHeight / 2.0, 1.0);
}

TEST_F(DrawTextTest, RightAndBottomAlignToTheRectangle) {
  const TEXTMETRIC tm = MetricsOf(t.dc);
  Draw(u"Hi", all, DT_LEFT | DT_TOP | DT_SINGLELINE);
  const Ink topLeft = InkOn(t.surface);
  t.Clear();
  const int result = Draw(u"Hi", all, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  const Ink bottomRight = InkOn(t.surface);
  // Right and bottom alignment put all the free space before the text, where centring puts half.
  const LONG dx = kWidth - ExtentOf(t.dc, u"Hi").cx;
  const LONG dy = kHeight - tm.tmHeight;
  EXPECT_EQ(bottomRight.box.left, topLeft.box.left + dx);
  EXPECT_EQ(bottomRight.box.top, topLeft.box.top + dy);
  // With vertical placement the result is the text's bottom, measured from the top.
  EXPECT_EQ(result, kHeight);
}

TEST_F(DrawTextTest, InkStaysInsideTheRectangleUnlessNoClip) {
  // With 10 rows the rectangle is also lower than a line of this font, so clipping is tried
  // vertically as well as at the right edge.
  const RECT small{10, 8, 30, 18};
  const std::u16string_view text = u"WWWWWWWWWW";  // far wider than the rectangle
  Draw(text, small, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  const Ink clipped = InkOn(t.surface);
  ASSERT_TRUE(clipped.Any());
  EXPECT_GE(clipped.box.left, small.left);
  EXPECT_GE(clipped.box.top, small.top);
  EXPECT_LE(clipped.box.right, small.right);
  EXPECT_LE(clipped.box.bottom, small.bottom);

  t.Clear();
  Draw(text, small, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  // The ink must pass x = 40, well beyond the rectangle's edge at 30, so a stray pixel of overhang
  // is not enough.
  EXPECT_GT(InkOn(t.surface).box.right, small.right + 10);
}

TEST(DrawTextClip, HonoursTheDcOriginAndClip) {
  // Logical (0, 0) at surface (20, 10); the DC may only touch x < 40.
  TextSurface t(64, 32, LogFont(u"Tahoma", -11), kWhite, POINT{20, 10}, RECT{0, 0, 40, 32});
  // In surface coordinates this spans x from 20 to 120, past the clip edge at 40, and DT_NOCLIP
  // lifts the rectangle's own limit as well.
  RECT rect{0, 0, 100, 20};
  DrawText(t.dc, u"WWWWWWWWWW", -1, &rect, DT_NOCLIP | DT_SINGLELINE);
  const Ink ink = InkOn(t.surface);
  ASSERT_TRUE(ink.Any());
  EXPECT_GE(ink.box.left, 20);
  EXPECT_GE(ink.box.top, 10);
  EXPECT_EQ(ink.box.right, 40) << "cut by the DC's clip, not by the rectangle";
}

TEST(DrawTextClip, LeavesHolesInTheClipAlone) {
  TextSurface t(64, 32, LogFont(u"Tahoma", -11));
  // The clip becomes two separate pieces, x 0 to 10 and 30 to 64. Clipping to their bounding box
  // would wrongly ink the gap.
  ExcludeClipRect(t.dc, 10, 0, 30, 32);
  RECT rect{0, 0, 64, 32};
  DrawText(t.dc, u"WWWWWWWWWW", -1, &rect, DT_SINGLELINE);
  EXPECT_FALSE(InkOn(t.surface, kWhite, RECT{10, 0, 30, 32}).Any());
  EXPECT_TRUE(InkOn(t.surface, kWhite, RECT{0, 0, 10, 32}).Any());
  EXPECT_TRUE(InkOn(t.surface, kWhite, RECT{30, 0, 64, 32}).Any());
}

TEST_F(DrawTextTest, InkIsTheTextColourBlendedWithTheGround) {
  SetTextColor(t.dc, RGB(255, 0, 0));
  SetBkMode(t.dc, TRANSPARENT);
  Draw(u"Phonetic", all, DT_SINGLELINE);
  int strong = 0;
  for (std::uint32_t p : t.surface.pixels) {
    if (p == kWhite) continue;
    // Between white and red: red stays full, green and blue drop together.
    const std::uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // The shift has no mask, so this also requires the pixel's top byte to be zero. A half-covered
    // pixel is near 0xFF8080.
    ASSERT_EQ(r, 0xFFu) << std::hex << p;
    ASSERT_EQ(g, b) << std::hex << p;
    // Below 64 the pixel is at least three quarters of the way from white to red; counting these
    // keeps uniformly faint text from passing.
    if (g < 64) ++strong;
  }
  EXPECT_GT(strong, 10);
}

TEST(DrawTextBackground, TransparentKeepsTheGroundAndOpaqueFillsTheCells) {
  TextSurface t(64, 32, LogFont(u"Tahoma", -11), kGrey);
  SetTextColor(t.dc, RGB(0, 0, 0));
  SetBkColor(t.dc, RGB(0, 0, 255));
  SetBkMode(t.dc, TRANSPARENT);
  RECT rect{4, 4, 60, 30};
  DrawText(t.dc, u"Sign", -1, &rect, DT_SINGLELINE);
  // Black text on grey 0x808080 blends to a blue byte between 0 and 0x80, so 0xFF could come only
  // from the background colour.
  for (std::uint32_t p : t.surface.pixels) ASSERT_NE(p & 0xFF, 0xFFu) << "no background drawn";
  EXPECT_TRUE(InkOn(t.surface, kGrey).Any());

  t.Clear(kGrey);
  SetBkMode(t.dc, OPAQUE);
  DrawText(t.dc, u"Sign", -1, &rect, DT_SINGLELINE);
  const SIZE cell = ExtentOf(t.dc, u"Sign");
  const RECT cellRect{4, 4, 4 + cell.cx, 4 + cell.cy};
  EXPECT_TRUE(Covered(t.surface, cellRect, kGrey)) << "the whole cell is filled";
  EXPECT_TRUE(Within(InkOn(t.surface, kGrey).box, cellRect, 1)) << "and nothing around it";
  // The cell's corner lies clear of the letters and shows the pure fill. COLORREF keeps red in its
  // low byte while the surface keeps blue there, so swapped channels would fail here.
  EXPECT_EQ(t.surface.at(4, 4), 0x0000FFu);
}

TEST_F(DrawTextTest, UndrawableCharactersAreHollowBoxes) {
  const int em = 11;
  // In order: a lone high surrogate, a lone low surrogate, a private-use character, an unassigned
  // code point and a control character.
  for (std::u16string_view text : {u"\xD800", u"\xDFFF", u"\xE000", u"\x0378", u"\x0007"}) {
    t.Clear();
    Draw(text, all, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const Ink ink = InkOn(t.surface);
    ASSERT_TRUE(ink.Any());
    const LONG w = ink.box.right - ink.box.left;
    // For an em of 11 this is 4.6 give or take 1.5, so widths of 4, 5 and 6 pass.
    EXPECT_NEAR(w, 0.6 * em - 2, 1.5);
    EXPECT_GE(ink.box.bottom - ink.box.top, 4);
    const int midX = static_cast<int>(ink.CentreX());
    const int midY = static_cast<int>(ink.CentreY());
    EXPECT_EQ(t.surface.at(midX, midY), kWhite) << "hollow";
    EXPECT_NE(t.surface.at(ink.box.left, midY), kWhite) << "with a left edge";
  }
}

TEST_F(DrawTextTest, LinesStackAtTheFontHeight) {
  const TEXTMETRIC tm = MetricsOf(t.dc);
  for (std::u16string_view text : {u"A\nA", u"A\r\nA"}) {
    t.Clear();
    EXPECT_EQ(Draw(text, all, DT_LEFT), 2 * tm.tmHeight);
    // The second line is the first one moved down by one line height, pixel for pixel.
    const Ink first = InkOn(t.surface, kWhite, RECT{0, 0, kWidth, tm.tmHeight});
    // Without ink in the first line, the loop below would pass by comparing blank rows with blank
    // rows.
    ASSERT_TRUE(first.Any());
    for (int y = 0; y < tm.tmHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        ASSERT_EQ(t.surface.at(x, y + tm.tmHeight), t.surface.at(x, y)) << x << "," << y;
      }
    }
  }
}

TEST_F(DrawTextTest, EachLineIsAlignedOnItsOwn) {
  const TEXTMETRIC tm = MetricsOf(t.dc);
  Draw(u"|\n|||||", all, DT_CENTER);
  const Ink first = InkOn(t.surface, kWhite, RECT{0, 0, kWidth, tm.tmHeight});
  const Ink second = InkOn(t.surface, kWhite, RECT{0, tm.tmHeight, kWidth, 2 * tm.tmHeight});
  // If the lines were centred as one block, the single bar would sit at the left end of the five
  // instead of in the middle.
  EXPECT_NEAR(first.CentreX(), kWidth / 2.0, 1.0);
  EXPECT_NEAR(second.CentreX(), kWidth / 2.0, 1.0);
  EXPECT_GT(second.box.right - second.box.left, 3 * (first.box.right - first.box.left));
}

TEST_F(DrawTextTest, CalcRectMeasuresAndDrawsNothing) {
  const TEXTMETRIC tm = MetricsOf(t.dc);
  const LONG morse = ExtentOf(t.dc, u"Morse").cx;
  const LONG sign = ExtentOf(t.dc, u"Sign").cx;

  // Starting away from the origin shows that left and top are kept, even with DT_CENTER, while
  // right and bottom are replaced. Text 30 wide and 13 high would give {5, 7, 35, 20}.
  RECT r{5, 7, 6, 8};
  EXPECT_EQ(DrawText(t.dc, u"Morse", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_CENTER), tm.tmHeight);
  EXPECT_EQ(r, (RECT{5, 7, 5 + morse, 7 + tm.tmHeight}));

  r = RECT{0, 0, 1, 1};
  // The trailing line break adds no third line, and the width is that of the widest line.
  EXPECT_EQ(DrawText(t.dc, u"Sign\nMorse\n", -1, &r, DT_CALCRECT), 2 * tm.tmHeight);
  EXPECT_EQ(r, (RECT{0, 0, std::max(morse, sign), 2 * tm.tmHeight}));

  // The given length, not the null, ends the text.
  r = RECT{0, 0, 1, 1};
  DrawText(t.dc, u"Signal", 4, &r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(r.right, sign);

  r = RECT{3, 3, 50, 50};
  // Empty text has no lines: the result is 0 and the rectangle collapses onto its top-left corner.
  EXPECT_EQ(DrawText(t.dc, u"", -1, &r, DT_CALCRECT), 0);
  EXPECT_EQ(r, (RECT{3, 3, 3, 3}));
  EXPECT_FALSE(InkOn(t.surface).Any());
}

TEST_F(DrawTextTest, WordBreakWrapsToTheRectangle) {
  const TEXTMETRIC tm = MetricsOf(t.dc);
  const LONG sign = ExtentOf(t.dc, u"Sign").cx;
  const LONG morse = ExtentOf(t.dc, u"Morse").cx;
  const LONG both = ExtentOf(t.dc, u"Sign Morse").cx;
  // One pixel too narrow for both words, so the text wraps. The expected width is the wider word
  // alone: the space at the break is not counted. At exactly `both`, further down, it stays on one
  // line.
  RECT r{0, 0, both - 1, 1};
  EXPECT_EQ(DrawText(t.dc, u"Sign Morse", -1, &r, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
  EXPECT_EQ(r.right, std::max(sign, morse));
  r = RECT{0, 0, both, 1};
  EXPECT_EQ(DrawText(t.dc, u"Sign Morse", -1, &r, DT_CALCRECT | DT_WORDBREAK), tm.tmHeight);

  // Drawn, the second word starts the second line at the left edge.
  RECT rect{0, 0, both - 1, kHeight};
  DrawText(t.dc, u"Sign Morse", -1, &rect, DT_WORDBREAK);
  const Ink second = InkOn(t.surface, kWhite, RECT{0, tm.tmHeight, kWidth, 2 * tm.tmHeight});
  ASSERT_TRUE(second.Any());
  // The small allowance is for the letter's side bearing; a space carried over to the second line
  // would push the ink further right.
  EXPECT_LE(second.box.left, 2);
  EXPECT_LE(second.box.right, morse + 1);
}

TEST_F(DrawTextTest, PrefixesAreUnderlinedUnlessNoPrefix) {
  RECT r{0, 0, 1, 1};
  DrawText(t.dc, u"&Sign", -1, &r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(r.right, ExtentOf(t.dc, u"Sign").cx);
  r = RECT{0, 0, 1, 1};
  DrawText(t.dc, u"&Sign", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(r.right, ExtentOf(t.dc, u"&Sign").cx);

  const TEXTMETRIC tm = MetricsOf(t.dc);
  const LONG s = ExtentOf(t.dc, u"S").cx;
  // Full-strength pixels below the baseline under the S: a line there, none without one.
  const auto blackBelowS = [&] {
    int count = 0;
    for (int y = tm.tmAscent; y < tm.tmHeight; ++y) {
      // Stopping at the width of the S keeps the descender of the g out of the count.
      for (int x = 0; x < s; ++x) count += t.surface.at(x, y) == 0 ? 1 : 0;
    }
    return count;
  };
  Draw(u"&Sign", all, DT_SINGLELINE);
  const Ink prefixed = InkOn(t.surface);
  // A line under the whole S gives at least one full row of `s` black pixels.
  EXPECT_GE(blackBelowS(), s);
  t.Clear();
  Draw(u"Sign", all, DT_SINGLELINE);
  const Ink plain = InkOn(t.surface);
  EXPECT_LT(blackBelowS(), s / 2);
  EXPECT_EQ(prefixed.box.right, plain.box.right) << "the line is under the S only";
}

TEST(DrawTextArguments, BadOnesDrawNothing) {
  TextSurface t(16, 16, LogFont(u"Tahoma", -11));
  RECT r{0, 0, 16, 16};
  EXPECT_EQ(DrawText(t.dc, u"x", -1, nullptr, 0), 0);
  EXPECT_EQ(DrawText(nullptr, u"x", -1, &r, 0), 0);
  // A length of -1 means the text is scanned for its null, so null text has to be refused before
  // it is measured.
  EXPECT_EQ(DrawText(t.dc, nullptr, -1, &r, 0), 0);
  EXPECT_FALSE(InkOn(t.surface).Any());
}

}  // namespace
