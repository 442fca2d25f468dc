// The three look-up tables, called directly: code words, Morse patterns and sign pictures for
// every code unit that matters, and the rule that only a to z fold.
#include <gtest/gtest.h>

#include <string>

#include "SpellerDlg.h"

namespace {

// Gives the comparisons a standard string, so a mismatch is judged on the whole text and not on an
// address.
std::u16string Str(const CString& s) {
  return std::u16string(s.View());
}

TEST(PhoneticFor, EveryKeyHasItsRow) {
  // Position is the letter's distance from A, so i = 2 expects "Charlie (CHAR-LEE)" for both C and
  // c.
  const char16_t* const letters[26] = {
      u"Alfa (AL-FAH)",        u"Bravo (BRAH-VOH)",      u"Charlie (CHAR-LEE)",
      u"Delta (DELL-TAH)",     u"Echo (ECK-OH)",         u"Foxtrot (FOKS-TROT)",
      u"Golf (GOLF)",          u"Hotel (HOH-TEL)",       u"India (INDEE-AH)",
      u"Juliet (JEW-LEE-ETT)", u"Kilo (KEY-LOH)",        u"Lima (LEE-MAH)",
      u"Mike (MIKE)",          u"November (NOV-EM-BER)", u"Oscar (OSS-CAH)",
      u"Papa (PAH-PAH)",       u"Quebec (KEH-BECK)",     u"Romeo (ROW-ME-OH)",
      u"Sierra (SEE-AIR-RAH)", u"Tango (TANG-GO)",       u"Uniform (YOU-NEE-FORM)",
      u"Victor (VIK-TAH)",     u"Whiskey (WISS-KEY)",    u"Xray (ECKS-RAY)",
      u"Yankee (YANG-KEY)",    u"Zulu (ZOO-LOO)"};
  // Position is the digit's own value, zero first. The sign pictures order zero last, so the two
  // lists cannot share an index.
  const char16_t* const digits[10] = {
      u"Zero (ZEE-ROH)", u"One (WUN)", u"Two (TOO)",      u"Three (TREE)", u"Four (FOW-ER)",
      u"Five (FIFE)",    u"Six (SIX)", u"Seven (SEV-EN)", u"Eight (AIT)",  u"Nine (NIN-ER)"};
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(Str(CSpellerDlg::PhoneticFor(static_cast<WCHAR>(u'A' + i))), letters[i]);
    EXPECT_EQ(Str(CSpellerDlg::PhoneticFor(static_cast<WCHAR>(u'a' + i))), letters[i]);
  }
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(Str(CSpellerDlg::PhoneticFor(static_cast<WCHAR>(u'0' + i))), digits[i]);
}

// The units next to each range catch a bound that is off by one: @ and [ enclose A to Z, ` and {
// enclose a to z. The accented pair and U+0131, the dotless i that Unicode upper-cases to I, catch
// folding that goes beyond a to z.
TEST(PhoneticFor, OtherCodeUnitsGiveThemselvesAsTyped) {
  // Between 9 and A, around the letters, beyond ASCII, a lone surrogate, the largest unit.
  for (char16_t ch :
       {u':', u';', u'<', u'=', u'>', u'?', u'@', u'[', u'`', u'{', u' ', u'\u00E9', u'\u00C9',
        u'\u00FF', u'\u0131', char16_t{0xD83D}, char16_t{0xDE00}, u'\uFFFF', u'\u0001'}) {
    EXPECT_EQ(Str(CSpellerDlg::PhoneticFor(ch)), std::u16string(1, ch)) << int(ch);
  }
}

TEST(MorseFor, PatternsOfTheInternationalCode) {
  // Entries 0 to 25 are the letters and 26 to 35 the digits from zero, so i = 27 is the digit 1
  // with ".----".
  const char* const codes[36] = {
      ".-",    "-...",  "-.-.",  "-..",   ".",     "..-.",  "--.",   "....",  "..",
      ".---",  "-.-",   ".-..",  "--",    "-.",    "---",   ".--.",  "--.-",  ".-.",
      "...",   "-",     "..-",   "...-",  ".--",   "-..-",  "-.--",  "--..",  "-----",
      ".----", "..---", "...--", "....-", ".....", "-....", "--...", "---..", "----."};
  for (int i = 0; i < 36; ++i) {
    const WCHAR ch = static_cast<WCHAR>(i < 26 ? u'A' + i : u'0' + (i - 26));
    std::u16string expected;
    for (const char* c = codes[i]; *c; ++c) {
      // Marks are parted by single spaces with none at either end: ".-" is expected as ". -".
      if (!expected.empty()) expected += u' ';
      expected += static_cast<char16_t>(*c);
    }
    EXPECT_EQ(Str(CSpellerDlg::MorseFor(ch)), expected) << char(ch);
    // Only letters are tried again 32 higher. For a digit that would reach another key: 0 is 48,
    // and 80 is P, which has a pattern of its own.
    if (i < 26) {
      EXPECT_EQ(Str(CSpellerDlg::MorseFor(static_cast<WCHAR>(ch + 32))), expected);
    }
  }
}

TEST(MorseFor, NothingElseHasAPattern) {
  // Punctuation with a code in international Morse still has to come back empty here, unlike
  // PhoneticFor, which returns such a unit itself.
  for (char16_t ch :
       {u' ', u'.', u',', u'?', u'!', u'@', u'/', u'=', u'+', u'\u00E9', char16_t{0xD83D}, u'\0'}) {
    EXPECT_TRUE(CSpellerDlg::MorseFor(ch).IsEmpty()) << int(ch);
  }
}

TEST(SignBitmapFor, LettersThenOneToNineThenZero) {
  // Letters take 134 to 159 and the digits go on from 160 with 1, which puts 0 last at 169 and not
  // at 160. Zero as a result means no picture.
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(CSpellerDlg::SignBitmapFor(static_cast<WCHAR>(u'A' + i)), 134u + i);
    EXPECT_EQ(CSpellerDlg::SignBitmapFor(static_cast<WCHAR>(u'a' + i)), 134u + i);
  }
  EXPECT_EQ(CSpellerDlg::SignBitmapFor(u'1'), 160u);
  EXPECT_EQ(CSpellerDlg::SignBitmapFor(u'9'), 168u);
  EXPECT_EQ(CSpellerDlg::SignBitmapFor(u'0'), 169u);
  for (char16_t ch : {u' ', u'!', u':', u'@', u'\u00E9', char16_t{0xD83D}, u'\uFFFF'}) {
    EXPECT_EQ(CSpellerDlg::SignBitmapFor(ch), 0u) << int(ch);
  }
}

}  // namespace
