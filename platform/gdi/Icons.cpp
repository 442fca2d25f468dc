// Icons: made from icon resource images (colour pixels plus the AND mask), drawn where the mask
// is opaque (DrawIcon at their size, DrawIconEx scaled), taken apart by GetIconInfo.
#include "gdi/Canvas.h"
#include "gdi/DibDecoder.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "gdi/Objects.h"
#include "win/HandleTable.h"

using namespace platform;
using namespace platform::gdi;

namespace {

// Stores icons in the shared object table as colour pixels plus one transparency entry per pixel,
// and reads them back for drawing or copying. A decoded resource image enters through
// CreateIconFromResourceBits; later calls reach it through FindIcon, which yields null unless the
// handle names an icon. DrawIcon is DrawIconEx with default sizes, and GetIconInfo hands out new
// bitmaps that no longer depend on the icon.
IconObject* FindIcon(HICON icon) {
  return FindAs<IconObject>(FromHandle(icon));
}

// Entries run row by row: in an icon 32 wide, (3, 2) is entry 2 * 32 + 3 = 67. Nothing checks the
// range, so callers must pass coordinates inside the icon.
bool Opaque(const IconObject& icon, int x, int y) {
  return icon.transparent[static_cast<std::size_t>(y) * static_cast<std::size_t>(icon.color.width) +
                          static_cast<std::size_t>(x)] == 0;
}

}  // namespace

namespace platform::gdi {

HICON CreateIconFromResourceBits(std::span<const std::uint8_t> bits) {
  DecodedDib decoded = DecodeDib(bits, DibKind::IconImage);
  if (decoded.error != DibError::None) return nullptr;
  IconObject icon{std::move(decoded.pixels), std::move(decoded.transparent), decoded.bitsPerPixel};
  return ToHandle<HICON>(AddObject(GdiObject{std::move(icon)}));
}

bool IconPixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* argb) {
  const IconObject* object = FindIcon(icon);
  if (!object) return false;
  if (width) *width = object->color.width;
  if (height) *height = object->color.height;
  if (argb) {
    argb->resize(object->color.pixels.size());
    for (std::size_t i = 0; i < argb->size(); ++i) {
      // The stored colour has a zero top byte, so alpha can simply be ORed in; a transparent pixel
      // keeps its colour bits.
      const std::uint32_t alpha = object->transparent[i] ? 0 : 0xFF000000u;
      (*argb)[i] = alpha | object->color.pixels[i];
    }
  }
  return true;
}

}  // namespace platform::gdi

BOOL DestroyIcon(HICON icon) {
  // RemoveObject takes any kind of object that is not permanent, so this test keeps a brush or
  // bitmap handle from being deleted here.
  if (!FindIcon(icon)) return FALSE;
  return RemoveObject(FromHandle(icon)) ? TRUE : FALSE;
}

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  const IconObject* object = FindIcon(icon);
  if (!object || !info) return FALSE;
  const int w = object->color.width;
  const int h = object->color.height;
  // The mask as a monochrome bitmap: white where the icon is transparent, black where drawn.
  Surface mask(w, h, 0);
  for (std::size_t i = 0; i < mask.pixels.size(); ++i) {
    mask.pixels[i] = object->transparent[i] ? 0x00FFFFFF : 0;
  }
  // Copied because the new bitmap takes the surface over, and the icon must keep its own.
  Surface color = object->color;
  const int depth = object->bitsPerPixel;
  info->fIcon = TRUE;
  info->xHotspot = static_cast<DWORD>(w / 2);
  info->yHotspot = static_cast<DWORD>(h / 2);
  info->hbmMask = ToHandle<HBITMAP>(AddObject(GdiObject{BitmapObject{std::move(mask), 1, 0}}));
  info->hbmColor =
      ToHandle<HBITMAP>(AddObject(GdiObject{BitmapObject{std::move(color), depth, 0}}));
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH flicker,
                UINT flags) {
  const auto canvas = Canvas::Of(hdc);
  const IconObject* object = FindIcon(icon);
  if (!canvas || !object) return FALSE;
  const int iw = object->color.width;
  const int ih = object->color.height;
  // A size of 0 stands for the icon's own.
  const int w = width > 0 ? width : iw;
  const int h = height > 0 ? height : ih;
  const RECT r{x, y, ClampedAdd(x, w), ClampedAdd(y, h)};
  if (const BrushObject* background = FindAs<BrushObject>(flicker)) {
    if (!background->null) {
      const std::uint32_t pixel = background->pixel;
      canvas->ForEachPixel(r, [pixel](std::uint32_t& p) { p = pixel; });
    }
  }
  const bool useMask = flags & DI_MASK;
  const bool useImage = flags & DI_IMAGE;
  // The flicker brush has already painted by now, so a call with neither flag still clears the
  // background.
  if (!useMask && !useImage) return TRUE;
  canvas->ForEachPixelXY(r, [&](std::uint32_t& pixel, LONG lx, LONG ly) {
    // Nearest neighbour: the icon pixel under the centre of the destination pixel.
    const auto sample = [](LONG at, int start, int size, int length) {
      // Shrinking 32 pixels to 16, offset 0 reads (1 * 32) / 32 = 1 and offset 15 reads (31 * 32)
      // / 32 = 31, so the result stays below the icon's length.
      return static_cast<int>(((2 * (static_cast<std::int64_t>(at) - start) + 1) * length) /
                              (2 * static_cast<std::int64_t>(size)));
    };
    const int sx = sample(lx, x, w, iw);
    const int sy = sample(ly, y, h, ih);
    const bool opaque = Opaque(*object, sx, sy);
    if (useMask && useImage) {
      if (opaque) pixel = object->color.at(sx, sy);
    } else if (useImage) {
      pixel = object->color.at(sx, sy);
    } else if (opaque) {
      pixel = 0;  // the mask alone: black where the icon would be drawn
    }
  });
  return TRUE;
}
