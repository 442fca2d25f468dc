// Coordinates at the ends of the integer range: every primitive must neither overflow (the
// sanitizer build checks) nor take time for what it cannot show, and must still draw what
// falls on the surface.
#include <gtest/gtest.h>

#include <climits>

#include "GdiTestSupport.h"

using namespace norvale::test;

namespace {

TEST(ExtremeCoordinates, PrimitivesClipWithoutOverflow) {
  SurfaceWithDc s(8, 8, kWhite, {INT_MAX / 2, INT_MIN / 2});
  SetViewportOrgEx(s.dc, INT_MIN, INT_MAX, nullptr);
  SurfaceWithDc plain(8, 8);
  const HPEN wide = CreatePen(PS_SOLID, INT_MAX, RGB(0, 0, 0));
  const HICON icon = platform::gdi::CreateIconFromResourceBits(MakeDib(
      {.width = 1, .height = 2, .bitCount = 1}, {0, 0xFFFFFF}, std::vector<std::uint8_t>(8, 0)));
  const int edges[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
  for (HDC dc : {s.dc, plain.dc}) {
    for (int a : edges) {
      for (int b : edges) {
        RECT r{a, a, b, b};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InvertRect(dc, &r);
        DrawFocusRect(dc, &r);
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE);
        PatBlt(dc, a, a, b, b, PATCOPY);
        Rectangle(dc, a, a, b, b);
        Ellipse(dc, a, b, b, a);
        const POINT poly[] = {{a, a}, {b, a}, {a, b}};
        Polygon(dc, poly, 3);
        MoveToEx(dc, a, b, nullptr);
        LineTo(dc, b, a);
        SelectObject(dc, wide);
        LineTo(dc, a, a);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        BitBlt(dc, a, a, b, b, plain.dc, a, b, SRCCOPY);
        StretchBlt(dc, a, b, a, b, plain.dc, b, a, b, a, SRCCOPY);
        StretchBlt(dc, 0, 0, 8, 8, plain.dc, 0, 0, b, a, SRCCOPY);
        DrawIconEx(dc, a, b, icon, b, a, 0, nullptr, DI_NORMAL);
        SetPixel(dc, a, b, 0);
        const int saved = SaveDC(dc);  // the clip must not collapse for the next cases
        IntersectClipRect(dc, a, a, b, b);
        ExcludeClipRect(dc, a, b, a, b);
        RestoreDC(dc, saved);
      }
    }
  }
  DestroyIcon(icon);
  DeleteObject(wide);
}

TEST(ExtremeCoordinates, LongLinesStillDrawTheirVisiblePart) {
  SurfaceWithDc s(8, 8);
  MoveToEx(s.dc, INT_MIN / 4, 3, nullptr);
  LineTo(s.dc, INT_MAX / 4, 3);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(s.surface.at(x, 3), kBlack) << x;
  MoveToEx(s.dc, -1000000, -1000000, nullptr);
  LineTo(s.dc, 1000000, 1000000);  // the diagonal through (0, 0) .. (7, 7)
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.surface.at(i, i), kBlack) << i;
  EXPECT_EQ(s.surface.at(1, 0), kWhite);
}

}  // namespace
