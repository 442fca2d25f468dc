// Reading little-endian integers out of stored bytes (resources, bitmaps, templates, menu bar
// records) at any alignment: such data sits wherever its file put it, so it is copied out byte
// by byte, never read through a cast pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// The caller has checked that the bytes are there.
constexpr std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

constexpr std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(ReadU16(bytes, offset)) |
         (static_cast<std::uint32_t>(ReadU16(bytes, offset + 2)) << 16);
}

// Rounds up to the next multiple of 4; `value` must be at most SIZE_MAX - 3.
constexpr std::size_t AlignUp4(std::size_t value) {
  return (value + 3) & ~std::size_t{3};
}

}  // namespace platform
