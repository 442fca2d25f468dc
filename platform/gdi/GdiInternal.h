// What the other platform layers need of gdi beyond the public API: DCs on a window surface,
// bitmaps and icons from packed DIBs, pixel access, the font data of a DC, and the live-object
// count that tests read to catch leaks and double releases.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gdi/Surface.h"
#include "win/WinTypes.h"

namespace platform::gdi {

// A DC drawing into `surface` (which must outlive it) with its logical (0, 0) at `origin` and
// everything clipped to `clip` (surface coordinates). Released with DeleteDC.
HDC CreateSurfaceDC(Surface* surface, POINT origin, RECT clip);

// The surface a DC draws into (a window surface, or the bitmap selected into a memory DC),
// the DC's origin and clip box in that surface's coordinates. Null for a bad handle.
//
// A pixel at logical (x, y) lands on surface pixel (x + OriginOf.x, y + OriginOf.y); the origin
// is the DC's base origin plus its viewport origin (SetViewportOrgEx). ClipOf is the bounding
// box of every surface pixel the DC may touch: the DC's clip already cut to the target's bounds
// (so indexing the target inside it is always safe), right and bottom exclusive, {0,0,0,0} when
// nothing is visible or the handle is bad. When ExcludeClipRect has punched holes into the clip,
// the box alone is not exact: VisibleRectsOf gives the exact visible area.
Surface* TargetOf(HDC hdc);
POINT OriginOf(HDC hdc);
RECT ClipOf(HDC hdc);
// The visible area of a DC as disjoint rectangles in surface coordinates, inside the target's
// bounds; their union is what every primitive may draw on. Empty for a bad handle.
std::vector<RECT> VisibleRectsOf(HDC hdc);
// DCs created and not yet deleted (surface and memory DCs), to catch a missing DeleteDC.
int LiveDcCount();

// The LOGFONT of the font selected into the DC (the system font when none is).
LOGFONT FontOf(HDC hdc);
// The LOGFONT of a font handle; false for a handle that is not a live font.
bool GetFontData(HFONT font, LOGFONT* out);
// The system font: "Tahoma" 8 points at 96 dpi (height -11), weight normal.
LOGFONT SystemFontData();

// Decodes a packed device-independent bitmap (BITMAPINFOHEADER, colour table, pixels):
// uncompressed 1, 4, 8, 24 and 32 bits per pixel, bottom-up and top-down. Null when the data is
// malformed or truncated; never reads outside `dib`.
HBITMAP CreateBitmapFromPackedDib(std::span<const std::uint8_t> dib);
// An icon image as stored in an icon resource: BITMAPINFOHEADER with the doubled height, colour
// table, the colour pixels, then the 1-bit mask (a set bit is transparent). Null when malformed.
HICON CreateIconFromResourceBits(std::span<const std::uint8_t> bits);

// The pixels of a bitmap (0x00RRGGBB, top row first); null for a handle that is not a live bitmap.
const Surface* BitmapPixels(HBITMAP bitmap);
// Width, height and 0xAARRGGBB pixels of an icon (alpha 0 where the mask is transparent).
bool IconPixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* argb);

// Objects created and not yet deleted: bitmaps, brushes, pens, fonts, icons; stock objects do
// not count. DeleteObject of a stale handle fails and changes nothing.
int LiveObjectCount();
// True for a handle that names an existing drawing object (stock objects included), not icons.
bool IsLiveObject(HGDIOBJ obj);
bool IsLiveIcon(HICON icon);

// A solid brush that never counts as live and that DeleteObject leaves alone: the system colour
// brushes of GetSysColorBrush are made with it.
HBRUSH CreatePermanentBrush(COLORREF color);

// The classic 3D colours that DrawEdge paints with.
constexpr COLORREF k3dFace = RGB(192, 192, 192);
constexpr COLORREF k3dShadow = RGB(128, 128, 128);
constexpr COLORREF k3dHighlight = RGB(255, 255, 255);
constexpr COLORREF k3dDarkShadow = RGB(0, 0, 0);
constexpr COLORREF k3dLight = RGB(223, 223, 223);

}  // namespace platform::gdi
