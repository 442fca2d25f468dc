// Mapping callers' resource names onto the names stored in a .res file.
#include "resource/ResName.h"

namespace platform::resource {
namespace {

// "#123" names id 123 on the device; anything else after the '#' is an ordinary string.
std::optional<WORD> ParseNumericName(std::u16string_view text) {
  if (text.size() < 2 || text.size() > 6 || text[0] != u'#') return std::nullopt;
  unsigned value = 0;
  for (char16_t ch : text.substr(1)) {
    if (ch < u'0' || ch > u'9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(ch - u'0');
  }
  if (value > 0xFFFF) return std::nullopt;
  return static_cast<WORD>(value);
}

}  // namespace

ResName ResName::String(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& ch : upper) ch = static_cast<char16_t>(_totupper(ch));
  return ResName(std::move(upper));
}

std::optional<ResName> ResName::FromApi(LPCWSTR name) {
  if (IS_INTRESOURCE(name)) {
    if (name == nullptr) return std::nullopt;
    return Id(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)));
  }
  const std::u16string_view text(name);
  if (text.empty()) return std::nullopt;
  if (const std::optional<WORD> id = ParseNumericName(text)) return Id(*id);
  return String(text);
}

}  // namespace platform::resource
