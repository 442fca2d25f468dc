// Reading icon group records and choosing an image of the group.
#include "resource/IconGroup.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "win/LittleEndian.h"

namespace platform::resource {
namespace {

// Turns a group record into a list of entries, then picks one by size and colour depth. Both
// pickers need a list with at least one entry, which a successful parse guarantees, and return a
// reference into the caller's vector, so that vector must outlive the result.
constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 14;
constexpr WORD kTypeIcon = 1;

// A stored width or height of 0 stands for 256, which does not fit in the byte.
int Dimension(std::uint8_t stored) {
  return stored == 0 ? 256 : stored;
}

// Area counts first: 48 x 48 at 8 bits (2304) ranks above 32 x 32 at 32 bits (1024).
auto AreaThenDepth(const IconGroupEntry& e) {
  return std::make_tuple(e.width * e.height, e.bitCount);
}

}  // namespace

std::optional<std::vector<IconGroupEntry>> ParseIconGroup(std::span<const std::uint8_t> record) {
  if (record.size() < kHeaderSize) return std::nullopt;
  if (ReadU16(record, 0) != 0 || ReadU16(record, 2) != kTypeIcon) return std::nullopt;
  const std::size_t count = ReadU16(record, 4);
  // Counts the whole entries that fit, so the subspans below stay inside the record. A count of 2
  // needs 34 bytes; with 33, 27 / 14 gives 1 and the record is refused. Extra bytes at the end are
  // accepted.
  if (count == 0 || (record.size() - kHeaderSize) / kEntrySize < count) return std::nullopt;
  std::vector<IconGroupEntry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::uint8_t> e =
        record.subspan(kHeaderSize + i * kEntrySize, kEntrySize);
    entries.push_back(IconGroupEntry{.width = Dimension(e[0]),
                                     .height = Dimension(e[1]),
                                     .bitCount = ReadU16(e, 6),
                                     .bytes = ReadU32(e, 8),
                                     .id = ReadU16(e, 12)});
  }
  return entries;
}

const IconGroupEntry& PickStandardIcon(const std::vector<IconGroupEntry>& entries) {
  const IconGroupEntry* best = nullptr;
  for (const IconGroupEntry& e : entries) {
    // The strict comparison keeps the first of several equally deep images.
    if (e.width == 32 && e.height == 32 && (best == nullptr || e.bitCount > best->bitCount)) {
      best = &e;
    }
  }
  if (best != nullptr) return *best;
  return *std::max_element(entries.begin(), entries.end(),
                           [](const IconGroupEntry& a, const IconGroupEntry& b) {
                             return AreaThenDepth(a) < AreaThenDepth(b);
                           });
}

const IconGroupEntry& PickIconNearest(const std::vector<IconGroupEntry>& entries, int width,
                                      int height) {
  // Smaller is better: the distance, then the negated area and depth so larger ones win ties.
  const auto rank = [&](const IconGroupEntry& e) {
    // Asked for 40 x 40, images of 32 x 32 and 48 x 48 are both 16 away; -2304 is less than -1024,
    // so the 48 x 48 one wins.
    return std::make_tuple(std::abs(e.width - width) + std::abs(e.height - height),
                           -(e.width * e.height), -e.bitCount);
  };
  return *std::min_element(
      entries.begin(), entries.end(),
      [&](const IconGroupEntry& a, const IconGroupEntry& b) { return rank(a) < rank(b); });
}

}  // namespace platform::resource
