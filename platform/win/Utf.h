// UTF-8 <-> UTF-16 for everything that crosses into Linux: typed text, the clipboard, window
// titles, file and font names. Linux speaks UTF-8; the platform's characters are UTF-16 units.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-16 surrogates: a code point above U+FFFF is a high unit (D800..DBFF) then a low one
// (DC00..DFFF); either alone is no character.
constexpr bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr bool IsSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}
constexpr char32_t CombineSurrogates(char16_t high, char16_t low) {
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (low - 0xDC00);
}

// Every ill-formed part of the input (a stray continuation byte, a truncated, overlong or
// out-of-range sequence, an encoded surrogate) becomes one U+FFFD per maximal ill-formed
// subpart, so broken text from another program never drops or merges the characters around it.
std::u16string Utf8ToUtf16(std::string_view utf8);

// A lone surrogate (either half without its partner) becomes U+FFFD: other programs reject or
// mangle UTF-8 that encodes one.
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace platform
