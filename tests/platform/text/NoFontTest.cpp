// With fontconfig knowing no font at all, the program is told once, and only when text needs a
// font the program does not carry: built-in text says nothing, the first character outside the
// table (or any text when built without the table) does. Its own process, with an empty font
// configuration set before fontconfig starts.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "TextTestSupport.h"
#include "text/BakedFace.h"

namespace {

using norvale::test::LogFont;
using norvale::test::TextSurface;

std::atomic<int> g_said{0};
void Count() {
  ++g_said;
}

class NoFont : public ::testing::Test {
protected:
  void SetUp() override {
    char folder[] = "/tmp/norvale-nofont-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    m_folder = folder;
    std::ofstream(m_folder + "/fonts.conf")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
        << "<fontconfig><cachedir>" << m_folder << "/cache</cachedir></fontconfig>\n";
    ::setenv("FONTCONFIG_FILE", (m_folder + "/fonts.conf").c_str(), 1);
    platform::text::SetNoFontHandler(&Count);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  std::string m_folder;
};

TEST_F(NoFont, IsSaidOnceWhenTextFirstNeedsAnInstalledFont) {
  if (!platform::text::BakedFaces().empty()) {
    // Text the table covers needs no installed font, so nothing is wrong yet.
    const platform::text::BakedFace& face = platform::text::BakedFaces().front();
    LOGFONT lf = LogFont(u"", face.lfHeight, face.bold ? FW_BOLD : FW_NORMAL);
    std::u16string family(face.family, face.family + std::char_traits<char>::length(face.family));
    family.copy(lf.lfFaceName, LF_FACESIZE - 1);
    TextSurface s(80, 20, lf);
    TextOut(s.dc, 0, 0, u"Sierra", 6);
    EXPECT_EQ(g_said, 0);
  }
  for (const char16_t* text : {u"\u20AC", u"\u0416", u"abc"}) {
    TextSurface s(40, 20, LogFont(u"Tahoma", -11));
    TextOut(s.dc, 0, 0, text, 1);
    TextSurface other(40, 20, LogFont(u"Courier New", -13));
    TextOut(other.dc, 0, 0, text, 1);
  }
  EXPECT_EQ(g_said, 1);
}

}  // namespace
