// Writing .res images in code for the tests: entries with id or string types and names, and the
// offset of every field, so a test can cut or patch a valid file exactly where it means to.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace norvale::test {

using Name = std::variant<std::uint16_t, std::u16string>;

struct EntrySpec {
  Name type{};
  Name name{};
  std::uint16_t language = 0x0410;
  std::vector<std::uint8_t> data{};
};

// Where each part of one entry starts, as offsets into the file.
struct EntryLayout {
  std::size_t start = 0;  // DataSize; HeaderSize is at start + 4
  std::size_t type = 0;
  std::size_t name = 0;
  std::size_t fixedFields = 0;  // DataVersion; LanguageId is at fixedFields + 6
  std::size_t data = 0;
  std::size_t dataEnd = 0;  // after the data, before its padding
  std::size_t end = 0;      // after the data's padding: the next entry's start
};

struct BuiltRes {
  std::vector<std::uint8_t> bytes;
  std::vector<EntryLayout> entries;  // the entries given, not the leading empty one
};

// The leading empty entry, then the entries in order, as the resource compiler lays them out.
BuiltRes BuildRes(const std::vector<EntrySpec>& entries);

void PutU16At(std::vector<std::uint8_t>* bytes, std::size_t offset, std::uint16_t value);
void PutU32At(std::vector<std::uint8_t>* bytes, std::size_t offset, std::uint32_t value);

// A heap copy of exactly `size` bytes, so AddressSanitizer flags any read past its end (a
// vector may keep spare capacity behind its last byte).
class ExactBytes {
public:
  ExactBytes(std::span<const std::uint8_t> source, std::size_t size);
  explicit ExactBytes(std::span<const std::uint8_t> source) : ExactBytes(source, source.size()) {}
  std::span<const std::uint8_t> span() const { return {m_bytes.get(), m_size}; }

private:
  std::unique_ptr<std::uint8_t[]> m_bytes;
  std::size_t m_size;
};

}  // namespace norvale::test
