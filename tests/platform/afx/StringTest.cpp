// CString as the program uses it: made empty, from a literal or from one character; length and
// indexing inside and outside; comparing with literals and other strings; copies that share one
// buffer until one of them changes; the writable buffer; appending, also to itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "afx/AfxString.h"

namespace {

std::u16string Text(const CString& s) {
  // The copy is made from a bare pointer, so it ends at the first null. Checking it beside
  // GetLength shows up a string whose terminator and stored length disagree.
  return std::u16string(static_cast<LPCTSTR>(s));
}

TEST(CStringMaking, EachWayGivesTheTextAndItsLength) {
  struct Case {
    const char* what;
    std::function<CString()> make;
    std::u16string text;
  };
  const std::vector<Case> cases = {
      {"default", [] { return CString(); }, u""},
      {"empty literal", [] { return CString(u""); }, u""},
      {"null text", [] { return CString(static_cast<LPCTSTR>(nullptr)); }, u""},
      {"literal", [] { return CString(u"Sierra (SEE-AIR-RAH)"); }, u"Sierra (SEE-AIR-RAH)"},
      {"assigned literal",
       [] {
         // The old text is longer than the new one, eight characters against five, so a tail left
         // behind by the assignment would show.
         CString s(u"old text");
         s = u"Oscar";
         return s;
       },
       u"Oscar"},
      {"one character", [] { return CString(u'o'); }, u"o"},
      {"assigned character",
       [] {
         CString s(u"longer");
         s = u'-';
         return s;
       },
       u"-"},
      {"repeated character", [] { return CString(u'-', 3); }, u"---"},
      {"no repeats", [] { return CString(u'-', 0); }, u""},
      {"literal cut to a length", [] { return CString(u"abcdef", 3); }, u"abc"},
      {"beyond the basic plane", [] { return CString(u"\U0001F44B!"); }, u"\U0001F44B!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CString s = c.make();
    // Lengths count UTF-16 units, not characters as seen: U+1F44B takes two units, so with the "!"
    // its case expects 3.
    EXPECT_EQ(s.GetLength(), static_cast<int>(c.text.size()));
    EXPECT_EQ(s.IsEmpty(), c.text.empty());
    EXPECT_EQ(Text(s), c.text);
    EXPECT_EQ(s.View(), c.text);
  }
}

TEST(CStringIndex, InsideReadsTheCharacterAndOutsideReadsZero) {
  const CString s(u"sos");
  EXPECT_EQ(s[0], u's');
  EXPECT_EQ(s[1], u'o');
  EXPECT_EQ(s.GetAt(2), u's');
  // With three characters, 3 is the first index outside (where the terminator stands) and -1 the
  // last one below the text.
  for (int outside : {-1, 3, 4, 1000}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(s[outside], 0);
    EXPECT_EQ(s.GetAt(outside), 0);
  }
  // An empty string has no inside, so even index 0 must read as zero.
  EXPECT_EQ(CString()[0], 0);

  CString t(u"sos");
  t.SetAt(1, u'O');
  t.SetAt(3, u'x');  // outside: nothing changes
  t.SetAt(-1, u'x');
  EXPECT_EQ(Text(t), u"sOs");
}

TEST(CStringCompare, ComparesTheTextsCharacterByCharacter) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int order;  // the sign of a against b
  };
  // A text that is the start of another sorts first, so "ab" against "abc" gives -1; "A" (0x41)
  // comes before "a" (0x61) because plain code values are compared.
  const std::vector<Case> cases = {
      {u"abc", u"abc", 0}, {u"abc", u"abd", -1}, {u"abd", u"abc", 1},
      {u"ab", u"abc", -1}, {u"abc", u"ab", 1},   {u"", u"a", -1},
      {u"a", u"", 1},      {u"", u"", 0},        {u"A", u"a", -1},  // case matters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()));
    // Separate buffers with the same text, so nothing can pass by comparing addresses.
    const CString a(c.a);
    const CString b(c.b);
    // The result is compared exactly, so Compare must return -1, 0 or 1 and not just any number of
    // the right sign.
    EXPECT_EQ(a.Compare(c.b), c.order);
    EXPECT_EQ(a == b, c.order == 0);
    EXPECT_EQ(a != b, c.order != 0);
    EXPECT_EQ(a == c.b, c.order == 0);
    // The bare pointer stands on the left here, so the comparison has to work with the CString as
    // its second operand too.
    EXPECT_EQ(c.a == b, c.order == 0);
    EXPECT_EQ(a < b, c.order < 0);
    EXPECT_EQ(a <= b, c.order <= 0);
    EXPECT_EQ(a > b, c.order > 0);
    EXPECT_EQ(a >= c.b, c.order >= 0);
  }
  const CString s(u"text");
  EXPECT_EQ(s, CString(u"text"));
  // A null pointer compares as an empty text.
  EXPECT_EQ(CString(), static_cast<LPCTSTR>(nullptr));
}

TEST(CStringSharing, CopiesShareOneBufferUntilOneOfThemChanges) {
  struct Change {
    const char* what;
    std::function<void(CString&)> change;
    std::u16string after;
  };
  const std::vector<Change> changes = {
      {"SetAt", [](CString& s) { s.SetAt(0, u'o'); }, u"oscar"},
      {"append a string", [](CString& s) { s += CString(u"!"); }, u"Oscar!"},
      {"append a character", [](CString& s) { s += u'?'; }, u"Oscar?"},
      {"assign a literal", [](CString& s) { s = u"Papa"; }, u"Papa"},
      {"assign a character", [](CString& s) { s = u'P'; }, u"P"},
      {"empty", [](CString& s) { s.Empty(); }, u""},
      {"write through the buffer",
       [](CString& s) {
         // Even with a minimum of 0, GetBuffer has to hand out a buffer of the string's own, or
         // this write would reach the original as well. Only the first character is replaced, so
         // ReleaseBuffer finds the old null and the length stays 5.
         s.GetBuffer(0)[0] = u'0';
         s.ReleaseBuffer();
       },
       u"0scar"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const CString original(u"Oscar");
    CString copy = original;
    // The count includes the string that is asked: the original and its copy make 2.
    EXPECT_EQ(original.ShareCount(), 2);
    EXPECT_EQ(static_cast<LPCTSTR>(copy), static_cast<LPCTSTR>(original)) << "one buffer";
    c.change(copy);
    EXPECT_EQ(Text(copy), c.after);
    EXPECT_EQ(Text(original), u"Oscar") << "the other sharer is untouched";
    // Back to 1: the changed copy must also have let go of the shared buffer, not only have left
    // its text alone.
    EXPECT_EQ(original.ShareCount(), 1);
  }
  // Reading does not copy.
  const CString a(u"Alfa");
  CString b = a;
  CString c;
  // Assigning over an existing string shares just as copy construction does, so a, b and c make up
  // the count of 3 below.
  c = b;
  // Since b is not const, this also checks that indexing a string that could be changed does not
  // split it from the others.
  EXPECT_EQ(b[0], u'A');
  EXPECT_EQ(b.GetLength(), 4);
  EXPECT_EQ(a.ShareCount(), 3);
}

TEST(CStringBuffer, ReleaseBufferSetsTheLength) {
  struct Case {
    const char* what;
    const char16_t* start;
    int minLength;
    std::u16string written;  // from the start of the buffer, a null included where wanted
    int released;            // the ReleaseBuffer argument
    std::u16string text;
  };
  // The first case gives its length, 4, explicitly so that the null after "abc" is part of what
  // gets written; a plain literal would stop before it. In "abz", two characters are written over
  // "xyz", and the untouched z and the old null behind it give a length of 3.
  const std::vector<Case> cases = {
      {"grown, length up to the null", u"", 10, std::u16string(u"abc\0", 4), -1, u"abc"},
      {"grown, length given", u"", 10, u"abcdef", 2, u"ab"},
      {"kept text, nothing written", u"xyz", 0, u"", -1, u"xyz"},
      {"kept text, overwritten", u"xyz", 2, u"ab", -1, u"abz"},
      {"a length past the buffer is cut to it", u"xyz", 3, u"", 50, u"xyz"},
      {"released empty", u"xyz", 3, u"", 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CString s(c.start);
    LPTSTR buffer = s.GetBuffer(c.minLength);
    ASSERT_NE(buffer, nullptr);
    // Copies exactly the listed characters and adds no terminator, so what follows them is
    // whatever the buffer already held.
    std::copy(c.written.begin(), c.written.end(), buffer);
    // With -1 the length is found by looking for the null. With a given length the string must end
    // there by itself: "abcdef" released at 2 has no null after the b, yet has to read back as
    // "ab".
    s.ReleaseBuffer(c.released);
    EXPECT_EQ(Text(s), c.text);
    EXPECT_EQ(s.GetLength(), static_cast<int>(c.text.size()));
    EXPECT_EQ(s.IsEmpty(), c.text.empty());
  }
}

TEST(CStringAppend, AppendingToItselfDoublesTheText) {
  CString s(u"ab");
  // The source is the very buffer being extended, so it must still be readable while the longer
  // text is put together.
  s += s;
  EXPECT_EQ(Text(s), u"abab");
  // Keeps a second owner of the four-character buffer, so the next self-append has to double the
  // text to eight while this one still reads "abab".
  const CString before = s;
  s += s;
  EXPECT_EQ(Text(s), u"abababab");
  EXPECT_EQ(Text(before), u"abab");
  EXPECT_EQ(Text(s + s), u"abababababababab");

  CString empty;
  // Doubling nothing must also work where there are no characters to copy.
  empty += empty;
  EXPECT_TRUE(empty.IsEmpty());

  // Assigning a part of its own text.
  CString tail(u"Sierra");
  // The source points into the string's own buffer, two characters in, so that buffer must not be
  // released or overwritten before the text has been taken from it. Skipping "Si" leaves "erra".
  tail = static_cast<LPCTSTR>(tail) + 2;
  EXPECT_EQ(Text(tail), u"erra");

  CString built;
  // Grows the string one unit at a time from empty, so each step must keep what the earlier ones
  // added.
  for (char16_t c : std::u16string_view(u"sos")) built += c;
  EXPECT_EQ(Text(built + u" " + CString(u"- - -")), u"sos - - -");
}

}  // namespace
