// The font mapper with the fonts installed on this machine: which face a LOGFONT gets, its
// size and metrics, and that realised fonts are shared.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TextTestSupport.h"
#include "text/FontMapper.h"
#include "text/Text.h"

namespace norvale::test {

using namespace platform;
using namespace platform::text;

namespace {

TEST(FontMapper, GaramondIsSubstitutedByASerifFace) {
  const FaceInfo info = DescribeFace(LogFont(u"Garamond", -16));
  EXPECT_TRUE(info.serif) << info.family;
  EXPECT_TRUE(std::filesystem::exists(info.file)) << info.file;
}

TEST(FontMapper, WindowsInterfaceNamesGiveOneSansFace) {
  const FaceInfo tahoma = DescribeFace(LogFont(u"Tahoma", -11));
  EXPECT_FALSE(tahoma.serif) << tahoma.family;
  EXPECT_TRUE(std::filesystem::exists(tahoma.file)) << tahoma.file;
  for (std::u16string_view name : {u"System", u"MS Sans Serif", u"ms shell dlg", u""}) {
    const FaceInfo info = DescribeFace(LogFont(name, -11));
    EXPECT_STREQ(info.file, tahoma.file);
    EXPECT_STREQ(info.family, tahoma.family);
  }
}

TEST(FontMapper, DescriptionsStayValid) {
  const FaceInfo first = DescribeFace(LogFont(u"Garamond", -16));
  const std::string family = first.family;
  for (int height = 5; height < 40; ++height) DescribeFace(LogFont(u"Courier", -height));
  EXPECT_EQ(family, first.family);
  EXPECT_EQ(DescribeFace(LogFont(u"Garamond", -16)).family, first.family);
}

TEST(FontMapper, SystemFontMetricsAreThoseOfAnElevenPixelFace) {
  RealizedFont& font = FontMapper::Instance().FontFor(LogFont(u"System", -11));
  const FontMetrics& m = font.Metrics();
  EXPECT_EQ(m.emPixels, 11);
  EXPECT_GE(m.height, 12);
  EXPECT_LE(m.height, 14);
  EXPECT_EQ(m.height, m.ascent + m.descent);
  EXPECT_GT(m.descent, 0);
  EXPECT_GE(m.aveCharWidth, 4);
  EXPECT_LE(m.aveCharWidth, 8);
  EXPECT_GE(m.maxCharWidth, m.aveCharWidth);
}

TEST(FontMapper, HeightsAreEmCellOrDefault) {
  FontMapper& mapper = FontMapper::Instance();
  // Zero asks for the system font's size.
  EXPECT_EQ(mapper.FontFor(LogFont(u"Tahoma", 0)).Metrics().emPixels, 11);
  // Negative is the em; the cell comes out taller.
  const FontMetrics& em20 = mapper.FontFor(LogFont(u"Tahoma", -20)).Metrics();
  EXPECT_EQ(em20.emPixels, 20);
  EXPECT_GT(em20.height, 20);
  // Positive is the cell: the em is smaller and the cell is what was asked for, give or take
  // the rounding of ascent and descent.
  for (LONG cell : {13, 20, 32}) {
    const FontMetrics& m = mapper.FontFor(LogFont(u"Tahoma", cell)).Metrics();
    EXPECT_LT(m.emPixels, cell);
    EXPECT_NEAR(m.height, cell, 1) << cell;
  }
}

TEST(FontMapper, RealisedFontsAreShared) {
  FontMapper& mapper = FontMapper::Instance();
  RealizedFont& a = mapper.FontFor(LogFont(u"Tahoma", -11));
  EXPECT_EQ(&a, &mapper.FontFor(LogFont(u"System", -11)));
  EXPECT_EQ(&a, &mapper.FontFor(LogFont(u"Tahoma", 0)));
  EXPECT_NE(&a, &mapper.FontFor(LogFont(u"Tahoma", -12)));
  EXPECT_NE(&a, &mapper.FontFor(LogFont(u"Tahoma", -11, FW_BOLD)));
  EXPECT_NE(&a, &mapper.FontFor(LogFont(u"Tahoma", -11, FW_NORMAL, true)));
}

TEST(FontMapper, WeightFromSixHundredIsBold) {
  FontMapper& mapper = FontMapper::Instance();
  RealizedFont& regular = mapper.FontFor(LogFont(u"Tahoma", -11, FW_NORMAL));
  EXPECT_EQ(&regular, &mapper.FontFor(LogFont(u"Tahoma", -11, 599)));
  EXPECT_EQ(&regular, &mapper.FontFor(LogFont(u"Tahoma", -11, FW_DONTCARE)));
  EXPECT_EQ(&mapper.FontFor(LogFont(u"Tahoma", -11, 600)),
            &mapper.FontFor(LogFont(u"Tahoma", -11, FW_BOLD)));
}

}  // namespace
}  // namespace norvale::test
