// Text in the built-in fonts needs no font library: measuring and drawing it, with prefixes,
// tabs, line breaks and control characters, leaves fontconfig and FreeType untouched; the first
// character outside the table starts them. Its own process, so nothing else has started them.
#include <gtest/gtest.h>

#include <string>

#include "TextTestSupport.h"
#include "text/BakedFace.h"
#include "text/FontCatalog.h"

namespace {

using namespace platform::text;
using harness::LogFont;
using texttest::TextSurface;

TEST(BuiltInFontStart, TheFontLibrariesStartWithTheFirstCharacterOutsideTheTable) {
  if (BakedFaces().empty()) GTEST_SKIP() << "built without built-in fonts";
  ASSERT_FALSE(FontLibrariesStarted());
  std::u16string all;
  for (int i = 0; i < kBakedGlyphCount; ++i) all += static_cast<char16_t>(BakedCodePoint(i));
  const std::u16string lines = u"&File\tone\r\ntwo words wrapped\nthree\x01\x7F\x9F";
  for (const BakedFace& face : BakedFaces()) {
    LOGFONT lf = LogFont(u"", face.lfHeight, face.bold ? FW_BOLD : FW_NORMAL);
    std::u16string family(face.family, face.family + std::char_traits<char>::length(face.family));
    family.copy(lf.lfFaceName, LF_FACESIZE - 1);
    lf.lfUnderline = 1;
    TextSurface s(300, 120, lf);
    TextOut(s.dc, 0, 0, all.data(), static_cast<int>(all.size()));
    RECT box{0, 20, 80, 120};
    DrawText(s.dc, lines.data(), -1, &box, DT_WORDBREAK | DT_EXPANDTABS);
    RECT calc{0, 0, 60, 0};
    DrawText(s.dc, lines.data(), -1, &calc, DT_CALCRECT | DT_WORDBREAK);
    int fit = 0;
    int extents[4] = {};
    SIZE size{};
    GetTextExtentExPoint(s.dc, u"abcd", 4, 15, &fit, extents, &size);
    EXPECT_GT(texttest::MetricsOf(s.dc).tmHeight, 0);
    EXPECT_TRUE(texttest::InkOn(s.surface).Any());
    EXPECT_TRUE(DescribeFace(lf).file[0] != '\0');
  }
  EXPECT_FALSE(FontLibrariesStarted()) << "built-in text started fontconfig or FreeType";

  TextSurface s(40, 20, LogFont(u"Tahoma", -11));
  TextOut(s.dc, 0, 0, u"\u20AC", 1);
  EXPECT_TRUE(FontLibrariesStarted());
  EXPECT_TRUE(texttest::InkOn(s.surface).Any());
}

}  // namespace
