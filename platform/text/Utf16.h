// UTF-16 helpers of the text room: surrogate pairs decoded into code points for drawing, the
// API's (pointer, length) strings turned into views.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win/Utf.h"
#include "win/WinTypes.h"

namespace platform::text {

// One drawable character and the code units it came from. A lone surrogate stays one unit
// with its own value (0xD800..0xDFFF), which the glyph layer draws as a box.
struct Character {
  char32_t codePoint = 0;
  int firstUnit = 0;
  int unitCount = 1;  // 2 for a surrogate pair
};

std::vector<Character> DecodeUtf16(std::u16string_view text);

// The text an API call names: `length` code units, or up to the terminating null when
// `length` is negative and `nullTerminated` allows it. A null pointer is an empty text.
std::u16string_view TextView(LPCWSTR text, int length, bool nullTerminated);

}  // namespace platform::text
