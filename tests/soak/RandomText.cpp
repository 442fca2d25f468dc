// Random UTF-16 texts, drawn from weighted classes of code units.
#include "RandomText.h"

#include <array>

#include "WeightedDraw.h"

namespace norvale::test {

namespace {

int Uniform(std::mt19937& rng, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(rng);
}

char16_t Unit(int value) {
  return static_cast<char16_t>(value);
}

// The classes of code units a text is drawn from.
enum Class {
  kLetter,
  kDigit,
  kPunctuation,
  kAccented,
  kAnyBmp,
  kLoneHigh,
  kLoneLow,
  kPair,
  kControl,
  kNull,
  kDelete,
  kSpecial,
};

// Appends one character of the given class.
void AppendOf(std::mt19937& rng, Class kind, std::u16string& out) {
  static constexpr std::u16string_view kMarks = u" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  static constexpr std::array<char16_t, 6> kSpecials = {0xFFFF, 0xFFFE, 0xFEFF,
                                                        0x00A0, 0x2028, 0xFFFD};
  switch (kind) {
    case kLetter:
      out += Unit(Uniform(rng, 0, 1) ? Uniform(rng, u'a', u'z') : Uniform(rng, u'A', u'Z'));
      break;
    case kDigit:
      out += Unit(Uniform(rng, u'0', u'9'));
      break;
    case kPunctuation:
      out += kMarks[static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(kMarks.size()) - 1))];
      break;
    case kAccented:
      out += Unit(Uniform(rng, 0x00C0, 0x017F));
      break;         // accented Latin letters
    case kAnyBmp: {  // any BMP unit but a surrogate
      int v = Uniform(rng, 0x0080, 0xFFFF - 0x0800);
      if (v >= 0xD800) v += 0x0800;
      out += Unit(v);
      break;
    }
    case kLoneHigh:
      out += Unit(Uniform(rng, 0xD800, 0xDBFF));
      break;  // a lone high surrogate
    case kLoneLow:
      out += Unit(Uniform(rng, 0xDC00, 0xDFFF));
      break;     // a lone low surrogate
    case kPair:  // a proper pair
      out += Unit(Uniform(rng, 0xD800, 0xDBFF));
      out += Unit(Uniform(rng, 0xDC00, 0xDFFF));
      break;
    case kControl:
      out += Unit(Uniform(rng, 0x01, 0x1F));
      break;  // controls, line breaks among them
    case kNull:
      out += u'\0';
      break;
    case kDelete:
      out += Unit(0x7F);
      break;
    case kSpecial:
      out += kSpecials[static_cast<std::size_t>(Uniform(rng, 0, kSpecials.size() - 1))];
      break;
  }
}

}  // namespace

std::u16string RandomText(std::mt19937& rng, std::size_t units) {
  // Letters first: most of what a user types is spelt; the rest is what a clipboard may hold.
  static WeightedDraw classes(std::array<Weighted<Class>, 12>{{
      {kLetter, 40},
      {kDigit, 10},
      {kPunctuation, 12},
      {kAccented, 8},
      {kAnyBmp, 8},
      {kLoneHigh, 3},
      {kLoneLow, 3},
      {kPair, 5},
      {kControl, 4},
      {kNull, 2},
      {kDelete, 1},
      {kSpecial, 2},
  }});
  std::u16string text;
  while (text.size() < units) AppendOf(rng, classes(rng), text);
  return text;
}

std::u16string RandomLongText(std::mt19937& rng, std::size_t units) {
  std::u16string text;
  text.reserve(units + 1);
  while (text.size() < units) {
    const int roll = Uniform(rng, 0, 999);
    if (roll == 0)
      AppendOf(rng, kLetter, text);  // a rare letter
    else if (roll < 60)
      AppendOf(rng, kPunctuation, text);  // punctuation and spaces
    else if (roll < 120)
      AppendOf(rng, std::array{kLoneHigh, kLoneLow, kPair}[roll % 3], text);  // surrogates
    else if (roll < 160)
      text += Unit(Uniform(rng, 0x0E, 0x1F));  // controls, no line break
    else
      AppendOf(rng, std::array{kAccented, kAnyBmp}[roll % 2], text);  // the rest of the BMP
  }
  text.resize(units);
  return text;
}

}  // namespace norvale::test
