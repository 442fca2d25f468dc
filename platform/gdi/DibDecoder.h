// Decoding of packed device-independent bitmaps (header, colour table, pixels) and of the icon
// images stored in icon resources (the same, with a doubled height and a 1-bit mask after the
// pixels). Pure functions over a byte span: nothing is read outside it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gdi/Surface.h"
#include "win/ErrorTable.h"

namespace platform::gdi {

// Why a DIB was refused; tests assert on the id.
#define NV_DIB_ERRORS(X)                                                                \
  X(None, "decoded")                                                                    \
  X(TruncatedHeader, "shorter than its BITMAPINFOHEADER")                               \
  X(BadHeaderSize, "header size below 40 bytes")                                        \
  X(BadDimensions, "width or height zero, negative width, or above 16384")              \
  X(BadIconHeight, "icon image height not positive and even")                           \
  X(BadPlanes, "planes not 1")                                                          \
  X(UnsupportedDepth, "bits per pixel not 1, 4, 8, 16, 24 or 32")                       \
  X(UnsupportedCompression, "compression not BI_RGB, or BI_BITFIELDS at 16 or 32 bits") \
  X(TruncatedMasks, "colour masks cut short")                                           \
  X(TruncatedColorTable, "colour table cut short")                                      \
  X(TruncatedPixels, "pixel rows cut short")                                            \
  X(TruncatedIconMask, "icon mask rows cut short")

NV_ERROR_ENUM(DibError, NV_DIB_ERRORS)

enum class DibKind {
  Bitmap,     // a packed DIB as a bitmap resource stores it
  IconImage,  // an icon resource image: height doubled, AND mask after the colour pixels
};

struct DecodedDib {
  DibError error = DibError::None;
  Surface pixels;  // 0x00RRGGBB, top row first
  int bitsPerPixel = 0;
  std::vector<std::uint8_t> transparent;  // icon images: 1 where the mask bit is set
};

// Largest width or height accepted, in pixels.
constexpr int kMaxDibSide = 16384;

// A pixel whose colour index lies beyond the colour table decodes as black.
DecodedDib DecodeDib(std::span<const std::uint8_t> bytes, DibKind kind);

}  // namespace platform::gdi
