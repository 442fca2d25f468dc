// UTF-16 decoding and conversion for the text room.
#include "text/Utf16.h"

namespace platform::text {

std::vector<Character> DecodeUtf16(std::u16string_view text) {
  std::vector<Character> out;
  out.reserve(text.size());
  const int n = static_cast<int>(text.size());
  for (int i = 0; i < n; ++i) {
    const char16_t unit = text[static_cast<std::size_t>(i)];
    if (IsHighSurrogate(unit) && i + 1 < n) {
      const char16_t low = text[static_cast<std::size_t>(i) + 1];
      if (IsLowSurrogate(low)) {
        // The units 0xD83D, 0xDE00 become one character, U+1F600, with `firstUnit` at the high
        // half, so callers can still index per-unit arrays.
        out.push_back({CombineSurrogates(unit, low), i, 2});
        ++i;
        continue;
      }
    }
    out.push_back({unit, i, 1});
  }
  return out;
}

std::u16string_view TextView(LPCWSTR text, int length, bool nullTerminated) {
  // Tested first, because building a view from a null pointer would read through it. The view owns
  // nothing: the caller's buffer must outlive it.
  if (text == nullptr) return {};
  if (length < 0) return nullTerminated ? std::u16string_view(text) : std::u16string_view();
  return std::u16string_view(text, static_cast<std::size_t>(length));
}

}  // namespace platform::text
