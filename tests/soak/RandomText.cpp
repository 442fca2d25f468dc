// Random UTF-16 texts, drawn from weighted classes of code units.
#include "RandomText.h"

#include <array>

namespace norvale::soak {

namespace {

int Uniform(std::mt19937& rng, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(rng);
}

char16_t Unit(int value) {
  return static_cast<char16_t>(value);
}

// Appends one character of the given class.
void AppendOf(std::mt19937& rng, int kind, std::u16string& out) {
  static constexpr std::u16string_view kPunctuation = u" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  static constexpr std::array<char16_t, 6> kSpecials = {0xFFFF, 0xFFFE, 0xFEFF,
                                                        0x00A0, 0x2028, 0xFFFD};
  switch (kind) {
    case 0:
      out += Unit(Uniform(rng, 0, 1) ? Uniform(rng, u'a', u'z') : Uniform(rng, u'A', u'Z'));
      break;
    case 1:
      out += Unit(Uniform(rng, u'0', u'9'));
      break;
    case 2:
      out += kPunctuation[static_cast<std::size_t>(
          Uniform(rng, 0, static_cast<int>(kPunctuation.size()) - 1))];
      break;
    case 3:
      out += Unit(Uniform(rng, 0x00C0, 0x017F));
      break;   // accented Latin letters
    case 4: {  // any BMP unit but a surrogate
      int v = Uniform(rng, 0x0080, 0xFFFF - 0x0800);
      if (v >= 0xD800) v += 0x0800;
      out += Unit(v);
      break;
    }
    case 5:
      out += Unit(Uniform(rng, 0xD800, 0xDBFF));
      break;  // a lone high surrogate
    case 6:
      out += Unit(Uniform(rng, 0xDC00, 0xDFFF));
      break;  // a lone low surrogate
    case 7:   // a proper pair
      out += Unit(Uniform(rng, 0xD800, 0xDBFF));
      out += Unit(Uniform(rng, 0xDC00, 0xDFFF));
      break;
    case 8:
      out += Unit(Uniform(rng, 0x01, 0x1F));
      break;  // controls, line breaks among them
    case 9:
      out += u'\0';
      break;
    case 10:
      out += Unit(0x7F);
      break;
    default:
      out += kSpecials[static_cast<std::size_t>(Uniform(rng, 0, kSpecials.size() - 1))];
      break;
  }
}

}  // namespace

std::u16string RandomText(std::mt19937& rng, std::size_t units) {
  // Letters first: most of what a user types is spelt; the rest is what a clipboard may hold.
  static std::discrete_distribution<int> kinds({40, 10, 12, 8, 8, 3, 3, 5, 4, 2, 1, 2});
  std::u16string text;
  while (text.size() < units) AppendOf(rng, kinds(rng), text);
  return text;
}

std::u16string RandomLongText(std::mt19937& rng, std::size_t units) {
  std::u16string text;
  text.reserve(units + 1);
  while (text.size() < units) {
    const int roll = Uniform(rng, 0, 999);
    if (roll == 0)
      AppendOf(rng, 0, text);  // a rare letter
    else if (roll < 60)
      AppendOf(rng, 2, text);  // punctuation and spaces
    else if (roll < 120)
      AppendOf(rng, 5 + roll % 3, text);  // surrogates, lone and paired
    else if (roll < 160)
      text += Unit(Uniform(rng, 0x0E, 0x1F));  // controls, no line break
    else
      AppendOf(rng, 3 + roll % 2, text);  // accented letters and the rest of the BMP
  }
  text.resize(units);
  return text;
}

}  // namespace norvale::soak
