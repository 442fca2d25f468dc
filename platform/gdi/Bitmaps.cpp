// Bitmap creation: empty compatible bitmaps, device-dependent bits (CreateBitmap) and packed
// DIBs; and read access to a bitmap's pixels.
#include "gdi/DibDecoder.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "gdi/Objects.h"
#include "win/HandleTable.h"

using namespace platform;
using namespace platform::gdi;

namespace {

bool ValidSize(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxDibSide && height <= kMaxDibSide;
}

HBITMAP AddBitmap(Surface surface, int bitsPerPixel) {
  return ToHandle<HBITMAP>(AddObject(GdiObject{BitmapObject{std::move(surface), bitsPerPixel, 0}}));
}

// One pixel of device-dependent bits: rows padded to 2 bytes, top row first. Monochrome bits
// are white where set; 16 bits are 5-5-5; 24 and 32 bits are blue, green, red (, unused).
std::uint32_t DdbPixel(const std::uint8_t* row, int x, UINT bitsPerPixel) {
  const std::size_t ux = static_cast<std::size_t>(x);
  switch (bitsPerPixel) {
    case 1:
      return ((row[ux / 8] >> (7 - ux % 8)) & 1) ? 0x00FFFFFF : 0;
    case 16: {
      const std::uint32_t v = row[ux * 2] | (static_cast<std::uint32_t>(row[ux * 2 + 1]) << 8);
      const auto scale = [](std::uint32_t c) { return (c * 255 + 15) / 31; };
      return (scale((v >> 10) & 31) << 16) | (scale((v >> 5) & 31) << 8) | scale(v & 31);
    }
    default: {
      const std::size_t step = bitsPerPixel / 8;
      const std::uint8_t* p = row + ux * step;
      return (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) |
             p[0];
    }
  }
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  // Every surface here is 32-bit colour, so a compatible bitmap is too, whatever the DC holds.
  if (!ValidSize(width, height)) return nullptr;
  return AddBitmap(Surface(width, height, 0), 32);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || !ValidSize(width, height)) return nullptr;
  const bool readable =
      bitsPerPixel == 1 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
  // 4 and 8 bits would need the device palette; they are accepted only without initial bits.
  if (!readable && !((bitsPerPixel == 4 || bitsPerPixel == 8) && !bits)) return nullptr;
  Surface surface(width, height, 0);
  if (bits) {
    const std::size_t stride = ((static_cast<std::size_t>(width) * bitsPerPixel + 15) / 16) * 2;
    const auto* data = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* row = data + static_cast<std::size_t>(y) * stride;
      for (int x = 0; x < width; ++x) surface.at(x, y) = DdbPixel(row, x, bitsPerPixel);
    }
  }
  return AddBitmap(std::move(surface), static_cast<int>(bitsPerPixel));
}

namespace platform::gdi {

HBITMAP CreateBitmapFromPackedDib(std::span<const std::uint8_t> dib) {
  DecodedDib decoded = DecodeDib(dib, DibKind::Bitmap);
  if (decoded.error != DibError::None) return nullptr;
  return AddBitmap(std::move(decoded.pixels), decoded.bitsPerPixel);
}

const Surface* BitmapPixels(HBITMAP bitmap) {
  const BitmapObject* object = FindAs<BitmapObject>(FromHandle(bitmap));
  return object ? &object->surface : nullptr;
}

}  // namespace platform::gdi
