// COMPOUND_TEXT to UTF-8: the default halves, UTF-8 segments, designations, and bytes a server
// should not send.
#include "backend/x11/CompoundText.h"

#include <gtest/gtest.h>

namespace platform::x11 {
namespace {

TEST(CompoundTextTest, DecodesWhatServersCommitAndDropsTheRest) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  using namespace std::string_view_literals;
  const Case cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"caf\xe9 \xe0", "caf\xc3\xa9 \xc3\xa0"},            // Latin-1 right half
      {"\x1b%G\xe6\x97\xa5\x1b%@!", "\xe6\x97\xa5!"},      // a UTF-8 segment
      {"a\x1b%G\xe2\x98\xba", "a\xe2\x98\xba"},            // ... left open at the end
      {"\x1b$(B\x46\x7c\x1b(Bok", "ok"},                   // JIS into GL: dropped
      {"\x1b-F\xe1\x1b-A\xe1", "\xc3\xa1"},                // Greek into GR, then Latin-1
      {"tab\tnew\nnul\0bell\x07"sv, "tab\tnew\nnulbell"},  // controls dropped
      {"\x9b"
       "1]rtl\x9b]",
       "rtl"},               // direction marks skipped
      {"cut\x1b", "cut"},    // an escape at the very end
      {"cut\x1b$(", "cut"},  // a designation cut short
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CompoundTextToUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace platform::x11
