// ISO 8859-1 to and from UTF-8, through UTF-16 (whose first 256 code units are Latin-1's).
#include "backend/x11/Latin1.h"

#include "win/Utf.h"

namespace platform::x11 {

std::string Utf8ToLatin1(const std::string& utf8) {
  std::string out;
  for (char16_t unit : Utf8ToUtf16(utf8)) out += unit < 0x100 ? static_cast<char>(unit) : '?';
  return out;
}

std::string Latin1ToUtf8(const std::string& latin1) {
  std::u16string wide;
  for (unsigned char c : latin1) wide += static_cast<char16_t>(c);
  return Utf16ToUtf8(wide);
}

}  // namespace platform::x11
