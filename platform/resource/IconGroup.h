// The group record of an icon resource (RT_GROUP_ICON): which images of the icon there are, and
// picking one of them for a wanted size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "win/WinTypes.h"

namespace platform::resource {

struct IconGroupEntry {
  int width = 0;   // 1 to 256
  int height = 0;  // 1 to 256
  int bitCount = 0;
  DWORD bytes = 0;  // the size the group gives for the image; the image resource's own counts
  WORD id = 0;      // the RT_ICON resource holding the image
};

// A 6-byte header (reserved 0, type 1, count) and `count` 14-byte entries. Nothing when the
// record is malformed, shorter than its count says, or lists no image.
std::optional<std::vector<IconGroupEntry>> ParseIconGroup(std::span<const std::uint8_t> record);

// LoadIcon's choice: the 32 x 32 image (the deepest if there are several), else the largest.
const IconGroupEntry& PickStandardIcon(const std::vector<IconGroupEntry>& entries);
// The image closest to the asked size; of equally close ones the larger, then the deeper.
const IconGroupEntry& PickIconNearest(const std::vector<IconGroupEntry>& entries, int width,
                                      int height);

}  // namespace platform::resource
