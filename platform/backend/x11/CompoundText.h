// COMPOUND_TEXT, the encoding older input method servers commit in, to UTF-8. It takes whatever a
// server sends without trusting it: no input makes it read out of bounds or emit a control.
#pragma once

#include <string>
#include <string_view>

namespace platform::x11 {

// Decodes what the X standard defines and input methods send: ASCII and the right half of
// ISO 8859-1 (the initial halves, and designated again), UTF-8 segments (ESC % G ... ESC % @),
// and the two-byte sets of Japanese, Chinese and Korean input (JIS X 0208, GB 2312,
// KS C 5601, in either half). The bytes of any other set designated by an escape are skipped by
// the set's width, and an extended segment (ESC % / F M L ...) by its length, never read as
// other characters. Direction marks (CSI ... ) are skipped. The result is well-formed UTF-8
// without control characters but tab and line feed: every printable ASCII byte while ASCII is
// the left half comes out as itself.
std::string CompoundTextToUtf8(std::string_view text);

}  // namespace platform::x11
