// Dialog units: the rounding of the conversion, base units from a font's measurements, and the
// font a template asks for.
#include <gtest/gtest.h>

#include <string>

#include "dialog/Dialog.h"
#include "gdi/Gdi.h"
#include "text/Text.h"

namespace {

using platform::dialog::BaseUnits;
using platform::dialog::BaseUnitsFrom;
using platform::dialog::DialogUnitsToPixels;
using platform::dialog::MulDivRound;

TEST(DialogUnits, MulDivMultipliesFirstAndRoundsToNearest) {
  struct Case {
    int a, b, c, expected;
  };
  const Case cases[] = {
      {8, 96, 72, 11},                  // 10.67: the 8-point dialog font is 11 pixels high
      {7, 6, 4, 11},                    // 10.5 rounds up
      {-7, 6, 4, -11},                  // and down alike below zero
      {7, -6, 4, -11},                  //
      {7, 6, -4, -11},                  //
      {136, 6, 4, 204},                 // the main dialog's width at 6 x 13
      {91, 13, 8, 148},                 // 147.875
      {3, 13, 8, 5},                    // 4.875: dividing first would give 3
      {0x7FFF, 0x7FFF, 1, 0x3FFF0001},  // no overflow in the product
      {5, 3, 0, 0},                     // a zero divisor yields nothing rather than a fault
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
  }
}

TEST(DialogUnits, BaseWidthIsTheAlphabetExtentOverFiftyTwoRounded) {
  EXPECT_EQ(BaseUnitsFrom(13, 312), (BaseUnits{6, 13}));
  EXPECT_EQ(BaseUnitsFrom(13, 337), (BaseUnits{6, 13}));  // 6.48
  EXPECT_EQ(BaseUnitsFrom(13, 338), (BaseUnits{7, 13}));  // 6.5
  EXPECT_EQ(BaseUnitsFrom(16, 0), (BaseUnits{0, 16}));
}

TEST(DialogUnits, ConvertsEachCoordinateOnItsOwnAxis) {
  // The main dialog's edit box at base units 6 x 13.
  EXPECT_EQ(DialogUnitsToPixels({7, 7, 121, 12}, {6, 13}), (RECT{11, 11, 182, 20}));
  EXPECT_EQ(DialogUnitsToPixels({4, 8, 0, 0}, {7, 15}), (RECT{7, 15, 0, 0}));
}

TEST(DialogUnits, TemplateFontKeepsTheFaceAndConvertsPoints) {
  const LOGFONT lf = platform::dialog::DialogFontFor(u"System", 8);
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"System");
  EXPECT_EQ(platform::dialog::DialogFontFor(u"Tahoma", 12).lfHeight, -16);

  const std::u16string longName(40, u'x');
  const LOGFONT cut = platform::dialog::DialogFontFor(longName, 8);
  EXPECT_EQ(std::u16string(cut.lfFaceName), std::u16string(LF_FACESIZE - 1, u'x'));
}

// Measured on real fonts: the units follow the font and the alphabet, not the average width.
TEST(DialogUnits, MeasuredUnitsFollowTheFont) {
  const BaseUnits system = platform::dialog::MeasureBaseUnits(nullptr);
  // The system font is about 6 x 13 on the device and on its stand-in here.
  EXPECT_GE(system.x, 5);
  EXPECT_LE(system.x, 8);
  EXPECT_GE(system.y, 11);
  EXPECT_LE(system.y, 16);

  LOGFONT big = platform::dialog::DialogFontFor(u"System", 16);
  HFONT font = CreateFontIndirect(&big);
  ASSERT_NE(font, nullptr);
  const BaseUnits large = platform::dialog::MeasureBaseUnits(font);
  EXPECT_GT(large.x, system.x);
  EXPECT_GT(large.y, system.y);

  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(hdc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SIZE extent{};
  GetTextExtentPoint32(hdc, platform::dialog::kAlphabet.data(), 52, &extent);
  SelectObject(hdc, old);
  DeleteDC(hdc);
  EXPECT_EQ(large.y, tm.tmHeight);
  EXPECT_EQ(large.x, (extent.cx + 26) / 52);
  DeleteObject(font);
}

}  // namespace
