// COMPOUND_TEXT to UTF-8: the default halves, UTF-8 segments, the two-byte sets of Japanese,
// Chinese and Korean input methods in either half, sets and extended segments skipped by their
// width and length, and bytes a server should not send.
#include "backend/x11/CompoundText.h"

#include <gtest/gtest.h>

namespace norvale::test {

using namespace platform;
using namespace platform::x11;
namespace {

TEST(CompoundTextTest, DecodesWhatServersCommitAndDropsTheRest) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  using namespace std::string_view_literals;
  const Case cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"caf\xe9 \xe0", "caf\xc3\xa9 \xc3\xa0"},          // Latin-1 right half
      {"\x1b%G\xe6\x97\xa5\x1b%@!", "\xe6\x97\xa5!"},    // a UTF-8 segment
      {"a\x1b%G\xe2\x98\xba", "a\xe2\x98\xba"},          // ... left open at the end
      {"ab\x1b%Gc\x08\x08\x7f\xc2\x85\x1b%@d", "abcd"},  // its controls (C0, DEL, C1) dropped
      {"\x1b%G\xff\x1b%@", "\xef\xbf\xbd"},              // ill-formed UTF-8: U+FFFD
      // Japanese: JIS X 0208 into the right half, as EUC-JP sends it, then ASCII again.
      {"\x1b$)B\xc6\xfc\xcb\xdc"
       "abc",
       "\xe6\x97\xa5\xe6\x9c\xac"
       "abc"},
      // ... into the left half (and the older short form), ASCII designated back.
      {"\x1b$(B\x46\x7c\x4b\x5c\x1b(Bok",
       "\xe6\x97\xa5\xe6\x9c\xac"
       "ok"},
      {"\x1b$B\x46\x7c\x1b(B!", "\xe6\x97\xa5!"},
      {"\x1b$)A\xd6\xd0\xce\xc4", "\xe4\xb8\xad\xe6\x96\x87"},  // GB 2312
      {"\x1b$)C\xc7\xd1\xb1\xb9", "\xed\x95\x9c\xea\xb5\xad"},  // KS C 5601
      {"\x1b$)B\xc6", ""},                                      // half a character
      {"\x1b$)B\xa1\xa0x", "x"},  // 0xA0 is no byte of a 94-character set
      // Sets we do not decode are skipped by their width, never read as other characters.
      {"\x1b$)D\xb0\xa1x", "x"},             // JIS X 0212 (two bytes)
      {"\x1b-F\xe1\x1b-A\xe1", "\xc3\xa1"},  // Greek into GR, then Latin-1
      {"\x1b(Jab\x1b(Bc", "c"},              // JIS X 0201 into GL
      // An extended segment: name, STX and text, 11 bytes, skipped by its length.
      {"\x1b%/2\x80\x8b"
       "big5-0\x02\xa4\xa4\xa4\xe5"
       "ok",
       "ok"},
      {"\x1b%/2\x80\xff"
       "short",
       ""},  // a length beyond the text: the rest is skipped
      {"tab\tnew\nnul\0bell\x07\x85"sv, "tab\tnew\nnulbell"},  // controls dropped
      {"\x9b"
       "1]rtl\x9b]",
       "rtl"},               // direction marks skipped
      {"cut\x1b", "cut"},    // an escape at the very end
      {"cut\x1b$(", "cut"},  // a designation cut short
      {"a\x1b\x80"
       "b",
       "ab"},  // an escape that is no escape: only it goes
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CompoundTextToUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace norvale::test
