// Packed DIB decoding: header validation with overflow-safe sizes, colour tables, BI_RGB pixels
// of 1 to 32 bits, BI_BITFIELDS masks at 16 and 32 bits, and the AND mask of icon images.
#include "gdi/DibDecoder.h"

#include <array>
#include <bit>
#include <cstdlib>

#include "win/LittleEndian.h"

namespace platform::gdi {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint64_t kInfoHeaderSize = 40;

// Row size in bytes, padded to 4; at most 16384 * 32 bits, so no overflow in 64 bits.
std::uint64_t Stride(std::uint64_t width, std::uint64_t bitsPerPixel) {
  return ((width * bitsPerPixel + 31) / 32) * 4;
}

// One channel of a BI_BITFIELDS (or 5-5-5) pixel, scaled to 0..255.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;

  explicit Channel(std::uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    max = m >> shift;
  }
  std::uint32_t Extract(std::uint32_t pixel) const {
    if (max == 0) return 0;
    const std::uint64_t value = (pixel & mask) >> shift;
    return static_cast<std::uint32_t>((value * 255 + max / 2) / max);
  }
};

struct Header {
  std::uint64_t headerSize = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // of the image, without the icon's doubling
  bool topDown = false;
  std::uint32_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::uint64_t colorsUsed = 0;
};

DibError ReadHeader(std::span<const std::uint8_t> b, DibKind kind, Header* h) {
  if (b.size() < kInfoHeaderSize) return DibError::TruncatedHeader;
  h->headerSize = ReadU32(b, 0);
  if (h->headerSize < kInfoHeaderSize) return DibError::BadHeaderSize;
  if (h->headerSize > b.size()) return DibError::TruncatedHeader;
  h->width = static_cast<std::int32_t>(ReadU32(b, 4));
  std::int64_t height = static_cast<std::int32_t>(ReadU32(b, 8));
  if (kind == DibKind::IconImage) {
    if (height <= 0 || height % 2 != 0) return DibError::BadIconHeight;
    height /= 2;
  }
  h->topDown = height < 0;
  h->height = std::abs(height);
  if (h->width <= 0 || h->width > kMaxDibSide || h->height == 0 || h->height > kMaxDibSide) {
    return DibError::BadDimensions;
  }
  if (ReadU16(b, 12) != 1) return DibError::BadPlanes;
  h->bitsPerPixel = ReadU16(b, 14);
  switch (h->bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return DibError::UnsupportedDepth;
  }
  h->compression = ReadU32(b, 16);
  const bool bitfieldsAllowed = h->bitsPerPixel == 16 || h->bitsPerPixel == 32;
  if (h->compression != kBiRgb && !(h->compression == kBiBitfields && bitfieldsAllowed)) {
    return DibError::UnsupportedCompression;
  }
  h->colorsUsed = ReadU32(b, 32);
  return DibError::None;
}

// Where everything after the header lies, and what the colour masks and table say.
struct Layout {
  std::array<std::uint32_t, 3> masks{};  // red, green, blue at 16 and 32 bits
  std::vector<std::uint32_t> palette;    // 1 to 8 bits: 2^bpp entries, black beyond the table
  std::uint64_t pixelsAt = 0;
  std::uint64_t stride = 0;
  std::uint64_t maskAt = 0;  // icon images: the AND mask after the pixels
  std::uint64_t maskStride = 0;
};

// After the header: the three colour masks (BI_BITFIELDS with a plain 40-byte header; the
// larger header versions hold them inside), the colour table, the pixel rows, and for an icon
// image the mask rows; each checked to lie within the bytes.
DibError ReadLayout(std::span<const std::uint8_t> b, DibKind kind, const Header& h, Layout* l) {
  std::uint64_t at = h.headerSize;
  l->masks = {0x7C00, 0x03E0, 0x001F};  // 5-5-5 for BI_RGB at 16 bits
  if (h.bitsPerPixel == 32) l->masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
  if (h.compression == kBiBitfields) {
    const std::uint64_t maskAt = h.headerSize == kInfoHeaderSize ? at : kInfoHeaderSize;
    if (h.headerSize == kInfoHeaderSize) at += 12;
    if (maskAt + 12 > b.size()) return DibError::TruncatedMasks;
    l->masks = {ReadU32(b, maskAt), ReadU32(b, maskAt + 4), ReadU32(b, maskAt + 8)};
  }

  std::uint64_t tableEntries = h.colorsUsed;
  if (h.bitsPerPixel <= 8 && tableEntries == 0) tableEntries = std::uint64_t{1} << h.bitsPerPixel;
  const std::uint64_t tableAt = at;
  if (tableAt + tableEntries * 4 > b.size()) return DibError::TruncatedColorTable;
  at += tableEntries * 4;
  // Indices beyond the table are black; only 2^bpp entries are reachable anyway.
  if (h.bitsPerPixel <= 8) {
    l->palette.assign(std::size_t{1} << h.bitsPerPixel, 0);
    const std::uint64_t usable = std::min<std::uint64_t>(tableEntries, l->palette.size());
    for (std::uint64_t i = 0; i < usable; ++i) {
      const std::uint64_t e = tableAt + i * 4;  // blue, green, red, reserved
      l->palette[i] = (static_cast<std::uint32_t>(b[e + 2]) << 16) |
                      (static_cast<std::uint32_t>(b[e + 1]) << 8) | b[e];
    }
  }

  const std::uint64_t rows = static_cast<std::uint64_t>(h.height);
  l->pixelsAt = at;
  l->stride = Stride(static_cast<std::uint64_t>(h.width), h.bitsPerPixel);
  if (at + l->stride * rows > b.size()) return DibError::TruncatedPixels;
  l->maskStride = Stride(static_cast<std::uint64_t>(h.width), 1);
  l->maskAt = at + l->stride * rows;
  if (kind == DibKind::IconImage && l->maskAt + l->maskStride * rows > b.size()) {
    return DibError::TruncatedIconMask;
  }
  return DibError::None;
}

void DecodePixels(std::span<const std::uint8_t> b, const Header& h, const Layout& l,
                  Surface* pixels) {
  const int width = static_cast<int>(h.width);
  const int height = static_cast<int>(h.height);
  const Channel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
  for (int y = 0; y < height; ++y) {
    // Bottom-up data stores the bottom row first.
    const std::uint64_t storedRow = h.topDown ? y : height - 1 - y;
    const std::uint64_t row = l.pixelsAt + storedRow * l.stride;
    for (int x = 0; x < width; ++x) {
      const std::uint64_t ux = static_cast<std::uint64_t>(x);
      std::uint32_t pixel = 0;
      switch (h.bitsPerPixel) {
        case 1:
          pixel = l.palette[(b[row + ux / 8] >> (7 - ux % 8)) & 1];  // most significant bit first
          break;
        case 4:
          pixel = l.palette[(b[row + ux / 2] >> (ux % 2 ? 0 : 4)) & 0xF];  // high nibble left
          break;
        case 8:
          pixel = l.palette[b[row + ux]];
          break;
        case 24: {
          const std::uint64_t p = row + ux * 3;
          pixel = (static_cast<std::uint32_t>(b[p + 2]) << 16) |
                  (static_cast<std::uint32_t>(b[p + 1]) << 8) | b[p];
          break;
        }
        default: {  // 16 and 32 bits, by their masks
          const std::uint32_t raw =
              h.bitsPerPixel == 16 ? ReadU16(b, row + ux * 2) : ReadU32(b, row + ux * 4);
          pixel = (red.Extract(raw) << 16) | (green.Extract(raw) << 8) | blue.Extract(raw);
          break;
        }
      }
      pixels->at(x, y) = pixel;
    }
  }
}

// The icon image's AND mask, always bottom-up: 1 where the pixel is transparent.
std::vector<std::uint8_t> DecodeMask(std::span<const std::uint8_t> b, const Header& h,
                                     const Layout& l) {
  const int width = static_cast<int>(h.width);
  const int height = static_cast<int>(h.height);
  std::vector<std::uint8_t> transparent(
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const std::uint64_t row = l.maskAt + static_cast<std::uint64_t>(height - 1 - y) * l.maskStride;
    for (int x = 0; x < width; ++x) {
      const std::uint64_t ux = static_cast<std::uint64_t>(x);
      transparent[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + ux] =
          (b[row + ux / 8] >> (7 - ux % 8)) & 1;
    }
  }
  return transparent;
}

}  // namespace

DecodedDib DecodeDib(std::span<const std::uint8_t> b, DibKind kind) {
  DecodedDib out;
  Header h;
  if ((out.error = ReadHeader(b, kind, &h)) != DibError::None) return out;
  Layout layout;
  if ((out.error = ReadLayout(b, kind, h, &layout)) != DibError::None) return out;

  out.pixels = Surface(static_cast<int>(h.width), static_cast<int>(h.height), 0);
  out.bitsPerPixel = static_cast<int>(h.bitsPerPixel);
  DecodePixels(b, h, layout, &out.pixels);
  if (kind == DibKind::IconImage) out.transparent = DecodeMask(b, h, layout);
  return out;
}

}  // namespace platform::gdi
