// GetTextMetrics and the extent functions on a DC: the system font's size, extents that add
// up, and surrogate pairs counted once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextTestSupport.h"

using namespace norvale::test;

namespace {

// Checks the numbers the text measuring calls return, on 8 by 8 surfaces where nothing is drawn. A
// TextSurface selects a font into its DC, and the tests then compare metrics and extents with each
// other, so that hardly any expectation depends on exact glyph widths. A negative font height asks
// for an em of that many pixels, so the internal leading is the cell height less the em. Refused
// arguments are tested by calling the API directly, since ExtentOf and MetricsOf discard its
// result.
TEST(TextMetrics, SystemFontIsAnElevenPixelSansFace) {
  for (std::u16string_view face : {u"System", u"Tahoma"}) {
    TextSurface t(8, 8, LogFont(face, -11));
    const TEXTMETRIC tm = MetricsOf(t.dc);
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_LE(tm.tmHeight, 14);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    // A cell 13 pixels high for the 11 pixel em leaves 2 of leading.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 11);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmAveCharWidth, ExtentOf(t.dc, u"x").cx);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    // The high four bits hold the family and the low ones the pitch flags, so the mask drops the
    // pitch before comparing.
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, 0x20) << "a Swiss (sans-serif) family";
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
  }
}

TEST(TextMetrics, ADcWithoutAFontUsesTheSystemFont) {
  platform::gdi::Surface surface(8, 8);
  // No font is ever selected here, so the DC measures with the one it starts with.
  HDC dc = platform::gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, 8, 8});
  TextSurface system(8, 8, LogFont(u"System", -11));
  const TEXTMETRIC plain = MetricsOf(dc);
  const TEXTMETRIC tm = MetricsOf(system.dc);
  EXPECT_EQ(plain.tmHeight, tm.tmHeight);
  EXPECT_EQ(plain.tmAveCharWidth, tm.tmAveCharWidth);
  EXPECT_EQ(ExtentOf(dc, u"Norvale").cx, ExtentOf(system.dc, u"Norvale").cx);
  DeleteDC(dc);
}

TEST(TextMetrics, FollowTheSelectedFont) {
  TextSurface t(8, 8, LogFont(u"Garamond", -16, FW_BOLD));
  const TEXTMETRIC tm = MetricsOf(t.dc);
  EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 16);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, 0x10) << "a Roman (serif) family";
  EXPECT_GT(ExtentOf(t.dc, u"x").cy, 16);
}

TEST(TextMetrics, BadArgumentsFail) {
  TextSurface t(8, 8, LogFont(u"Tahoma", -11));
  TEXTMETRIC tm{};
  SIZE size{};
  EXPECT_FALSE(GetTextMetrics(nullptr, &tm));
  EXPECT_FALSE(GetTextMetrics(t.dc, nullptr));
  EXPECT_FALSE(GetTextExtentPoint32(nullptr, u"a", 1, &size));
  EXPECT_FALSE(GetTextExtentPoint32(t.dc, u"a", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32(t.dc, nullptr, 3, &size));
  // The surface outlives this DC, so the failure below comes from the deleted handle alone.
  HDC stale = platform::gdi::CreateSurfaceDC(&t.surface, {0, 0}, {0, 0, 8, 8});
  DeleteDC(stale);
  EXPECT_FALSE(GetTextMetrics(stale, &tm));
}

TEST(TextExtent, IsTheSumOfTheParts) {
  TextSurface t(8, 8, LogFont(u"Tahoma", -11));
  const TEXTMETRIC tm = MetricsOf(t.dc);
  // The seams matter: "AV" before "AV" puts V next to A, where kerning would make the whole
  // narrower than its parts.
  const std::u16string_view pairs[][2] = {
      {u"Sierra", u" (SEE-AIR-RAH)"}, {u"W", u"i"}, {u"AV", u"AV"}, {u"Te", u"st"}, {u"", u"x"}};
  for (const auto& p : pairs) {
    const std::u16string whole = std::u16string(p[0]) + std::u16string(p[1]);
    const SIZE size = ExtentOf(t.dc, whole);
    EXPECT_EQ(size.cx, ExtentOf(t.dc, p[0]).cx + ExtentOf(t.dc, p[1]).cx)
        << std::string(whole.begin(), whole.end());
    EXPECT_EQ(size.cy, tm.tmHeight);
  }
  EXPECT_EQ(ExtentOf(t.dc, u"").cx, 0);
  // Empty text has no width but still has the height of a line.
  EXPECT_EQ(ExtentOf(t.dc, u"").cy, tm.tmHeight);
  EXPECT_GT(ExtentOf(t.dc, u"WWW").cx, ExtentOf(t.dc, u"iii").cx);
}

TEST(TextExtent, PartialExtentsCountASurrogatePairOnce) {
  TextSurface t(8, 8, LogFont(u"Tahoma", -11));
  const std::u16string text = u"a\U0001D11Eb";  // a, a character of two units, b
  ASSERT_EQ(text.size(), 4u);
  // The -1 shows up in the comparison if an entry is never written.
  std::vector<int> extents(text.size(), -1);
  int fit = -1;
  SIZE size{};
  ASSERT_TRUE(GetTextExtentExPoint(t.dc, text.data(), 4, 1000, &fit, extents.data(), &size));
  const int a = ExtentOf(t.dc, u"a").cx;
  const int symbol = ExtentOf(t.dc, u"\U0001D11E").cx;
  const int b = ExtentOf(t.dc, u"b").cx;
  EXPECT_GT(symbol, 0);
  // There is one running total per code unit. With widths of 6, 12 and 6 the array would be 6, 18,
  // 18, 24.
  EXPECT_EQ(extents, (std::vector<int>{a, a + symbol, a + symbol, a + symbol + b}));
  EXPECT_EQ(size.cx, a + symbol + b);
  EXPECT_EQ(fit, 4);

  // What fits: the pair's second unit adds nothing, so it fits with the first.
  GetTextExtentExPoint(t.dc, text.data(), 4, a + symbol, &fit, nullptr, &size);
  EXPECT_EQ(fit, 3);
  GetTextExtentExPoint(t.dc, text.data(), 4, a + symbol - 1, &fit, nullptr, &size);
  // One pixel too few loses both units of the pair, so the count falls from 3 to 1 and never
  // splits it at 2.
  EXPECT_EQ(fit, 1);
  GetTextExtentExPoint(t.dc, text.data(), 4, 0, &fit, nullptr, &size);
  EXPECT_EQ(fit, 0);
}

TEST(TextExtent, WhatCannotBeDrawnIsAsWideAsTheBox) {
  TextSurface t(8, 8, LogFont(u"Tahoma", -20));
  const int box = ExtentOf(t.dc, u"\xD800").cx;
  EXPECT_NEAR(box, 12, 1) << "about 0.6 em";
  // A lone surrogate of either kind, control characters, private use, unassigned.
  for (std::u16string_view s : {u"\xDC00", u"\x01", u"\x7F", u"\xE000", u"\x0378"}) {
    EXPECT_EQ(ExtentOf(t.dc, s).cx, box);
  }
  // A low surrogate before a high one is no pair: two boxes.
  EXPECT_EQ(ExtentOf(t.dc, u"\xDC00\xD800").cx, 2 * box);
}

}  // namespace
