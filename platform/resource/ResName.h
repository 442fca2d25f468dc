// A resource type or name as a .res file stores it: a 16-bit id, or a string that the resource
// compiler has upper-cased. Callers' names (MAKEINTRESOURCE, "#123", any case) map onto it.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <variant>

#include "win/WinTypes.h"

namespace platform::resource {

class ResName {
public:
  static ResName Id(WORD id) { return ResName(id); }
  // Stored upper-cased (ASCII letters only), as the resource compiler writes names.
  static ResName String(std::u16string_view text);
  // What a caller passes to FindResource: an integer resource, "#<decimal id>" or a string.
  // Nothing for a null pointer or an empty string, which name no resource.
  static std::optional<ResName> FromApi(LPCWSTR name);

  bool IsId() const { return std::holds_alternative<WORD>(m_value); }
  WORD id() const { return std::get<WORD>(m_value); }

  friend bool operator==(const ResName&, const ResName&) = default;
  friend auto operator<=>(const ResName&, const ResName&) = default;

private:
  explicit ResName(WORD id) : m_value(id) {}
  explicit ResName(std::u16string text) : m_value(std::move(text)) {}

  std::variant<WORD, std::u16string> m_value;
};

}  // namespace platform::resource
