// Laying out .res entries: sizes, names, padding, fixed fields and data.
#include "ResBuilder.h"

#include <algorithm>
#include <cstring>

namespace norvale::test {
namespace {

// Builds .res images byte by byte, low byte first. BuildRes appends through the Put helpers and
// notes the offset of each part as it goes, so tests can later patch a field in place with
// PutU16At or PutU32At. ExactBytes then holds a copy of the chosen size.
void Put16(std::vector<std::uint8_t>* out, std::uint16_t value) {
  out->push_back(static_cast<std::uint8_t>(value & 0xFF));
  out->push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>* out, std::uint32_t value) {
  Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(value >> 16));
}

// An id takes 4 bytes, the marker 0xFFFF and the value; a string takes its units and a zero, so
// "PIC" takes 8.
void PutName(std::vector<std::uint8_t>* out, const Name& name) {
  if (const auto* id = std::get_if<std::uint16_t>(&name)) {
    Put16(out, 0xFFFF);
    Put16(out, *id);
    return;
  }
  for (char16_t ch : std::get<std::u16string>(name)) Put16(out, ch);
  Put16(out, 0);
}

void Pad(std::vector<std::uint8_t>* out) {
  while (out->size() % 4 != 0) out->push_back(0);
}

}  // namespace

BuiltRes BuildRes(const std::vector<EntrySpec>& entries) {
  BuiltRes res;
  std::vector<std::uint8_t>& out = res.bytes;
  // DataSize 0, HeaderSize 32, type 0, name 0, and zero fixed fields.
  Put32(&out, 0);
  Put32(&out, 32);
  PutName(&out, Name{std::uint16_t{0}});
  PutName(&out, Name{std::uint16_t{0}});
  // The 16 bytes so far are filled up to 32 with the zero fixed fields.
  out.resize(32, 0);

  for (const EntrySpec& wanted : entries) {
    EntryLayout layout;
    layout.start = out.size();
    Put32(&out, static_cast<std::uint32_t>(wanted.data.size()));
    Put32(&out, 0);  // HeaderSize, below
    layout.type = out.size();
    PutName(&out, wanted.type);
    layout.name = out.size();
    PutName(&out, wanted.name);
    Pad(&out);
    layout.fixedFields = out.size();
    Put32(&out, 0);       // DataVersion
    Put16(&out, 0x0030);  // MemoryFlags: moveable, pure
    Put16(&out, wanted.language);
    Put32(&out, 0);  // Version
    Put32(&out, 0);  // Characteristics
    layout.data = out.size();
    // The header size is known only after the names: 8 + 4 + 4 + 16 = 32 with two ids, 56 for
    // "CUSTOM" and "LONGNAME".
    PutU32At(&out, layout.start + 4, static_cast<std::uint32_t>(layout.data - layout.start));
    out.insert(out.end(), wanted.data.begin(), wanted.data.end());
    layout.dataEnd = out.size();
    Pad(&out);
    layout.end = out.size();
    res.entries.push_back(layout);
  }
  return res;
}

// Overwrites without growing, so both bytes must already exist.
void PutU16At(std::vector<std::uint8_t>* bytes, std::size_t offset, std::uint16_t value) {
  (*bytes)[offset] = static_cast<std::uint8_t>(value & 0xFF);
  (*bytes)[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32At(std::vector<std::uint8_t>* bytes, std::size_t offset, std::uint32_t value) {
  PutU16At(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
  PutU16At(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

ExactBytes::ExactBytes(std::span<const std::uint8_t> source, std::size_t size)
    : m_bytes(std::make_unique<std::uint8_t[]>(size)), m_size(size) {
  // A smaller size cuts the source; a larger one leaves zeros behind it.
  std::copy_n(source.begin(), std::min(size, source.size()), m_bytes.get());
}

}  // namespace norvale::test
