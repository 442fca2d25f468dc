// A bounded little-endian reader over the bytes of a dialog template: every read checks the
// end first, so a malformed template fails instead of being read past.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "win/LittleEndian.h"
#include "win/WinTypes.h"

namespace platform::dialog {

class TemplateReader {
public:
  explicit TemplateReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  std::size_t Offset() const { return m_offset; }
  bool AtEnd() const { return m_offset == m_bytes.size(); }

  std::size_t Remaining() const { return m_bytes.size() - m_offset; }

  std::optional<WORD> Word() {
    if (Remaining() < 2) return std::nullopt;
    const WORD value = ReadU16(m_bytes, m_offset);
    m_offset += 2;
    return value;
  }

  std::optional<DWORD> Dword() {
    const auto low = Word();
    if (!low) return std::nullopt;
    const auto high = Word();
    if (!high) return std::nullopt;
    return static_cast<DWORD>(*low | (static_cast<DWORD>(*high) << 16));
  }

  std::optional<short> Short() {
    const auto value = Word();
    if (!value) return std::nullopt;
    return static_cast<short>(*value);
  }

  // A UTF-16 string up to its null (consumed). Nothing when the data ends first.
  std::optional<std::u16string> String() {
    std::u16string text;
    for (;;) {
      const auto unit = Word();
      if (!unit) return std::nullopt;
      if (*unit == 0) return text;
      text.push_back(static_cast<char16_t>(*unit));
    }
  }

  // `count` raw bytes, or nothing when fewer are left.
  std::optional<std::span<const std::uint8_t>> Bytes(std::size_t count) {
    if (Remaining() < count) return std::nullopt;
    const auto data = m_bytes.subspan(m_offset, count);
    m_offset += count;
    return data;
  }

  // Moves to the next 32-bit boundary from the start; false when that is past the end.
  bool AlignDword() {
    const std::size_t aligned = (m_offset + 3) & ~static_cast<std::size_t>(3);
    if (aligned > m_bytes.size()) return false;
    m_offset = aligned;
    return true;
  }

private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_offset = 0;
};

}  // namespace platform::dialog
