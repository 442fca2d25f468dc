// Lines and shapes: LineTo leaves out its end point, wide pens, Rectangle's outline and fill,
// the smoothed Ellipse, Polygon's even-odd fill, and single pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "GdiTestSupport.h"

using namespace norvale::test;

namespace {

// Draws lines and shapes with the DC's current pen and brush and compares small surfaces with
// pictures in text or with chosen pixels. A fresh DC draws with a black pen one pixel wide, so
// tests that select no pen expect '#' outlines. Selecting a null pen or null brush isolates the
// fill or the outline. Objects supplies the red brush and wide pen, and what a test selects stays
// in force for the later calls on that DC.
const std::map<std::uint32_t, char> kLegend = {{kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}};

struct Objects {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  ~Objects() {
    DeleteObject(red);
    DeleteObject(wide);
  }
};

TEST(Lines, EndPointIsLeftOutAndPositionMoves) {
  SurfaceWithDc s(6, 6);
  // Starts at a value that no position here has, so the check below proves that MoveToEx wrote the
  // old position.
  POINT old{-1, -1};
  MoveToEx(s.dc, 1, 1, &old);
  EXPECT_EQ(old, (POINT{0, 0}));
  EXPECT_TRUE(LineTo(s.dc, 5, 1));
  EXPECT_TRUE(LineTo(s.dc, 5, 4));                        // continues from (5, 1)
  // Draws (5, 4), (4, 3) and (3, 2) and leaves out (2, 1), which is black only because the first
  // line crossed it.
  EXPECT_TRUE(LineTo(s.dc, 2, 1));                        // a diagonal back
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({"......",  //
                                               ".#####",  //
                                               "...#.#",  //
                                               "....##",  //
                                               ".....#",  //
                                               "......"}));
  MoveToEx(s.dc, 0, 0, &old);
  // The position moves to the end point even though that pixel is not drawn by the line.
  EXPECT_EQ(old, (POINT{2, 1}));
}

TEST(Lines, WidePenStampsSquaresAndNullPenDrawsNothing) {
  SurfaceWithDc s(7, 5);
  Objects o;
  SelectObject(s.dc, o.wide);
  MoveToEx(s.dc, 2, 2, nullptr);
  // The line has pixels at x = 2 and 3, since its end is left out. A 3 x 3 square on each covers
  // columns 1 to 4 and rows 1 to 3.
  LineTo(s.dc, 4, 2);
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({".......",  //
                                               ".####..",  //
                                               ".####..",  //
                                               ".####..",  //
                                               "......."}));
  SurfaceWithDc n(3, 3);
  SelectObject(n.dc, GetStockObject(NULL_PEN));
  MoveToEx(n.dc, 0, 0, nullptr);
  LineTo(n.dc, 3, 3);
  EXPECT_EQ(std::count(n.surface.pixels.begin(), n.surface.pixels.end(), kWhite), 9);
}

TEST(RectangleShape, PenOutlineAroundBrushFill) {
  SurfaceWithDc s(6, 5);
  Objects o;
  SelectObject(s.dc, o.red);
  // The outline lies inside the exclusive bounds, on columns 1 and 5 and rows 0 and 3, which
  // leaves 3 x 2 pixels for the brush.
  EXPECT_TRUE(Rectangle(s.dc, 1, 0, 6, 4));
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({".#####",  //
                                               ".#rrr#",  //
                                               ".#rrr#",  //
                                               ".#####",  //
                                               "......"}));
}

TEST(RectangleShape, NullPenFillIsOnePixelSmaller) {
  SurfaceWithDc s(5, 4);
  Objects o;
  SelectObject(s.dc, o.red);
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  // The bounds span 4 x 3 pixels, but with a null pen only 3 x 2 are filled: the last column and
  // row stay empty.
  Rectangle(s.dc, 0, 0, 4, 3);
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({"rrr..",  //
                                               "rrr..",  //
                                               ".....",  //
                                               "....."}));
}

TEST(EllipseShape, FillsTheMiddleBlendsTheEdgeAndIsSymmetric) {
  SurfaceWithDc s(12, 12, kBlue);
  Objects o;
  SelectObject(s.dc, o.red);
  EXPECT_TRUE(Ellipse(s.dc, 1, 1, 11, 11));
  EXPECT_EQ(s.surface.at(6, 6), kRed);
  EXPECT_EQ(s.surface.at(1, 1), kBlue) << "corner outside the ellipse";
  EXPECT_EQ(s.surface.at(0, 6), kBlue) << "outside the bounding box";
  // The leftmost column just above mid-height is partly covered by the black pen: a mix of
  // blue and black, neither pure.
  const std::uint32_t edge = s.surface.at(1, 4);
  EXPECT_NE(edge, kBlue);
  EXPECT_NE(edge, kBlack);
  // The mask keeps the red and green bytes; a nonzero result would mean that the red brush had
  // leaked into the edge.
  EXPECT_EQ(edge & 0xFFFF00, 0u) << "only blue and black are mixed there";
  // Mirrored about the centre of the bounding box [1, 11): pixel x pairs with pixel 11 - x.
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      // For example, column 1 pairs with column 10, the first and last columns inside the box.
      EXPECT_EQ(s.surface.at(x, y), s.surface.at(11 - x, y)) << x << "," << y;
      EXPECT_EQ(s.surface.at(x, y), s.surface.at(x, 11 - y)) << x << "," << y;
    }
  }
}

TEST(EllipseShape, NullBrushKeepsTheMiddle) {
  SurfaceWithDc s(10, 10, kBlue);
  SelectObject(s.dc, GetStockObject(NULL_BRUSH));
  Ellipse(s.dc, 0, 0, 10, 10);
  // With a null brush the inside is not painted at all, so the background stays and is not
  // replaced by white.
  EXPECT_EQ(s.surface.at(5, 5), kBlue);
  EXPECT_EQ(s.surface.at(5, 0), kBlack) << "the pen on the top edge, fully covered";
}

TEST(PolygonShape, FillsPixelCentresInsideAndOutlinesWithThePen) {
  SurfaceWithDc s(7, 7);
  Objects o;
  SelectObject(s.dc, o.red);
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  // A pixel is filled when its centre is inside: column 4 has its centre at 4.5 and is in, column
  // 5 at 5.5 is out, so 4 x 3 pixels turn red.
  const POINT square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  EXPECT_TRUE(Polygon(s.dc, square, 4));
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({".......",  //
                                               ".rrrr..",  //
                                               ".rrrr..",  //
                                               ".rrrr..",  //
                                               ".......",  //
                                               ".......",  //
                                               "......."}));
  SurfaceWithDc t(7, 5);
  SelectObject(t.dc, o.red);
  const POINT triangle[] = {{0, 4}, {3, 1}, {6, 4}};
  // The list does not repeat the first point; the figure closes itself, and that last edge draws
  // the black bottom row.
  Polygon(t.dc, triangle, 3);
  EXPECT_EQ(Picture(t.surface, kLegend), Rows({".......",  //
                                               "...#...",  //
                                               "..#r#..",  //
                                               ".#rrr#.",  //
                                               "#######"}));
  // A single point makes no polygon, so the call fails.
  EXPECT_FALSE(Polygon(t.dc, triangle, 1));
}

TEST(PolygonShape, EvenOddLeavesTheInnerLoopOfAStarOpen) {
  // A pentagram: its centre is crossed twice and stays unfilled.
  SurfaceWithDc s(21, 21);
  Objects o;
  SelectObject(s.dc, o.red);
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  const POINT star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
  Polygon(s.dc, star, 5);
  // Along the row through y = 11.5 the edges cross at about x = 5.5, 6.6, 13.5 and 14.5. The
  // centre at 10.5 has two crossings to its left, an even number, so it stays open; at (10, 3)
  // there is one, and the pixel is filled.
  EXPECT_EQ(s.surface.at(10, 11), kWhite) << "the centre";
  EXPECT_EQ(s.surface.at(10, 3), kRed) << "the top point";
  EXPECT_EQ(s.surface.at(3, 8), kRed) << "the left point";
}

TEST(Pixels, SetAndGetHonourTheClip) {
  SurfaceWithDc s(4, 4, kWhite, {0, 0}, {0, 0, 2, 2});
  EXPECT_EQ(SetPixel(s.dc, 1, 1, RGB(255, 0, 0)), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(s.dc, 1, 1), RGB(255, 0, 0));
  // The pixel (3, 3) is on the surface but outside the 2 x 2 clip: writing fails and changes
  // nothing, and reading fails as well.
  EXPECT_EQ(SetPixel(s.dc, 3, 3, RGB(255, 0, 0)), CLR_INVALID);
  EXPECT_EQ(s.surface.at(3, 3), kWhite);
  EXPECT_EQ(GetPixel(s.dc, 3, 3), CLR_INVALID);
  EXPECT_EQ(GetPixel(s.dc, -1, 0), CLR_INVALID);
}

}  // namespace
