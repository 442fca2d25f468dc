// TextOut and ExtTextOut: where the cell goes, the opaque cell and rectangle, clipping to the
// rectangle, explicit advances, and the font's underline.
#include <gtest/gtest.h>

#include "TextTestSupport.h"

using namespace norvale::test;

namespace {

constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kBlue = 0x0000FF;

TEST(TextOut, PutsTheCellsTopLeftAtThePoint) {
  TextSurface t(64, 32, LogFont(u"Tahoma", -11), kGrey);
  SetBkColor(t.dc, RGB(0, 0, 255));
  SetBkMode(t.dc, OPAQUE);
  ASSERT_TRUE(TextOut(t.dc, 7, 5, u"List", 4));
  const SIZE cell = ExtentOf(t.dc, u"List");
  const RECT cellRect{7, 5, 7 + cell.cx, 5 + cell.cy};
  EXPECT_TRUE(Covered(t.surface, cellRect, kGrey)) << "the whole cell is filled";
  EXPECT_TRUE(Within(InkOn(t.surface, kGrey).box, cellRect, 1));
  EXPECT_EQ(t.surface.at(7, 5), kBlue);
  // Drawn in TRANSPARENT mode the ink is inside that cell, and less of it.
  TextSurface u(64, 32, LogFont(u"Tahoma", -11), kGrey);
  SetBkMode(u.dc, TRANSPARENT);
  TextOut(u.dc, 7, 5, u"List", 4);
  const Ink ink = InkOn(u.surface, kGrey);
  ASSERT_TRUE(ink.Any());
  EXPECT_TRUE(Within(ink.box, cellRect, 1));
  EXPECT_LT(ink.pixels, cell.cx * cell.cy / 2);
}

TEST(TextOut, FollowsTheDcOrigin) {
  TextSurface at0(64, 32, LogFont(u"Tahoma", -11));
  TextSurface shifted(64, 32, LogFont(u"Tahoma", -11), kWhite, POINT{9, 4});
  TextOut(at0.dc, 0, 0, u"Ok", 2);
  TextOut(shifted.dc, 0, 0, u"Ok", 2);
  const RECT a = InkOn(at0.surface).box;
  EXPECT_EQ(InkOn(shifted.surface).box, (RECT{a.left + 9, a.top + 4, a.right + 9, a.bottom + 4}));
}

TEST(TextOut, ACharacterOfTwoUnitsAdvancesThePenOnce) {
  // Drawn in one go or piece by piece at the measured positions, the pixels are the same.
  const std::u16string_view face = u"\U0001F600";
  TextSurface whole(64, 16, LogFont(u"Tahoma", -11));
  TextSurface pieces(64, 16, LogFont(u"Tahoma", -11));
  for (HDC dc : {whole.dc, pieces.dc}) SetBkMode(dc, TRANSPARENT);
  TextOut(whole.dc, 1, 0, u"a\U0001F600||", 5);
  const LONG a = ExtentOf(pieces.dc, u"a").cx;
  const LONG pair = ExtentOf(pieces.dc, face).cx;
  TextOut(pieces.dc, 1, 0, u"a", 1);
  TextOut(pieces.dc, 1 + a, 0, face.data(), 2);
  TextOut(pieces.dc, 1 + a + pair, 0, u"||", 2);
  EXPECT_TRUE(InkOn(whole.surface).Any());
  EXPECT_EQ(whole.surface.pixels, pieces.surface.pixels);
}

TEST(TextOut, RefusesBadArguments) {
  TextSurface t(16, 16, LogFont(u"Tahoma", -11));
  EXPECT_FALSE(TextOut(nullptr, 0, 0, u"x", 1));
  EXPECT_FALSE(TextOut(t.dc, 0, 0, u"x", -1));
  EXPECT_FALSE(TextOut(t.dc, 0, 0, nullptr, 1));
  EXPECT_TRUE(TextOut(t.dc, 0, 0, u"", 0));
  EXPECT_FALSE(InkOn(t.surface).Any());
}

TEST(ExtTextOut, OpaqueFillsTheRectangleEvenWithoutText) {
  TextSurface t(32, 16, LogFont(u"Tahoma", -11), kGrey);
  SetBkColor(t.dc, RGB(0, 0, 255));
  SetBkMode(t.dc, TRANSPARENT);  // ETO_OPAQUE does not depend on the mode
  const RECT r{3, 2, 20, 9};
  ASSERT_TRUE(ExtTextOut(t.dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
  EXPECT_EQ(InkOn(t.surface, kGrey).box, r);
  EXPECT_EQ(t.surface.at(3, 2), kBlue);
  EXPECT_EQ(t.surface.at(19, 8), kBlue);
}

TEST(ExtTextOut, ClippedKeepsTheTextInsideTheRectangle) {
  TextSurface t(64, 32, LogFont(u"Tahoma", -11));
  SetBkMode(t.dc, TRANSPARENT);
  const RECT r{5, 3, 20, 12};
  ExtTextOut(t.dc, 0, 0, ETO_CLIPPED, &r, u"WWWWWW", 6, nullptr);
  const Ink ink = InkOn(t.surface);
  ASSERT_TRUE(ink.Any());
  EXPECT_GE(ink.box.left, r.left);
  EXPECT_GE(ink.box.top, r.top);
  EXPECT_LE(ink.box.right, r.right);
  EXPECT_LE(ink.box.bottom, r.bottom);
  // Without the flag the rectangle does not clip.
  t.Clear();
  ExtTextOut(t.dc, 0, 0, 0, &r, u"WWWWWW", 6, nullptr);
  EXPECT_GT(InkOn(t.surface).box.right, r.right);
}

TEST(ExtTextOut, ExplicitAdvancesPlaceEachCharacter) {
  TextSurface t(64, 16, LogFont(u"Tahoma", -11));
  SetBkMode(t.dc, TRANSPARENT);
  const int dx[] = {15, 15, 15};
  ExtTextOut(t.dc, 2, 0, 0, nullptr, u"|||", 3, dx);
  // Three bars, each one 15 px right of the one before.
  TextSurface one(64, 16, LogFont(u"Tahoma", -11));
  SetBkMode(one.dc, TRANSPARENT);
  TextOut(one.dc, 2, 0, u"|", 1);
  const RECT bar = InkOn(one.surface).box;
  for (int i = 0; i < 3; ++i) {
    const RECT expected{bar.left + 15 * i, bar.top, bar.right + 15 * i, bar.bottom};
    EXPECT_EQ(InkOn(t.surface, kWhite, RECT{expected.left - 2, 0, expected.right + 2, 16}).box,
              expected);
  }
}

TEST(TextOut, UnderlinedFontDrawsALineUnderTheWholeRun) {
  LOGFONT lf = LogFont(u"Tahoma", -11);
  lf.lfUnderline = 1;
  TextSurface t(64, 16, lf);
  SetBkMode(t.dc, TRANSPARENT);
  TextOut(t.dc, 0, 0, u"ooo", 3);
  const TEXTMETRIC tm = MetricsOf(t.dc);
  const LONG width = ExtentOf(t.dc, u"ooo").cx;
  // Some row below the baseline is solid text colour across the whole run.
  bool solidRow = false;
  for (int y = tm.tmAscent; y < tm.tmHeight && !solidRow; ++y) {
    int black = 0;
    for (int x = 0; x < width; ++x) black += t.surface.at(x, y) == 0 ? 1 : 0;
    solidRow = black == width;
  }
  EXPECT_TRUE(solidRow);
  EXPECT_EQ(tm.tmUnderlined, 1);
}

}  // namespace
