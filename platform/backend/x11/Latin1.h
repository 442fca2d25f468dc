// ISO 8859-1, the encoding of STRING properties and selections, from UTF-8.
#pragma once

#include <string>

namespace platform::x11 {

// UTF-8 as ISO 8859-1 for STRING properties: characters beyond it become '?'.
std::string Utf8ToLatin1(const std::string& utf8);

}  // namespace platform::x11
