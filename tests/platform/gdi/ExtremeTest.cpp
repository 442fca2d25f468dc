// Coordinates at the ends of the integer range: every primitive must neither overflow (the
// sanitizer build is what checks that) nor take time for what it cannot show, must leave the
// device context as it found it, and must still draw what falls on the surface.
#include <gtest/gtest.h>

#include <climits>

#include "GdiTestSupport.h"

using namespace norvale::test;

namespace {

// Overflow is undefined behaviour, which only the sanitizer build sees; what every build holds
// is that the calls end and leave both device contexts as they were: the same clip, drawing
// again where asked, their pen and the icon given back.
TEST(ExtremeCoordinates, PrimitivesRunCleanUnderTheSanitizersAndLeaveTheDcAsItWas) {
  SurfaceWithDc s(8, 8, kWhite, {INT_MAX / 2, INT_MIN / 2});
  SetViewportOrgEx(s.dc, INT_MIN, INT_MAX, nullptr);
  SurfaceWithDc plain(8, 8);
  const HPEN wide = CreatePen(PS_SOLID, INT_MAX, RGB(0, 0, 0));
  const HICON icon = platform::gdi::CreateIconFromResourceBits(MakeDib(
      {.width = 1, .height = 2, .bitCount = 1}, {0, 0xFFFFFF}, std::vector<std::uint8_t>(8, 0)));
  const int edges[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
  RECT clipBefore[2]{};
  ASSERT_NE(GetClipBox(s.dc, &clipBefore[0]), 0);
  ASSERT_NE(GetClipBox(plain.dc, &clipBefore[1]), 0);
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
  RECT clipAfter[2]{};
  ASSERT_NE(GetClipBox(s.dc, &clipAfter[0]), 0);
  ASSERT_NE(GetClipBox(plain.dc, &clipAfter[1]), 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(clipAfter[i].left, clipBefore[i].left) << i;
    EXPECT_EQ(clipAfter[i].top, clipBefore[i].top) << i;
    EXPECT_EQ(clipAfter[i].right, clipBefore[i].right) << i;
    EXPECT_EQ(clipAfter[i].bottom, clipBefore[i].bottom) << i;
  }
  // The plain surface takes a small square where it is asked to, and nothing else.
  const RECT whole{0, 0, 8, 8};
  const RECT square{2, 3, 5, 6};
  FillRect(plain.dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FillRect(plain.dc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 3 && y < 6;
      EXPECT_EQ(plain.surface.at(x, y), inside ? kBlack : kWhite) << x << ", " << y;
    }
  }
  // Neither the wide pen nor the icon is still held by a device context.
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_TRUE(DeleteObject(wide));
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
