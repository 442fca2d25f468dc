// The COMPOUND_TEXT fuzz body: the decoder's header is the oracle. Whatever the bytes, the
// result is well-formed UTF-8 without a control character but tab and line feed; and where the
// bytes hold no escape or CSI, the left half stays ASCII, so every printable ASCII byte, tab and
// line feed comes out, in order, and nothing else of ASCII does.
#include <string>
#include <string_view>

#include "FuzzBodies.h"
#include "FuzzCheck.h"
#include "backend/x11/CompoundText.h"
#include "win/Utf.h"

namespace norvale::test {

void FuzzCompoundText(std::span<const std::uint8_t> bytes) {
  const std::string_view in(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::string out = platform::x11::CompoundTextToUtf8(in);

  NV_FUZZ_CHECK(platform::Utf16ToUtf8(platform::Utf8ToUtf16(out)) == out,
                "the result is well-formed UTF-8");
  for (const char16_t unit : platform::Utf8ToUtf16(out)) {
    NV_FUZZ_CHECK(unit == u'\t' || unit == u'\n' || (unit >= 0x20 && unit < 0x7F) || unit >= 0xA0,
                  "no control character comes out");
    NV_FUZZ_CHECK(unit != 0xFFFD || in.find("\x1b%G") != std::string_view::npos,
                  "a replacement character only from a UTF-8 segment");
  }

  if (in.find('\x1b') != std::string_view::npos || in.find('\x9b') != std::string_view::npos)
    return;
  std::string asciiIn;
  for (const char c : in)
    if (c == '\t' || c == '\n' || (c >= 0x20 && c < 0x7F)) asciiIn += c;
  std::string asciiOut;
  for (const char c : out)
    if (static_cast<unsigned char>(c) < 0x80) asciiOut += c;
  NV_FUZZ_CHECK(asciiIn == asciiOut, "every ASCII byte of the left half comes out as itself");
}

}  // namespace norvale::test
