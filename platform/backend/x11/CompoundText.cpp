// The COMPOUND_TEXT decoder: the designations of the two halves, the segments, and the two-byte
// sets through the C library's iconv and their EUC encodings (a two-byte character in either
// half is the same two bytes with the high bit set in EUC).
#include "backend/x11/CompoundText.h"

#include <iconv.h>

#include <array>
#include <cstdint>

#include "win/Utf.h"

namespace platform::x11 {
namespace {

// What a half (GL: bytes 0x21-0x7E, GR: 0xA0-0xFF) holds.
enum class Set : std::uint8_t {
  kAscii,        // GL only
  kLatin1Right,  // GR only
  kJapanese,     // JIS X 0208: EUC-JP
  kChinese,      // GB 2312: EUC-CN
  kKorean,       // KS C 5601: EUC-KR
  kSkipOne,      // a set we do not decode, one byte a character
  kSkipTwo,      // the same, two bytes a character
};

constexpr bool TwoByte(Set set) {
  return set == Set::kJapanese || set == Set::kChinese || set == Set::kKorean ||
         set == Set::kSkipTwo;
}

// The two-byte set a designation's final byte names.
Set TwoByteSet(char final) {
  switch (final) {
    case '@':  // JIS C 6226-1978, the older edition of JIS X 0208
    case 'B':
      return Set::kJapanese;
    case 'A':
      return Set::kChinese;
    case 'C':
      return Set::kKorean;
    default:
      return Set::kSkipTwo;
  }
}

// Converters from the EUC encodings, opened on first use for one text.
class Euc {
public:
  Euc() { m_open.fill(reinterpret_cast<iconv_t>(-1)); }
  ~Euc() {
    for (iconv_t cd : m_open)
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  Euc(const Euc&) = delete;
  Euc& operator=(const Euc&) = delete;

  // One character (two bytes with the high bit set) as UTF-8 onto `out`; nothing when the set
  // has no such character or the C library cannot convert it.
  void Append(Set set, unsigned char first, unsigned char second, std::string& out) {
    const std::size_t index = set == Set::kJapanese ? 0 : set == Set::kChinese ? 1 : 2;
    static constexpr const char* kNames[] = {"EUC-JP", "EUC-CN", "EUC-KR"};
    iconv_t& cd = m_open[index];
    if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", kNames[index]);
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    char in[2] = {static_cast<char>(first), static_cast<char>(second)};
    char utf8[8];
    char* inPtr = in;
    char* outPtr = utf8;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof utf8;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh state for each character
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0)
      return;
    out.append(utf8, static_cast<std::size_t>(outPtr - utf8));
  }

private:
  std::array<iconv_t, 3> m_open{};
};

// Whether a code point may come out: no C0 control but tab and line feed, no DEL, no C1.
constexpr bool Printable(char32_t c) {
  if (c == '\t' || c == '\n') return true;
  return c >= 0x20 && !(c >= 0x7F && c < 0xA0);
}

void AppendCodePoint(std::string& out, char32_t c) {
  if (!Printable(c)) return;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A UTF-8 segment: ill-formed parts become U+FFFD (as everywhere else text comes in), controls
// go.
void AppendUtf8Segment(std::string& out, std::string_view segment) {
  std::u16string units = Utf8ToUtf16(segment);
  std::erase_if(units, [](char16_t u) { return !Printable(u); });
  out += Utf16ToUtf8(units);
}

constexpr bool Intermediate(unsigned char c) {
  return c >= 0x20 && c <= 0x2F;
}
constexpr bool Final(unsigned char c) {
  return c >= 0x30 && c <= 0x7E;
}

}  // namespace

std::string CompoundTextToUtf8(std::string_view text) {
  std::string out;
  Euc euc;
  Set left = Set::kAscii;
  Set right = Set::kLatin1Right;
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = byte(i);
    if (c == 0x1B) {
      // ESC, intermediate bytes (0x20-0x2F), one final byte (0x30-0x7E).
      std::size_t j = i + 1;
      while (j < text.size() && Intermediate(byte(j))) ++j;
      if (j >= text.size() || !Final(byte(j))) {
        i = j;  // cut short or broken: what it had is skipped, the text goes on after it
        continue;
      }
      const std::string_view middle = text.substr(i + 1, j - i - 1);
      const char final = text[j];
      i = j + 1;
      if (middle == "%" && final == 'G') {
        // UTF-8 up to ESC % @ (or the end).
        const std::size_t end = text.find("\x1b%@", i);
        AppendUtf8Segment(out, text.substr(i, end == std::string_view::npos ? text.npos : end - i));
        i = end == std::string_view::npos ? text.size() : end + 3;
      } else if (middle == "%/") {
        // An extended segment: two length bytes M L (each with the high bit set), then that
        // many bytes (an encoding's name, STX, text in it), all skipped.
        if (final < '0' || final > '4' || i + 2 > text.size() || byte(i) < 0x80 ||
            byte(i + 1) < 0x80)
          break;
        const std::size_t length = (byte(i) - 0x80u) * 0x80u + (byte(i + 1) - 0x80u);
        i = length > text.size() - i - 2 ? text.size() : i + 2 + length;
      } else if (middle == "(") {
        left = final == 'B' ? Set::kAscii : Set::kSkipOne;
      } else if (middle == ")") {
        right = Set::kSkipOne;  // a 94-character set into the right half: none we decode
      } else if (middle == "-") {
        right = final == 'A' ? Set::kLatin1Right : Set::kSkipOne;
      } else if (middle == "$" || middle == "$(") {
        left = TwoByteSet(final);  // "$" alone: the older form, for the left half
      } else if (middle == "$)" || middle == "$+") {
        right = middle == "$)" ? TwoByteSet(final) : Set::kSkipTwo;
      } else if (middle == "$-" || middle == "$*") {
        right = Set::kSkipTwo;
      }
      // Any other escape changes nothing.
      continue;
    }
    if (c == 0x9B) {
      // CSI (direction and the like): parameters up to its final byte, skipped.
      std::size_t j = i + 1;
      while (j < text.size() && (byte(j) < 0x40 || byte(j) > 0x7E)) ++j;
      i = j + 1;
      continue;
    }
    if (c < 0x21 || (c >= 0x7F && c < 0xA0)) {
      // Space, tab and line feed are fixed; other controls, DEL and C1 go.
      if (c == ' ' || c == '\t' || c == '\n') out += static_cast<char>(c);
      ++i;
      continue;
    }
    const bool inLeft = c < 0x80;
    const Set set = inLeft ? left : right;
    if (TwoByte(set)) {
      // Two bytes of the same half make a character; a lone one is dropped.
      const bool pair = i + 1 < text.size() && (byte(i + 1) < 0x80) == inLeft &&
                        (byte(i + 1) & 0x7F) >= 0x21 && (byte(i + 1) & 0x7F) <= 0x7E &&
                        (c & 0x7F) >= 0x21 && (c & 0x7F) <= 0x7E;
      if (!pair) {
        ++i;
        continue;
      }
      if (set != Set::kSkipTwo)
        euc.Append(set, static_cast<unsigned char>(c | 0x80),
                   static_cast<unsigned char>(byte(i + 1) | 0x80), out);
      i += 2;
      continue;
    }
    if (set == Set::kAscii) {
      out += static_cast<char>(c);
    } else if (set == Set::kLatin1Right) {
      AppendCodePoint(out, c);
    }
    ++i;
  }
  return out;
}

}  // namespace platform::x11
