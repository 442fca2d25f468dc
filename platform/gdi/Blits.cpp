// Copies between DCs (BitBlt, StretchBlt with nearest-neighbour scaling and the raster
// operations) and single-pixel access.
#include <cstdlib>

#include "gdi/Canvas.h"
#include "gdi/Color.h"
#include "gdi/Gdi.h"

using namespace platform;
using namespace platform::gdi;

namespace {

bool NeedsSource(DWORD rop) {
  return rop == SRCCOPY || rop == NOTSRCCOPY || rop == SRCAND || rop == SRCPAINT ||
         rop == SRCINVERT;
}

std::uint32_t Combine(DWORD rop, std::uint32_t dst, std::uint32_t src) {
  switch (rop) {
    case NOTSRCCOPY:
      return ~src & kRgbMask;
    case SRCAND:
      return dst & src;
    case SRCPAINT:
      return dst | src;
    case SRCINVERT:
      return dst ^ src;
    default:  // SRCCOPY
      return src;
  }
}

// A copy of the source pixels a blit reads, taken first so that a blit within one surface reads
// the pixels as they were before it started writing.
struct SourceBlock {
  RECT rect{0, 0, 0, 0};  // surface coordinates
  std::vector<std::uint32_t> pixels;

  SourceBlock(const Surface& surface, const RECT& wanted)
      : rect(Intersect(wanted, RECT{0, 0, surface.width, surface.height})) {
    for (LONG y = rect.top; y < rect.bottom; ++y) {
      for (LONG x = rect.left; x < rect.right; ++x) pixels.push_back(surface.at(x, y));
    }
  }
  const std::uint32_t* At(LONG x, LONG y) const {
    if (!Contains(rect, x, y)) return nullptr;
    const auto index =
        static_cast<std::size_t>(y - rect.top) * static_cast<std::size_t>(rect.right - rect.left) +
        static_cast<std::size_t>(x - rect.left);
    return &pixels[index];
  }
};

// Which of `sourceLength` source pixels the destination pixel `i` of `destLength` samples: the one
// under its centre, mirrored when the two lengths have opposite signs.
// `i` is below 2^31 (both ends of the destination are clamped), so 64 unsigned bits hold the
// product.
LONG Sample(std::int64_t i, std::int64_t destLength, std::int64_t sourceLength) {
  const auto d = static_cast<std::uint64_t>(std::llabs(destLength));
  const auto s = static_cast<std::uint64_t>(std::llabs(sourceLength));
  std::uint64_t index = ((2 * static_cast<std::uint64_t>(i) + 1) * s) / (2 * d);
  if ((destLength < 0) != (sourceLength < 0)) index = s - 1 - index;
  return static_cast<LONG>(index);
}

BOOL Blit(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw, int sh,
          DWORD rop) {
  if (!NeedsSource(rop)) return PatBlt(dst, x, y, width, height, rop);
  const auto canvas = Canvas::Of(dst);
  const DeviceContext* source = FindDc(src);
  const Surface* sourceSurface = source ? TargetSurface(*source) : nullptr;
  if (!canvas || !sourceSurface) return FALSE;
  if (width == 0 || height == 0 || sw == 0 || sh == 0) return TRUE;

  const POINT so = EffectiveOrigin(*source);
  const RECT sourceRect =
      ClampedOffset(Normalized({sx, sy, ClampedAdd(sx, sw), ClampedAdd(sy, sh)}), so.x, so.y);
  const SourceBlock block(*sourceSurface, sourceRect);
  const RECT destRect = Clamped(Normalized({x, y, ClampedAdd(x, width), ClampedAdd(y, height)}));
  canvas->ForEachPixelXY(destRect, [&](std::uint32_t& pixel, LONG lx, LONG ly) {
    // Pixels whose source lies outside the source surface are left as they are.
    const LONG px =
        ClampedAdd(sourceRect.left, Sample(std::int64_t{lx} - destRect.left, width, sw));
    const LONG py = ClampedAdd(sourceRect.top, Sample(std::int64_t{ly} - destRect.top, height, sh));
    if (const std::uint32_t* s = block.At(px, py)) pixel = Combine(rop, pixel, *s);
  });
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
  return Blit(dst, x, y, width, height, src, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw,
                int sh, DWORD rop) {
  return Blit(dst, x, y, width, height, src, sx, sy, sw, sh, rop);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  const auto canvas = Canvas::Of(hdc);
  std::uint32_t* pixel = canvas ? canvas->PixelAt(x, y) : nullptr;
  if (!pixel) return CLR_INVALID;
  *pixel = ToPixel(color);
  return ToColorRef(*pixel);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  const auto canvas = Canvas::Of(hdc);
  const std::uint32_t* pixel = canvas ? canvas->PixelAt(x, y) : nullptr;
  return pixel ? ToColorRef(*pixel) : CLR_INVALID;
}
