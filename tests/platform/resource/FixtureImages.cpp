// Building the test images byte by byte: bitmap and icon headers, colour tables, pixel rows and
// masks, in the stored layout of bitmap and icon resources.
#include "FixtureImages.h"

namespace norvale::test {
namespace {

// Builds bitmap and icon data by appending to a byte vector, so the order of the calls is the
// layout itself. Put16 and Put32 write numbers low byte first, and the header, palette and pixel
// helpers run in that order to form one image. BitmapFile and IconFile put file headers in front
// of such images, with sizes and offsets worked out before the image bytes are appended.
// IconGroupRecord writes only a directory, whose entries name images by id.
void Put16(std::vector<std::uint8_t>* out, unsigned value) {
  out->push_back(static_cast<std::uint8_t>(value & 0xFF));
  out->push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>* out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Rounds a row up to whole 32-bit units: 3 pixels at 4 bits are 12 bits, (12 + 31) / 32 = 1 unit,
// so 4 bytes.
constexpr std::size_t RowBytes(int width, int bitsPerPixel) {
  return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32) * 4;
}

// The stored height is passed separately from the pixel rows because an icon image doubles it to
// count its mask. The fields add up to the 40 bytes announced first.
void PutInfoHeader(std::vector<std::uint8_t>* out, int width, int storedHeight,
                   std::uint32_t imageSize) {
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(storedHeight));
  Put16(out, 1);  // planes
  Put16(out, 4);  // bits per pixel
  Put32(out, 0);  // no compression
  Put32(out, imageSize);
  Put32(out, 2835);  // 72 dpi, never read
  Put32(out, 2835);
  Put32(out, 16);  // colours used
  Put32(out, 16);  // colours important
}

// Entries are stored blue, green, red, zero: 0x800000 becomes 00 00 80 00.
void PutPalette(std::vector<std::uint8_t>* out) {
  for (std::uint32_t rgb : kPalette) {
    out->push_back(static_cast<std::uint8_t>(rgb & 0xFF));
    out->push_back(static_cast<std::uint8_t>((rgb >> 8) & 0xFF));
    out->push_back(static_cast<std::uint8_t>((rgb >> 16) & 0xFF));
    out->push_back(0);
  }
}

// Bottom row first; the high half of each byte is the left pixel.
template <typename IndexOf>
void PutPixels4(std::vector<std::uint8_t>* out, int width, int height, IndexOf indexOf) {
  for (int y = height - 1; y >= 0; --y) {
    // Starting from zero lets the two halves of a byte be combined with |= and leaves the padding
    // zero. The small bitmap's top row, indices 1, 2, 3, becomes 12 30 00 00.
    std::vector<std::uint8_t> row(RowBytes(width, 4), 0);
    for (int x = 0; x < width; ++x) {
      const auto index = static_cast<std::uint8_t>(indexOf(x, y) & 0x0F);
      row[static_cast<std::size_t>(x / 2)] |=
          (x % 2 == 0) ? static_cast<std::uint8_t>(index << 4) : index;
    }
    out->insert(out->end(), row.begin(), row.end());
  }
}

}  // namespace

std::vector<std::uint8_t> SmallBitmapDib() {
  std::vector<std::uint8_t> dib;
  const auto imageSize =
      static_cast<std::uint32_t>(RowBytes(kSmallBitmapWidth, 4) * kSmallBitmapHeight);
  PutInfoHeader(&dib, kSmallBitmapWidth, kSmallBitmapHeight, imageSize);
  PutPalette(&dib);
  PutPixels4(&dib, kSmallBitmapWidth, kSmallBitmapHeight, SmallBitmapIndex);
  return dib;
}

std::vector<std::uint8_t> BitmapFile(std::span<const std::uint8_t> packedDib) {
  constexpr std::uint32_t kFileHeaderSize = 14;
  constexpr std::uint32_t kPaletteBytes = 16 * 4;
  std::vector<std::uint8_t> file;
  file.push_back('B');
  file.push_back('M');
  Put32(&file, static_cast<std::uint32_t>(kFileHeaderSize + packedDib.size()));
  Put32(&file, 0);
  // Where the pixels start: 14 + 40 + 64 = 118. This holds only for a DIB with a 40-byte header
  // and a 16-colour palette, as PutInfoHeader and PutPalette write it.
  Put32(&file, kFileHeaderSize + 40 + kPaletteBytes);
  file.insert(file.end(), packedDib.begin(), packedDib.end());
  return file;
}

std::vector<std::uint8_t> IconImage(int size, int fill) {
  const std::size_t colourBytes = RowBytes(size, 4) * static_cast<std::size_t>(size);
  const std::size_t maskRow = RowBytes(size, 1);
  std::vector<std::uint8_t> image;
  // For size 16 the image size is 16 rows of 8 colour bytes plus 16 rows of 4 mask bytes, 192 in
  // all.
  PutInfoHeader(&image, size, 2 * size,
                static_cast<std::uint32_t>(colourBytes + maskRow * static_cast<std::size_t>(size)));
  PutPalette(&image);
  // The transparent pixel gets index 0, black, so that combining it with the background by XOR
  // leaves the background unchanged.
  PutPixels4(&image, size, size, [&](int x, int y) { return (x == 0 && y == 0) ? 0 : fill; });
  // The mask, bottom row first as well: only the top-left pixel is transparent.
  for (int y = size - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(maskRow, 0);
    // A set mask bit means transparent, and the highest bit is the leftmost pixel. Row 0 is the
    // top one, so it is written last.
    if (y == 0) row[0] = 0x80;
    image.insert(image.end(), row.begin(), row.end());
  }
  return image;
}

std::vector<std::uint8_t> IconFile(std::span<const IconImageSpec> images) {
  std::vector<std::vector<std::uint8_t>> bits;
  // The images are built first because the directory in front of them needs their byte sizes.
  for (const IconImageSpec& wanted : images) bits.push_back(IconImage(wanted.size, wanted.fill));
  std::vector<std::uint8_t> file;
  Put16(&file, 0);  // reserved
  Put16(&file, 1);  // icon
  Put16(&file, static_cast<unsigned>(images.size()));
  // The first image follows the 6-byte header and one 16-byte entry per image. With sizes 16, 32
  // and 48 the offsets are 54, 54 + 296 = 350 and 350 + 744 = 1094.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    file.push_back(static_cast<std::uint8_t>(images[i].size & 0xFF));
    file.push_back(static_cast<std::uint8_t>(images[i].size & 0xFF));
    file.push_back(16);  // colours
    file.push_back(0);
    Put16(&file, 1);  // planes
    Put16(&file, 4);  // bits per pixel
    Put32(&file, static_cast<std::uint32_t>(bits[i].size()));
    Put32(&file, offset);
    offset += static_cast<std::uint32_t>(bits[i].size());
  }
  // Must keep the order of the directory entries, or the offsets would point at the wrong images.
  for (const std::vector<std::uint8_t>& image : bits)
    file.insert(file.end(), image.begin(), image.end());
  return file;
}

std::vector<std::uint8_t> IconGroupRecord(std::span<const GroupEntrySpec> entries) {
  std::vector<std::uint8_t> record;
  Put16(&record, 0);
  Put16(&record, 1);
  Put16(&record, static_cast<unsigned>(entries.size()));
  for (const GroupEntrySpec& e : entries) {
    record.push_back(static_cast<std::uint8_t>(e.size & 0xFF));
    record.push_back(static_cast<std::uint8_t>(e.size & 0xFF));
    // 4 bits give 16 colours; from 8 bits on the count no longer fits a byte and is stored as 0.
    record.push_back(e.bitCount >= 8 ? 0 : static_cast<std::uint8_t>(1u << e.bitCount));
    record.push_back(0);
    Put16(&record, 1);
    Put16(&record, static_cast<unsigned>(e.bitCount));
    Put32(&record, e.bytes);
    // A 16-bit id stands where an icon file has a 32-bit offset, so an entry takes 14 bytes, not
    // 16.
    Put16(&record, e.id);
  }
  return record;
}

}  // namespace norvale::test
