// UTF-8 <-> UTF-16 for everything that crosses into Linux: typed text, the clipboard, window
// titles, file and font names. Linux speaks UTF-8; the platform's characters are UTF-16 units.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Every ill-formed part of the input (a stray continuation byte, a truncated, overlong or
// out-of-range sequence, an encoded surrogate) becomes one U+FFFD per maximal ill-formed
// subpart, so broken text from another program never drops or merges the characters around it.
std::u16string Utf8ToUtf16(std::string_view utf8);

// A lone surrogate (either half without its partner) becomes U+FFFD: other programs reject or
// mangle UTF-8 that encodes one.
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace platform
