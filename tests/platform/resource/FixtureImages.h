// Small images for the resource tests, made in code so that the build-time fixture files and
// the tests' expectations come from the same place: a 4-bit bitmap and 4-bit icon images, each
// with a known colour where the tests look.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace norvale::test {

// The 16 colours of the 4-bit images, 0x00RRGGBB.
inline constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The bitmap in the test script: 3 x 2 pixels, 4 bits per pixel, bottom-up, rows padded to 4
// bytes. Its pixel (x, y), y counted from the top, has colour index SmallBitmapIndex(x, y).
inline constexpr int kSmallBitmapWidth = 3;
inline constexpr int kSmallBitmapHeight = 2;
constexpr int SmallBitmapIndex(int x, int y) {
  return 1 + x + 3 * y;
}
std::vector<std::uint8_t> SmallBitmapDib();
// A bitmap file: the 14-byte file header, then the packed DIB.
std::vector<std::uint8_t> BitmapFile(std::span<const std::uint8_t> packedDib);

// An icon image as an icon resource holds it: a size x size, 4-bit image filled with colour
// index `fill`, whose mask makes the top-left pixel transparent and the rest opaque.
std::vector<std::uint8_t> IconImage(int size, int fill);

struct IconImageSpec {
  int size = 0;
  int fill = 0;
};
// The images of the icon in the test script, in file order: 16, 32 and 48 pixels square, each
// in its own colour so a test can tell which one it got.
inline constexpr std::array<IconImageSpec, 3> kTestIconImages = {
    {{16, 9 /* red */}, {32, 12 /* blue */}, {48, 10 /* green */}}};
// An icon file holding the given images.
std::vector<std::uint8_t> IconFile(std::span<const IconImageSpec> images);

// An icon group record (RT_GROUP_ICON) naming one RT_ICON per image, ids from `firstId` on.
struct GroupEntrySpec {
  int size = 0;  // 256 is stored as 0
  int bitCount = 4;
  std::uint32_t bytes = 0;
  std::uint16_t id = 0;
};
std::vector<std::uint8_t> IconGroupRecord(std::span<const GroupEntrySpec> entries);

}  // namespace norvale::test
