// The translation helpers without a catalog: placeholders filled, and lines said as they are.
#include <gtest/gtest.h>

#include "win/Translate.h"

namespace {

using platform::Filled;

TEST(Filled, PutsEachValueWhereItsNameStandsAndNothingElse) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"{program}: unknown option '{option}'", "norvale: unknown option '--x'"},
      {"Try '{program} --help'; {program} again", "Try 'norvale --help'; norvale again"},
      {"{unknown} and {program", "{unknown} and {program"},  // not a known name, or unclosed
      {"{}{option}{", "{}--x{"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Filled(c.text, {{"program", "norvale"}, {"option", "--x"}}), c.expected) << c.text;
  }
}

TEST(Filled, AValueIsNeverFilledIn) {
  // An argument the user typed that looks like a placeholder stays as typed.
  EXPECT_EQ(Filled("'{option}' from {program}", {{"option", "{program}"}, {"program", "norvale"}}),
            "'{program}' from norvale");
}

TEST(TranslatedLine, WithoutACatalogALineIsSaidAsItIs) {
  EXPECT_EQ(platform::TranslatedLine("cannot open a display: DISPLAY is not set"),
            "cannot open a display: DISPLAY is not set");
  EXPECT_EQ(platform::Tr("Usage"), std::string("Usage"));
}

}  // namespace
