// A small COMPOUND_TEXT decoder: the two default halves, UTF-8 segments, and designations that
// switch a half to Latin-1 or to a set we do not decode.
#include "backend/x11/CompoundText.h"

namespace platform::x11 {
namespace {

void AppendLatin1(std::string& out, unsigned char c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string CompoundTextToUtf8(std::string_view text) {
  std::string out;
  bool leftAscii = true;    // GL: ASCII unless another set was designated
  bool rightLatin1 = true;  // GR: the right half of ISO 8859-1 unless another set was designated
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0x1B) {
      const std::string_view rest = text.substr(i + 1);
      if (rest.substr(0, 2) == "%G") {
        // UTF-8 up to ESC % @ (or the end).
        const std::size_t start = i + 3;
        const std::size_t end = text.find("\x1b%@", start);
        out.append(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        i = end == std::string_view::npos ? text.size() : end + 3;
        continue;
      }
      // ESC, then intermediate bytes (0x20..0x2F), then one final byte (0x30..0x7E).
      std::size_t j = i + 1;
      while (j < text.size() && static_cast<unsigned char>(text[j]) >= 0x20 &&
             static_cast<unsigned char>(text[j]) <= 0x2F)
        ++j;
      if (j >= text.size()) break;
      const std::string_view sequence = text.substr(i + 1, j - i);  // intermediates + final
      if (sequence == "(B")
        leftAscii = true;  // ASCII into GL
      else if (sequence == "-A")
        rightLatin1 = true;  // Latin-1 right half into GR
      else if (!sequence.empty() && (sequence[0] == '(' || sequence[0] == '$'))
        leftAscii = false;  // another set into GL
      else if (!sequence.empty() && (sequence[0] == '-' || sequence[0] == ')'))
        rightLatin1 = false;  // another set into GR
      i = j + 1;
      continue;
    }
    if (c == 0x9B) {  // CSI (direction and the like): skip to its final byte
      std::size_t j = i + 1;
      while (j < text.size() && (static_cast<unsigned char>(text[j]) < 0x40 ||
                                 static_cast<unsigned char>(text[j]) > 0x7E))
        ++j;
      i = j + 1;
      continue;
    }
    if (c == '\t' || c == '\n')
      out += static_cast<char>(c);
    else if (c >= 0x20 && c < 0x7F && leftAscii)
      out += static_cast<char>(c);
    else if (c >= 0xA0 && rightLatin1)
      AppendLatin1(out, c);
    ++i;
  }
  return out;
}

}  // namespace platform::x11
