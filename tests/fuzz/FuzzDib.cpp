// The DIB fuzz body: the bytes decoded as a bitmap and as an icon image (and taken as the bits
// of CreateBitmap); what decodes is blitted and drawn onto a small surface (whose pixels must
// then be the picture's), read back with GetObject and GetIconInfo, and deleted, leaving no
// object or DC behind.
#include <algorithm>
#include <vector>

#include "FuzzBodies.h"
#include "FuzzCheck.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"

namespace norvale::test {
namespace {

using platform::gdi::Surface;

// Small, so that a large picture is mostly clipped away, which is where edge faults hide.
constexpr int kTargetSide = 12;

struct SurfaceDc {
  Surface surface{kTargetSide, kTargetSide, 0x00123456};
  HDC dc = platform::gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, kTargetSide, kTargetSide});

  SurfaceDc() { NV_FUZZ_CHECK(dc != nullptr, "a DC on a surface"); }
  ~SurfaceDc() { NV_FUZZ_CHECK(DeleteDC(dc) == TRUE, "DeleteDC of a surface DC"); }
  SurfaceDc(const SurfaceDc&) = delete;
  SurfaceDc& operator=(const SurfaceDc&) = delete;
};

void CheckBitmap(HBITMAP bitmap) {
  BITMAP bm{};
  NV_FUZZ_CHECK(GetObject(bitmap, sizeof bm, &bm) == sizeof bm, "GetObject of a decoded bitmap");
  NV_FUZZ_CHECK(bm.bmWidth > 0 && bm.bmHeight > 0 && bm.bmPlanes == 1 && bm.bmWidthBytes > 0,
                "a decoded bitmap's size");
  const Surface* pixels = platform::gdi::BitmapPixels(bitmap);
  NV_FUZZ_CHECK(pixels && pixels->width == bm.bmWidth && pixels->height == bm.bmHeight,
                "a decoded bitmap's pixels");

  SurfaceDc target;
  const HDC memory = CreateCompatibleDC(target.dc);
  NV_FUZZ_CHECK(memory != nullptr, "CreateCompatibleDC");
  const HGDIOBJ old = SelectObject(memory, bitmap);
  NV_FUZZ_CHECK(old != nullptr, "SelectObject of a decoded bitmap");

  // A plain copy: every pixel both cover is the picture's.
  NV_FUZZ_CHECK(BitBlt(target.dc, 0, 0, kTargetSide, kTargetSide, memory, 0, 0, SRCCOPY) == TRUE,
                "BitBlt");
  const int w = std::min(kTargetSide, pixels->width);
  const int h = std::min(kTargetSide, pixels->height);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      NV_FUZZ_CHECK(target.surface.at(x, y) == pixels->at(x, y), "BitBlt copies the pixels");
      NV_FUZZ_CHECK(GetPixel(memory, x, y) == GetPixel(target.dc, x, y), "GetPixel");
    }
  }
  // Copies that hang over every edge of the source and of the target, and scaled ones.
  const LONG bw = bm.bmWidth;
  const LONG bh = bm.bmHeight;
  BitBlt(target.dc, -3, -5, static_cast<int>(bw), static_cast<int>(bh), memory, 0, 0, SRCCOPY);
  BitBlt(target.dc, 2, 3, kTargetSide, kTargetSide, memory, static_cast<int>(bw) - 4,
         static_cast<int>(bh) - 2, SRCINVERT);
  StretchBlt(target.dc, 0, 0, kTargetSide, kTargetSide, memory, 0, 0, static_cast<int>(bw),
             static_cast<int>(bh), SRCCOPY);
  StretchBlt(target.dc, kTargetSide, 1, -kTargetSide - 3, kTargetSide / 2, memory,
             static_cast<int>(bw) / 2, 0, static_cast<int>(bw), -static_cast<int>(bh), SRCAND);

  NV_FUZZ_CHECK(SelectObject(memory, old) == bitmap, "SelectObject gives the bitmap back");
  NV_FUZZ_CHECK(DeleteDC(memory) == TRUE, "DeleteDC of a memory DC");
  NV_FUZZ_CHECK(DeleteObject(bitmap) == TRUE, "DeleteObject of a decoded bitmap");
  NV_FUZZ_CHECK(!platform::gdi::IsLiveObject(bitmap), "a deleted bitmap stays alive");
}

void CheckIcon(HICON icon) {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
  NV_FUZZ_CHECK(platform::gdi::IconPixels(icon, &width, &height, &argb), "IconPixels");
  NV_FUZZ_CHECK(
      width > 0 && height > 0 &&
          argb.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
      "a decoded icon's pixels match its size");

  {
    SurfaceDc target;
    NV_FUZZ_CHECK(DrawIcon(target.dc, 0, 0, icon) == TRUE, "DrawIcon");
    // Where the icon is opaque its colour shows; elsewhere the surface is as it was.
    for (int y = 0; y < std::min(kTargetSide, height); ++y) {
      for (int x = 0; x < std::min(kTargetSide, width); ++x) {
        const std::uint32_t p = argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(x)];
        const std::uint32_t expected = (p >> 24) ? (p & 0x00FFFFFF) : 0x00123456;
        NV_FUZZ_CHECK(target.surface.at(x, y) == expected, "DrawIcon draws the opaque pixels");
      }
    }
    DrawIconEx(target.dc, -2, -7, icon, 0, 0, 0, nullptr, DI_NORMAL);
    DrawIconEx(target.dc, 3, 1, icon, kTargetSide * 3, 5, 0, nullptr, DI_MASK);
    DrawIconEx(target.dc, 1, 3, icon, 1, kTargetSide * 2, 0, nullptr, DI_IMAGE);
  }

  ICONINFO info{};
  NV_FUZZ_CHECK(GetIconInfo(icon, &info) == TRUE, "GetIconInfo");
  for (const HBITMAP part : {info.hbmMask, info.hbmColor}) {
    BITMAP bm{};
    NV_FUZZ_CHECK(GetObject(part, sizeof bm, &bm) == sizeof bm && bm.bmWidth == width &&
                      bm.bmHeight == height,
                  "GetIconInfo's bitmaps have the icon's size");
    NV_FUZZ_CHECK(DeleteObject(part) == TRUE, "DeleteObject of GetIconInfo's bitmaps");
  }
  NV_FUZZ_CHECK(DestroyIcon(icon) == TRUE, "DestroyIcon");
  NV_FUZZ_CHECK(!platform::gdi::IsLiveIcon(icon), "a destroyed icon stays alive");
}

// The same bytes as the device-dependent bits of CreateBitmap, which has no length to check
// against: its size and depth come from the first bytes and are cut to what the data holds.
void CheckDeviceBits(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 3) return;
  constexpr UINT kDepths[] = {1, 16, 24, 32};
  const int width = 1 + bytes[0] % 64;
  const int height = 1 + bytes[1] % 64;
  const UINT depth = kDepths[bytes[2] % 4];
  const std::size_t stride = ((static_cast<std::size_t>(width) * depth + 15) / 16) * 2;
  if (stride * static_cast<std::size_t>(height) > bytes.size()) return;
  const HBITMAP bitmap = CreateBitmap(width, height, 1, depth, bytes.data());
  NV_FUZZ_CHECK(bitmap != nullptr, "CreateBitmap of enough bits");
  BITMAP bm{};
  NV_FUZZ_CHECK(GetObject(bitmap, sizeof bm, &bm) == sizeof bm && bm.bmWidth == width &&
                    bm.bmHeight == height && bm.bmBitsPixel == depth &&
                    static_cast<std::size_t>(bm.bmWidthBytes) == stride,
                "GetObject of a bitmap made from bits");
  NV_FUZZ_CHECK(DeleteObject(bitmap) == TRUE, "DeleteObject of a bitmap made from bits");
}

}  // namespace

void FuzzDib(std::span<const std::uint8_t> bytes) {
  const int objects = platform::gdi::LiveObjectCount();
  const int dcs = platform::gdi::LiveDcCount();
  if (const HBITMAP bitmap = platform::gdi::CreateBitmapFromPackedDib(bytes)) CheckBitmap(bitmap);
  if (const HICON icon = platform::gdi::CreateIconFromResourceBits(bytes)) CheckIcon(icon);
  CheckDeviceBits(bytes);
  NV_FUZZ_CHECK(platform::gdi::LiveObjectCount() == objects, "a drawing object was leaked");
  NV_FUZZ_CHECK(platform::gdi::LiveDcCount() == dcs, "a device context was leaked");
}

}  // namespace norvale::test
