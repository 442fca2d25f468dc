// UTF-8 <-> UTF-16 across the SDL boundary: well-formed text both ways, one U+FFFD per broken
// part coming in, U+FFFD for a lone surrogate going out.
#include "win/Utf.h"

#include <gtest/gtest.h>

namespace norvale::test {

using namespace platform;

namespace {

using namespace std::string_view_literals;

struct Case {
  std::string_view utf8;
  std::u16string_view utf16;
};

// Well-formed: both directions agree. One of each length, the edges of each length, and a
// character outside the basic plane (a surrogate pair).
const Case kWellFormed[] = {
    {"", u""},
    {"Sierra", u"Sierra"},
    {"\x7f", u"\x007f"},
    {"\xc2\x80", u"\x0080"},
    {"caf\xc3\xa9", u"caf\u00e9"},
    {"\xdf\xbf", u"\x07ff"},
    {"\xe0\xa0\x80", u"\x0800"},
    {"\xe2\x82\xac", u"\u20ac"},
    {"\xed\x9f\xbf", u"\ud7ff"},
    {"\xee\x80\x80", u"\ue000"},
    {"\xef\xbf\xbd", u"\ufffd"},
    {"\xef\xbf\xbf", u"\uffff"},
    {"\xf0\x90\x80\x80", u"\U00010000"},
    {"\xf0\x9f\x98\x80!", u"\U0001F600!"},
    {"\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
    {"a\0b"sv, u"a\0b"sv},
};

TEST(Utf, WellFormedTextRoundTrips) {
  for (const Case& c : kWellFormed) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf, IllFormedUtf8GivesOneReplacementPerMaximalSubpart) {
  const Case cases[] = {
      {"\x80", u"\ufffd"},                                // a lone continuation byte
      {"a\xbf\x80z", u"a\ufffd\ufffdz"},                  // two of them
      {"\xc0\xaf", u"\ufffd\ufffd"},                      // C0 can never start a sequence
      {"\xc1\xbf", u"\ufffd\ufffd"},                      // nor C1
      {"\xe0\x80\xaf", u"\ufffd\ufffd\ufffd"},            // overlong three-byte form
      {"\xf0\x80\x80\xaf", u"\ufffd\ufffd\ufffd\ufffd"},  // overlong four-byte form
      {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},            // an encoded surrogate
      {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},  // above U+10FFFF
      {"\xf5\x80", u"\ufffd\ufffd"},                      // F5 and up never start one
      {"\xff", u"\ufffd"},
      {"\xe2\x82", u"\ufffd"},    // cut short at the end: one subpart
      {"\xe2\x82z", u"\ufffdz"},  // cut short before an ASCII byte
      {"\xf0\x9f\x98", u"\ufffd"},
      {"\xf0\x9f\x98\xe2\x82\xac", u"\ufffd\u20ac"},  // cut short before a good character
      {"\xc3", u"\ufffd"},
      {"\xc3\xc3\xa9", u"\ufffd\u00e9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
}

TEST(Utf, LoneSurrogatesBecomeReplacementsGoingOut) {
  const Case cases[] = {
      {"\xef\xbf\xbd", u"\xd800"},
      {"\xef\xbf\xbd", u"\xdfff"},
      {"a\xef\xbf\xbd"
       "b",
       u"a\xdc00"
       "b"},
      {"\xef\xbf\xbd\xef\xbf\xbd", u"\xdc00\xd800"},  // halves in the wrong order
      {"\xef\xbf\xbd"
       "a",
       u"\xd83d"
       "a"},                                                    // a high half without its low half
      {"\xef\xbf\xbd\xf0\x9f\x98\x80", u"\xd83d\xd83d\xde00"},  // a stray half before a pair
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << testing::PrintToString(c.utf8);
}

}  // namespace
}  // namespace norvale::test
