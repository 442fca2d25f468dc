// Text in the built-in fonts needs no font library: measuring and drawing it, with prefixes,
// tabs, line breaks and control characters, leaves fontconfig and FreeType unloaded; the first
// character outside the table loads and starts them. Its own process, which links neither
// library, so nothing else has loaded them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TextTestSupport.h"
#include "text/BakedFace.h"
#include "text/FontCatalog.h"

using namespace norvale::test;

namespace {

using namespace platform::text;

// Whether a library whose file name holds `name` is mapped into this process.
bool Mapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(name) != std::string::npos) return true;
  }
  return false;
}

TEST(BuiltInFontStart, TheFontLibrariesLoadWithTheFirstCharacterOutsideTheTable) {
  if (BakedFaces().empty()) GTEST_SKIP() << "built without built-in fonts";
  ASSERT_FALSE(FontLibrariesStarted());
  ASSERT_FALSE(Mapped("libfreetype"));
  ASSERT_FALSE(Mapped("libfontconfig"));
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
    EXPECT_GT(MetricsOf(s.dc).tmHeight, 0);
    EXPECT_TRUE(InkOn(s.surface).Any());
    EXPECT_TRUE(DescribeFace(lf).file[0] != '\0');
  }
  EXPECT_FALSE(FontLibrariesStarted()) << "built-in text started fontconfig or FreeType";
  EXPECT_FALSE(Mapped("libfreetype"));
  EXPECT_FALSE(Mapped("libfontconfig"));

  TextSurface s(40, 20, LogFont(u"Tahoma", -11));
  TextOut(s.dc, 0, 0, u"\u20AC", 1);
  EXPECT_TRUE(FontLibrariesStarted());
  EXPECT_TRUE(Mapped("libfreetype"));
  EXPECT_TRUE(Mapped("libfontconfig"));
  EXPECT_TRUE(InkOn(s.surface).Any());
}

}  // namespace
