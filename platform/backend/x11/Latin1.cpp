// UTF-8 to ISO 8859-1, through UTF-16 (whose first 256 code units are Latin-1's).
#include "backend/x11/Latin1.h"

#include "win/Utf.h"

namespace platform::x11 {

std::string Utf8ToLatin1(const std::string& utf8) {
  std::string out;
  for (char16_t unit : Utf8ToUtf16(utf8)) out += unit < 0x100 ? static_cast<char>(unit) : '?';
  return out;
}

}  // namespace platform::x11
