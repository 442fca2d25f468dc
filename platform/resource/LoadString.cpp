// LoadString: string tables are stored in blocks of 16 counted strings (a length, then that many
// UTF-16 units, no null); string id n is string n % 16 of block n / 16 + 1.
#include <cstring>

#include "resource/Lookup.h"
#include "win/LittleEndian.h"

namespace platform::resource {
namespace {

constexpr UINT kStringsPerBlock = 16;

// The units of string `index` in a block, or nothing when the block is cut short before it.
std::optional<std::span<const std::uint8_t>> StringInBlock(std::span<const std::uint8_t> block,
                                                           UINT index) {
  std::size_t pos = 0;
  for (UINT i = 0;; ++i) {
    if (block.size() - pos < 2) return std::nullopt;
    const std::size_t bytes = std::size_t{ReadU16(block, pos)} * 2;
    pos += 2;
    if (block.size() - pos < bytes) return std::nullopt;
    if (i == index) return block.subspan(pos, bytes);
    pos += bytes;
  }
}

}  // namespace
}  // namespace platform::resource

// As on the device: copies at most bufferLength - 1 units and a null, and returns the units
// copied; with bufferLength 0, stores a read-only pointer to the string itself (not
// null-terminated) in the buffer and returns its length. 0 when there is no such string.
int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferLength) {
  using namespace platform::resource;
  if (buffer == nullptr || bufferLength < 0 || id > 0xFFFF) return 0;
  const auto block = static_cast<WORD>(id / kStringsPerBlock + 1);
  const ResEntry* entry = FindEntry(instance, RT_STRING, MAKEINTRESOURCE(block), std::nullopt);
  if (entry == nullptr) return 0;
  const std::optional<std::span<const std::uint8_t>> text =
      StringInBlock(entry->data, id % kStringsPerBlock);
  if (!text || text->empty()) return 0;
  const std::size_t length = text->size() / 2;

  if (bufferLength == 0) {
    // The pointer must be usable as a WCHAR pointer, so the string has to sit at an even address.
    if (reinterpret_cast<std::uintptr_t>(text->data()) % alignof(WCHAR) != 0) return 0;
    const auto* units = reinterpret_cast<const WCHAR*>(text->data());
    std::memcpy(buffer, &units, sizeof units);
    return static_cast<int>(length);
  }
  const std::size_t copied = std::min(length, static_cast<std::size_t>(bufferLength - 1));
  for (std::size_t i = 0; i < copied; ++i) buffer[i] = platform::ReadU16(*text, i * 2);
  buffer[copied] = 0;
  return static_cast<int>(copied);
}
