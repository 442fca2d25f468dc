// Fonts rendered at build time: for each font request the platform itself makes, the face the
// font mapper chose for it, its metrics and its glyphs for printable ASCII, Latin-1 and the
// platform's few other characters, as the mapper and FreeType produced them (tools/fontbake
// writes the table).
#pragma once

#include <cstdint>
#include <iterator>
#include <span>

#include "text/FontMetrics.h"
#include "win/WinTypes.h"

namespace platform::text {

// The characters baked for every face: U+0020..U+007E, U+00A0..U+00FF, and the few others the
// platform itself draws (the input panel's backspace and enter keys), in ascending order.
inline constexpr int kBakedAsciiCount = 0x7F - 0x20;
inline constexpr int kBakedLatin1Count = 0x100 - 0xA0;
inline constexpr char32_t kBakedExtras[] = {0x2190, 0x21B5};
inline constexpr int kBakedGlyphCount =
    kBakedAsciiCount + kBakedLatin1Count + static_cast<int>(std::size(kBakedExtras));

// The position of `cp` among the baked characters, or -1 when it is not one of them.
constexpr int BakedIndex(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp - 0x20);
  if (cp >= 0xA0 && cp < 0x100) return kBakedAsciiCount + static_cast<int>(cp - 0xA0);
  for (std::size_t i = 0; i < std::size(kBakedExtras); ++i) {
    if (kBakedExtras[i] == cp) return kBakedAsciiCount + kBakedLatin1Count + static_cast<int>(i);
  }
  return -1;
}

constexpr char32_t BakedCodePoint(int index) {
  if (index < kBakedAsciiCount) return static_cast<char32_t>(0x20 + index);
  index -= kBakedAsciiCount;
  if (index < kBakedLatin1Count) return static_cast<char32_t>(0xA0 + index);
  return kBakedExtras[index - kBakedLatin1Count];
}

struct BakedGlyph {
  std::int16_t advance;
  std::int16_t left;
  std::int16_t top;
  std::uint16_t width;
  std::uint16_t height;
  std::uint32_t offset;  // of its coverage, width * height bytes row by row, in the face's data
};

struct BakedFace {
  // The request, as the mapper tells requests apart.
  const char* family;  // after the Windows names are mapped (MappedFamily)
  LONG lfHeight;
  bool bold;
  bool italic;
  // What it resolved to.
  const char* faceFamily;
  const char* faceFile;
  bool serif;
  FontMetrics metrics;
  const BakedGlyph* glyphs;  // kBakedGlyphCount, in BakedCodePoint order
  const std::uint8_t* coverage;
};

// The table built into this program; empty when it was built without baked fonts.
std::span<const BakedFace> BakedFaces();

}  // namespace platform::text
