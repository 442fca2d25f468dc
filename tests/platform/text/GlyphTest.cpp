// Glyphs of realised fonts: smoothed rendering, bold and italic, stand-in faces for missing
// characters, and the box for what nothing can draw.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cmath>

#include "TextTestSupport.h"
#include "text/FontMapper.h"
#include "text/Utf16.h"

namespace norvale::test {

using namespace platform;
using namespace platform::text;

namespace {

RealizedFont& Tahoma(LONG height = -11, LONG weight = FW_NORMAL, bool italic = false) {
  return FontMapper::Instance().FontFor(LogFont(u"Tahoma", height, weight, italic));
}

long InkOf(const Glyph& glyph) {
  long sum = 0;
  for (std::uint8_t c : glyph.coverage) sum += c;
  return sum;
}

// The mean column of the ink in a row band of the glyph, or NaN when the band has none.
double InkCentreColumn(const Glyph& glyph, int fromRow, int toRow) {
  double weighted = 0;
  double total = 0;
  for (int y = fromRow; y < toRow; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      weighted += x * glyph.at(x, y);
      total += glyph.at(x, y);
    }
  }
  return total > 0 ? weighted / total : std::nan("");
}

TEST(Glyphs, AreGreySmoothedAndSitOnTheBaseline) {
  RealizedFont& font = Tahoma(-20);
  const Glyph& o = font.GlyphFor(u'O');
  ASSERT_GT(o.width, 0);
  int partial = 0;
  for (std::uint8_t c : o.coverage) partial += (c > 0 && c < 255) ? 1 : 0;
  EXPECT_GT(partial, 4) << "edges should be smoothed";
  EXPECT_GT(o.advance, o.width / 2);
  // A capital stands on the baseline and reaches up most of the ascent.
  EXPECT_NEAR(o.top - o.height, 0, 1);
  EXPECT_GT(o.top, font.Metrics().ascent / 2);
  EXPECT_LE(o.top, font.Metrics().ascent + 1);
  // The same glyph twice is the same cached glyph.
  EXPECT_EQ(&o, &font.GlyphFor(u'O'));
}

TEST(Glyphs, BoldHasMoreInkAndItalicLeansRight) {
  const Glyph& regular = Tahoma(-20).GlyphFor(u'l');
  const Glyph& bold = Tahoma(-20, FW_BOLD).GlyphFor(u'l');
  EXPECT_GT(InkOf(bold), InkOf(regular) * 5 / 4);

  const Glyph& italic = Tahoma(-20, FW_NORMAL, true).GlyphFor(u'l');
  ASSERT_GT(italic.height, 6);
  const int third = italic.height / 3;
  const double top = InkCentreColumn(italic, 0, third);
  const double bottom = InkCentreColumn(italic, italic.height - third, italic.height);
  EXPECT_GT(top, bottom + 1.0);
}

TEST(Glyphs, WhatNothingCanDrawIsAHollowBox) {
  RealizedFont& font = Tahoma(-20);
  const int em = font.Metrics().emPixels;
  // A lone surrogate, control characters, private use, an unassigned code point, a
  // non-character.
  for (char32_t cp :
       {0xD800u, 0xDC00u, 0x01u, 0x09u, 0x7Fu, 0x85u, 0xE000u, 0x0378u, 0xFFFFu, 0x10FFFDu}) {
    const Glyph& glyph = font.GlyphFor(cp);
    ASSERT_TRUE(font.IsBox(glyph)) << std::hex << static_cast<unsigned>(cp);
  }
  const Glyph& box = font.GlyphFor(0xE000);
  EXPECT_NEAR(box.advance, 0.6 * em, 1.0);
  ASSERT_GE(box.width, 3);
  ASSERT_GE(box.height, 3);
  EXPECT_EQ(box.at(0, 0), 255);
  EXPECT_EQ(box.at(box.width - 1, box.height - 1), 255);
  EXPECT_EQ(box.at(box.width / 2, box.height / 2), 0) << "the box is hollow";
  EXPECT_EQ(box.top, box.height) << "the box stands on the baseline";
}

// Whether any installed face claims the code point.
bool SomeFaceHas(char32_t cp) {
  FontMapper::Instance();  // fontconfig is initialised by the mapper and stays so
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* charset = FcCharSetCreate();
  FcCharSetAddChar(charset, cp);
  FcPatternAddCharSet(pattern, FC_CHARSET, charset);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  const bool found = fonts != nullptr && fonts->nfont > 0;
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcCharSetDestroy(charset);
  FcPatternDestroy(pattern);
  return found;
}

TEST(Glyphs, ACharacterTheFaceLacksComesFromAnotherFace) {
  RealizedFont& font = Tahoma(-20);
  // Candidates a Latin sans face rarely has: CJK, Devanagari, Thai, Ethiopic.
  for (char32_t cp : {0x4E00u, 0x0905u, 0x0E01u, 0x1200u}) {
    if (font.OwnGlyph(cp) != nullptr || !SomeFaceHas(cp)) continue;
    const Glyph& glyph = font.GlyphFor(cp);
    EXPECT_FALSE(font.IsBox(glyph)) << std::hex << static_cast<unsigned>(cp);
    EXPECT_GT(InkOf(glyph), 0);
    return;
  }
  GTEST_SKIP() << "no installed face has a character that the system face lacks";
}

TEST(Glyphs, SurrogatePairsDecodeToOneCodePoint) {
  const std::u16string text = u"a\U0001F600\xD800z\xDC00";
  const std::vector<Character> chars = DecodeUtf16(text);
  ASSERT_EQ(chars.size(), 5u);
  EXPECT_EQ(chars[1].codePoint, 0x1F600u);
  EXPECT_EQ(chars[1].firstUnit, 1);
  EXPECT_EQ(chars[1].unitCount, 2);
  EXPECT_EQ(chars[2].codePoint, 0xD800u);  // a high surrogate before a non-surrogate
  EXPECT_EQ(chars[3].codePoint, u'z');
  EXPECT_EQ(chars[4].codePoint, 0xDC00u);  // a low surrogate alone
}

}  // namespace
}  // namespace norvale::test
