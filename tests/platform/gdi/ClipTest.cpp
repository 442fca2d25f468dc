// Every primitive honours the DC's origin, its clip box and an excluded hole: drawn across the
// whole surface, none may change a pixel outside the visible area, and each changes some inside.
#include <gtest/gtest.h>

#include <functional>

#include "GdiTestSupport.h"

using namespace norvale::test;

namespace {

// Surface coordinates: the clip box and the hole punched into it.
constexpr RECT kClip{3, 3, 9, 9};
// Right and bottom are exclusive: the box has 36 pixels and the hole takes 4, which leaves a
// visible ring of 32.
constexpr RECT kHole{5, 5, 7, 7};
// Added to logical coordinates to reach the surface. It is not zero and differs per axis, so a
// primitive that ignores it or swaps x and y lands elsewhere.
constexpr POINT kOrigin{1, 2};

bool Visible(int x, int y) {
  const auto in = [](const RECT& r, int px, int py) {
    return px >= r.left && px < r.right && py >= r.top && py < r.bottom;
  };
  return in(kClip, x, y) && !in(kHole, x, y);
}

// A 1 x 1 opaque black icon.
std::vector<std::uint8_t> BlackIcon() {
  // An icon's DIB declares twice its real height, because the mask rows follow the colour rows.
  // Here index 0 picks black and mask bit 0 means opaque.
  return MakeDib({.width = 1, .height = 2, .bitCount = 1}, {0, 0xFFFFFF}, {0, 0, 0, 0, 0, 0, 0, 0});
}

// All entries share one signature, so the loop can call them alike; each ignores the handles it
// does not need.
struct Primitive {
  const char* name;
  std::function<void(HDC, HDC, HICON)> draw;  // target DC, a black 20 x 20 memory DC, an icon
};

TEST(Clipping, EveryPrimitiveStaysInsideTheVisibleArea) {
  const RECT everything{-10, -10, 30, 30};
  const RECT around{3, 2, 7, 6};  // logical: surface (4, 4) to (8, 8), across the hole's corner
  const Primitive primitives[] = {
      {"FillRect",
       [&](HDC dc, HDC, HICON) {
         FillRect(dc, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       }},
      {"FrameRect",
       [&](HDC dc, HDC, HICON) {
         FrameRect(dc, &around, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       }},
      {"InvertRect", [&](HDC dc, HDC, HICON) { InvertRect(dc, &everything); }},
      {"PatBlt", [](HDC dc, HDC, HICON) { PatBlt(dc, -10, -10, 40, 40, BLACKNESS); }},
      {"DrawEdge",
       [&](HDC dc, HDC, HICON) {
         // DrawEdge takes a rectangle it may modify, so it gets a copy of the shared constant.
         RECT r = around;
         DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
       }},
      {"DrawFocusRect", [&](HDC dc, HDC, HICON) { DrawFocusRect(dc, &around); }},
      {"LineTo",
       [](HDC dc, HDC, HICON) {
         // On the surface this diagonal is y = x + 1: it shows at (3, 4) and (4, 5), crosses the
         // hole at (5, 6) and shows again at (6, 7). The second line runs down x = 3, the first
         // visible column.
         MoveToEx(dc, -5, -5, nullptr);
         LineTo(dc, 20, 20);
         MoveToEx(dc, 2, -5, nullptr);
         LineTo(dc, 2, 20);
       }},
      {"Rectangle",
       [](HDC dc, HDC, HICON) {
         // The default brush is white, like the surface, so a fill that leaked out would go
         // unnoticed without a black one.
         SelectObject(dc, GetStockObject(BLACK_BRUSH));
         Rectangle(dc, -10, -10, 30, 30);
       }},
      {"Ellipse",
       [](HDC dc, HDC, HICON) {
         SelectObject(dc, GetStockObject(BLACK_BRUSH));
         Ellipse(dc, -20, -20, 30, 30);
       }},
      {"Polygon",
       [](HDC dc, HDC, HICON) {
         // The slanted side is x + y = 23 on the surface, well past the clip box's last pixel (8,
         // 8), so the triangle covers the whole box.
         const POINT p[] = {{-20, -20}, {40, -20}, {-20, 40}};
         SelectObject(dc, GetStockObject(BLACK_BRUSH));
         Polygon(dc, p, 3);
       }},
      {"SetPixel",
       [](HDC dc, HDC, HICON) {
         for (int y = -5; y < 20; ++y)
           for (int x = -5; x < 20; ++x) SetPixel(dc, x, y, 0);
       }},
      {"BitBlt", [](HDC dc, HDC src, HICON) { BitBlt(dc, -5, -5, 20, 20, src, 0, 0, SRCCOPY); }},
      {"StretchBlt",
       [](HDC dc, HDC src, HICON) { StretchBlt(dc, -5, -5, 40, 40, src, 0, 0, 20, 20, SRCCOPY); }},
      {"DrawIconEx",
       [](HDC dc, HDC, HICON icon) {
         DrawIconEx(dc, -5, -5, icon, 30, 30, 0, nullptr, DI_NORMAL);
       }},
  };
  const HICON icon = platform::gdi::CreateIconFromResourceBits(BlackIcon());
  ASSERT_NE(icon, nullptr);
  // Nothing is drawn into this bitmap, so the two blit cases rely on its pixels starting out
  // black.
  const HBITMAP black = CreateCompatibleBitmap(nullptr, 20, 20);
  const HDC source = CreateCompatibleDC(nullptr);
  const HGDIOBJ original = SelectObject(source, black);
  for (const Primitive& p : primitives) {
    // A fresh surface and DC for each primitive keep pixels and selected brushes from carrying
    // over to the next.
    SurfaceWithDc s(12, 12, kWhite, kOrigin, kClip);
    // ExcludeClipRect takes logical coordinates, so the origin is subtracted: the hole's corner
    // (5, 5) is passed as (4, 3).
    ExcludeClipRect(s.dc, kHole.left - kOrigin.x, kHole.top - kOrigin.y, kHole.right - kOrigin.x,
                    kHole.bottom - kOrigin.y);
    p.draw(s.dc, source, icon);
    int changedInside = 0;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        const bool changed = s.surface.at(x, y) != kWhite;
        if (Visible(x, y)) {
          changedInside += changed ? 1 : 0;
        } else {
          EXPECT_FALSE(changed) << p.name << " drew at " << x << "," << y;
        }
      }
    }
    // Without this, a primitive that draws nothing at all would pass.
    EXPECT_GT(changedInside, 0) << p.name;
  }
  SelectObject(source, original);
  DeleteDC(source);
  DeleteObject(black);
  DestroyIcon(icon);
}

}  // namespace
