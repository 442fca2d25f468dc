// Why the font libraries could not be loaded, named for the line that tells the user: a library
// that is missing, or one that lacks a function the room uses.
#include "text/FontLibraries.h"

#include <gtest/gtest.h>

namespace norvale::test {

using namespace platform;
using namespace platform::text;

namespace {

TEST(FontLibraries, AFailedLoadNamesTheLibraryAndWhy) {
  struct Case {
    const char* freetype;
    const char* fontconfig;
    std::string failureStart;
  };
  const Case cases[] = {
      {"libnorvale-absent-freetype.so.6", "libnorvale-absent-fontconfig.so.1",
       "the font library libnorvale-absent-freetype.so.6 cannot be loaded: "},
      {"libc.so.6", "libnorvale-absent-fontconfig.so.1",
       "the font library libnorvale-absent-fontconfig.so.1 cannot be loaded: "},
      // Present, but not what it was taken for.
      {"libc.so.6", "libc.so.6", "the font library libc.so.6 lacks FT_Init_FreeType"},
  };
  for (const Case& c : cases) {
    std::string failure;
    EXPECT_FALSE(LoadFontLibrariesNamed(c.freetype, c.fontconfig, &failure).has_value());
    EXPECT_EQ(failure.substr(0, c.failureStart.size()), c.failureStart);
  }
  // The build's own libraries load, and then there is nothing to say.
  if (LoadFontLibraries() != nullptr) {
    EXPECT_EQ(FontLibrariesFailure(), "");
  }
}

}  // namespace
}  // namespace norvale::test
