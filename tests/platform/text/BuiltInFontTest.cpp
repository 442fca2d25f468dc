// The fonts built into the program against the font mapper they were made with: the same
// metrics, faces and glyphs for every built-in request, the same pixels for text mixing built-in
// characters with ones only installed faces have, and which requests are built in at all.
#include <gtest/gtest.h>

#include <string>

#include "TextTestSupport.h"
#include "text/BakedFace.h"
#include "text/FontCatalog.h"
#include "text/FontMapper.h"
#include "text/RealizedFont.h"
#include "win/Utf.h"

namespace {

using namespace platform::text;
using norvale::test::LogFont;
using norvale::test::TextSurface;

LOGFONT LogFontOf(const BakedFace& face) {
  LOGFONT lf{};
  lf.lfHeight = face.lfHeight;
  lf.lfWeight = face.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = face.italic ? 1 : 0;
  const std::u16string family = platform::Utf8ToUtf16(face.family);
  family.copy(lf.lfFaceName, LF_FACESIZE - 1);
  return lf;
}

void ExpectSameGlyph(const Glyph& built, const Glyph& rendered, char32_t cp) {
  SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(cp));
  EXPECT_EQ(built.advance, rendered.advance);
  EXPECT_EQ(built.left, rendered.left);
  EXPECT_EQ(built.top, rendered.top);
  EXPECT_EQ(built.width, rendered.width);
  EXPECT_EQ(built.height, rendered.height);
  EXPECT_EQ(built.coverage, rendered.coverage);
}

// Built into this test when the program is built with its fonts: then the table must not be
// empty, whatever the tool found.
bool BuiltWithFonts() {
#ifdef NORVALE_FONT_BAKE
  return true;
#else
  return false;
#endif
}

class BuiltInFonts : public testing::Test {
protected:
  void SetUp() override {
    if (!BuiltWithFonts()) GTEST_SKIP() << "built with -DNORVALE_FONT_BAKE=OFF";
    ASSERT_FALSE(BakedFaces().empty());
  }
  void TearDown() override { UseBuiltInFonts(true); }
};

TEST_F(BuiltInFonts, HoldExactlyWhatTheMapperAndFreeTypeGiveToday) {
  FontMapper& mapper = FontMapper::Instance();
  for (const BakedFace& face : BakedFaces()) {
    const LOGFONT lf = LogFontOf(face);
    SCOPED_TRACE(testing::Message()
                 << face.family << ' ' << face.lfHeight << (face.bold ? " bold" : ""));
    UseBuiltInFonts(true);
    ASSERT_TRUE(HasBuiltInGlyphs(lf));
    TextFont& built = FontFor(lf);
    RealizedFont& rendered = mapper.FontFor(lf);
    ASSERT_NE(static_cast<TextFont*>(&rendered), &built);
    EXPECT_EQ(built.Metrics(), rendered.Metrics());
    const FaceInfo described = DescribeFace(lf);
    const FaceInfo mapped = mapper.Describe(lf);
    EXPECT_STREQ(described.family, mapped.family);
    EXPECT_STREQ(described.file, mapped.file);
    EXPECT_EQ(described.serif, mapped.serif);
    for (int i = 0; i < kBakedGlyphCount; ++i) {
      const char32_t cp = BakedCodePoint(i);
      ASSERT_EQ(BakedIndex(cp), i);
      ExpectSameGlyph(built.GlyphFor(cp), rendered.GlyphFor(cp), cp);
    }
    // What is always a box is the same box.
    for (const char32_t cp : {U'\t', U'\n', U'\r', U'\x7F', U'\x9F', char32_t{0xD800}}) {
      ExpectSameGlyph(built.GlyphFor(cp), rendered.GlyphFor(cp), cp);
    }
  }
}

TEST_F(BuiltInFonts, AreChosenForTheRequestsTheyWereMadeForOnly) {
  struct Case {
    const char16_t* face;
    LONG height;
    LONG weight;
    bool italic;
    bool builtIn;
  };
  const Case cases[] = {
      {u"Tahoma", -11, FW_NORMAL, false, true},
      {u"System", -11, FW_NORMAL, false, true},  // the Windows interface names are one face
      {u"", -11, FW_NORMAL, false, true},
      {u"ms shell dlg", -11, FW_NORMAL, false, true},
      {u"Tahoma", -11, 599, false, true},  // still regular
      {u"Tahoma", -11, 600, false, true},  // bold from 600 up
      {u"Tahoma", -11, FW_NORMAL, true, false},
      {u"Tahoma", 11, FW_NORMAL, false, false},  // a cell height is another size
      {u"Tahoma", -13, FW_NORMAL, false, false},
      {u"Garamond", -16, FW_NORMAL, false, true},
      {u"Garamond", -16, FW_BOLD, false, false},
      {u"Courier", -11, FW_NORMAL, false, false},
  };
  for (const Case& c : cases) {
    const LOGFONT lf = LogFont(c.face, c.height, c.weight, c.italic);
    SCOPED_TRACE(testing::Message() << platform::Utf16ToUtf8(c.face) << ' ' << c.height << ' '
                                    << c.weight << (c.italic ? " italic" : ""));
    EXPECT_EQ(HasBuiltInGlyphs(lf), c.builtIn);
    const bool fromMapper =
        static_cast<TextFont*>(&FontMapper::Instance().FontFor(lf)) == &FontFor(lf);
    EXPECT_EQ(fromMapper, !c.builtIn);
  }
  UseBuiltInFonts(false);
  EXPECT_FALSE(HasBuiltInGlyphs(LogFont(u"Tahoma", -11)));
  EXPECT_EQ(static_cast<TextFont*>(&FontMapper::Instance().FontFor(LogFont(u"Tahoma", -11))),
            &FontFor(LogFont(u"Tahoma", -11)));
}

// Text with characters the table lacks draws them through the mapper, beside the built-in ones,
// exactly as the mapper alone draws the whole line.
TEST_F(BuiltInFonts, CharactersOutsideTheTableDrawAsTheMapperDrawsThem) {
  const std::u16string texts[] = {
      u"Ab\u0100c",               // Latin Extended-A
      u"5 \u20AC and \u2192 ok",  // euro sign, arrow
      u"\u03A9mega \u0436",       // Greek, Cyrillic
      u"x\U0001D11Ey",            // a musical symbol: a surrogate pair, likely a stand-in face
      u"e\u0301 \uFFFD",          // combining accent, replacement character
      u"\uE000\U0010FFFD",        // private use: no face has them, boxes
      u"tab\there \xD800 lone",   // boxes without any face
  };
  for (const LOGFONT& lf :
       {LogFont(u"Tahoma", -11), LogFont(u"Garamond", -16), LogFont(u"Tahoma", -12, FW_BOLD)}) {
    for (const std::u16string& text : texts) {
      SCOPED_TRACE(platform::Utf16ToUtf8(text));
      auto draw = [&](bool builtIn, SIZE* extent) {
        UseBuiltInFonts(builtIn);
        TextSurface s(200, 30, lf);
        SetTextColor(s.dc, RGB(0x20, 0x40, 0x90));
        TextOut(s.dc, 3, 4, text.data(), static_cast<int>(text.size()));
        *extent = norvale::test::ExtentOf(s.dc, text);
        return s.surface.pixels;
      };
      SIZE builtExtent{};
      SIZE mappedExtent{};
      const auto built = draw(true, &builtExtent);
      const auto mapped = draw(false, &mappedExtent);
      EXPECT_EQ(builtExtent.cx, mappedExtent.cx);
      EXPECT_EQ(builtExtent.cy, mappedExtent.cy);
      EXPECT_TRUE(built == mapped) << "the pixels differ";
    }
  }
}

}  // namespace
