// COMPOUND_TEXT, the encoding older input method servers commit in, to UTF-8. Plain code, so it
// takes whatever a server sends without trusting it.
#pragma once

#include <string>
#include <string_view>

namespace platform::x11 {

// ASCII and ISO 8859-1 (the initial halves), UTF-8 segments (ESC % G ... ESC % @) and the
// Latin-1 designations are decoded; text in any other character set designated by an escape is
// dropped, as are control characters other than tab and newline.
std::string CompoundTextToUtf8(std::string_view text);

}  // namespace platform::x11
