// Parsing a 32-bit .res file: a leading empty entry, then entries of DataSize, HeaderSize, type,
// name, DWORD padding, the fixed fields, and the data padded to a DWORD. Every size is checked
// against what is left of the file before it is used, so no length in the file can make the
// parser read past its end or overflow an offset.
#include "resource/ResFile.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

#include "win/LittleEndian.h"

namespace platform::resource {
namespace {

// DataSize 0, HeaderSize 32, type id 0, name id 0: how every .res file begins. The fixed fields
// that follow in those 32 bytes say nothing and are not checked.
constexpr std::array<std::uint8_t, 16> kLeadingEntry = {0,    0,    0, 0, 32,   0,    0, 0,
                                                        0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
constexpr std::size_t kLeadingEntrySize = 32;
// DataVersion, MemoryFlags, LanguageId, Version, Characteristics.
constexpr std::size_t kFixedFieldsSize = 16;
// The two sizes, two id names, and the fixed fields: the smallest header there can be.
constexpr std::size_t kMinHeaderSize = 8 + 4 + 4 + kFixedFieldsSize;
constexpr std::uint16_t kIdMarker = 0xFFFF;

// Reads a type or name at `*pos` of the header: 0xFFFF and an id, or a string up to its null.
// A name that the header ends inside, or an empty string, is refused.
std::optional<ResName> ReadName(std::span<const std::uint8_t> header, std::size_t* pos) {
  if (header.size() - *pos < 2) return std::nullopt;
  if (ReadU16(header, *pos) == kIdMarker) {
    if (header.size() - *pos < 4) return std::nullopt;
    const WORD id = ReadU16(header, *pos + 2);
    *pos += 4;
    return ResName::Id(id);
  }
  std::u16string text;
  for (std::size_t at = *pos; header.size() - at >= 2; at += 2) {
    const char16_t ch = ReadU16(header, at);
    if (ch == 0) {
      if (text.empty()) return std::nullopt;
      *pos = at + 2;
      return ResName::String(text);
    }
    text.push_back(ch);
  }
  return std::nullopt;
}

ResError CheckLeadingEntry(std::span<const std::uint8_t> file) {
  if (file.empty()) return ResError::NotResFile;
  const std::size_t compared = std::min(file.size(), kLeadingEntry.size());
  if (!std::equal(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(compared),
                  kLeadingEntry.begin())) {
    return ResError::NotResFile;
  }
  // It starts the way a .res file does, but stops inside the first entry.
  if (file.size() < kLeadingEntrySize) return ResError::Truncated;
  return ResError::None;
}

// Parses the entry at `offset` (which is inside the file) and moves `offset` past it.
ResError ParseEntry(std::span<const std::uint8_t> file, std::size_t* offset,
                    std::vector<ResEntry>* entries) {
  const std::size_t left = file.size() - *offset;
  if (left < 8) return ResError::Truncated;
  const DWORD dataSize = ReadU32(file, *offset);
  const DWORD headerSize = ReadU32(file, *offset + 4);
  if (headerSize < kMinHeaderSize || headerSize % 4 != 0) return ResError::BadHeaderSize;
  if (headerSize > left) return ResError::Truncated;

  const std::span<const std::uint8_t> header = file.subspan(*offset, headerSize);
  std::size_t pos = 8;
  std::optional<ResName> type = ReadName(header, &pos);
  if (!type) return ResError::BadName;
  std::optional<ResName> name = ReadName(header, &pos);
  if (!name) return ResError::BadName;
  pos = AlignUp4(pos);
  if (pos > header.size() || header.size() - pos < kFixedFieldsSize) {
    return ResError::BadHeaderSize;
  }

  const std::size_t dataRoom = left - headerSize;
  if (dataSize > dataRoom) return ResError::Truncated;
  const std::size_t dataStart = *offset + headerSize;
  // The padding after the last entry's data may be missing: the file simply ends there.
  *offset = dataStart + std::min(AlignUp4(dataSize), dataRoom);

  // Type id 0 is the marker of the leading entry; it names no resource.
  if (type->IsId() && type->id() == 0) return ResError::None;
  entries->push_back(ResEntry{.type = std::move(*type),
                              .name = std::move(*name),
                              .language = ReadU16(header, pos + 6),
                              .memoryFlags = ReadU16(header, pos + 4),
                              .data = file.subspan(dataStart, dataSize)});
  return ResError::None;
}

// Two entries under one type, name and language would make a look-up depend on file order.
bool HasDuplicates(const std::vector<ResEntry>& entries) {
  std::vector<const ResEntry*> sorted;
  sorted.reserve(entries.size());
  for (const ResEntry& entry : entries) sorted.push_back(&entry);
  const auto key = [](const ResEntry* e) { return std::tie(e->type, e->name, e->language); };
  std::sort(sorted.begin(), sorted.end(),
            [&](const ResEntry* a, const ResEntry* b) { return key(a) < key(b); });
  return std::adjacent_find(sorted.begin(), sorted.end(),
                            [&](const ResEntry* a, const ResEntry* b) {
                              return key(a) == key(b);
                            }) != sorted.end();
}

}  // namespace

ResError ParseResFile(std::span<const std::uint8_t> file, std::vector<ResEntry>* entries) {
  entries->clear();
  if (const ResError error = CheckLeadingEntry(file); error != ResError::None) return error;
  std::vector<ResEntry> parsed;
  std::size_t offset = kLeadingEntrySize;
  while (offset < file.size()) {
    if (const ResError error = ParseEntry(file, &offset, &parsed); error != ResError::None) {
      return error;
    }
  }
  if (HasDuplicates(parsed)) return ResError::Duplicate;
  *entries = std::move(parsed);
  return ResError::None;
}

ResError Validate(std::span<const std::uint8_t> resFile) {
  std::vector<ResEntry> entries;
  return ParseResFile(resFile, &entries);
}

}  // namespace platform::resource
