// Rectangle fills on a 10 x 10 surface: FillRect, FrameRect, InvertRect, PatBlt's raster
// operations and the dotted focus rectangle.
#include <gtest/gtest.h>

#include <algorithm>

#include "GdiTestSupport.h"

using namespace norvale::test;

namespace {

// Draws one GDI fill at a time on a fresh white surface and compares the result with a picture in
// text or with single pixels. A test fills through the DC and then reads the surface's pixels
// directly, so GetPixel plays no part in the check. This legend turns the pixels into characters,
// and a colour it lacks shows as '?', which fails the comparison. Where a drawing undoes itself,
// the test runs it twice and expects the starting pixels back.
const std::map<std::uint32_t, char> kLegend = {{kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}};

struct RedBrush {
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  ~RedBrush() { DeleteObject(brush); }
};

TEST(FillRect, FillsRightAndBottomExclusive) {
  SurfaceWithDc s;
  RedBrush red;
  const RECT r{2, 1, 5, 3};
  EXPECT_NE(FillRect(s.dc, &r, red.brush), 0);
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({"..........",  //
                                               "..rrr.....",  //
                                               "..rrr.....",  //
                                               "..........",  //
                                               "..........",  //
                                               "..........",  //
                                               "..........",  //
                                               "..........",  //
                                               "..........",  //
                                               ".........."}));
}

TEST(FillRect, EmptyOrInvertedRectanglesAndNullBrushDrawNothing) {
  SurfaceWithDc s;
  RedBrush red;
  // No width, then left and right swapped, then top and bottom swapped: a swapped rectangle counts
  // as empty and is not normalised.
  for (const RECT& r : {RECT{5, 5, 5, 8}, RECT{6, 2, 3, 7}, RECT{2, 7, 6, 3}}) {
    FillRect(s.dc, &r, red.brush);
  }
  const RECT all{0, 0, 10, 10};
  // A null brush still reports success; it just leaves the 10 x 10 = 100 pixels white.
  EXPECT_NE(FillRect(s.dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
  EXPECT_EQ(std::count(s.surface.pixels.begin(), s.surface.pixels.end(), kWhite), 100);
}

TEST(FrameRect, DrawsAOnePixelFrame) {
  SurfaceWithDc s(6, 5);
  RedBrush red;
  // Right and bottom are exclusive here too: the frame covers columns 1 to 4 and rows 1 to 4, the
  // last row of the surface.
  const RECT r{1, 1, 5, 5};
  EXPECT_NE(FrameRect(s.dc, &r, red.brush), 0);
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({"......",  //
                                               ".rrrr.",  //
                                               ".r..r.",  //
                                               ".r..r.",  //
                                               ".rrrr."}));
}

TEST(InvertRect, InvertsAndTwiceRestores) {
  SurfaceWithDc s(4, 2);
  const RECT r{1, 0, 3, 2};
  InvertRect(s.dc, &r);
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({".##.", ".##."}));
  // An arbitrary colour shows that the bits are flipped, not just black and white swapped:
  // 0x123456 becomes 0xEDCBA9.
  s.surface.at(1, 0) = 0x123456;
  InvertRect(s.dc, &r);
  EXPECT_EQ(s.surface.at(1, 0), 0x123456u ^ 0xFFFFFFu);
  EXPECT_EQ(s.surface.at(2, 1), kWhite);
}

TEST(PatBlt, RasterOperations) {
  const struct {
    DWORD rop;
    std::uint32_t before;
    std::uint32_t after;
  } cases[] = {{PATCOPY, 0x123456, 0xFF0000},
               {DSTINVERT, 0x123456, 0xEDCBA9},
               {WHITENESS, 0x123456, 0xFFFFFF},
               {BLACKNESS, 0x123456, 0x000000}};
  for (const auto& c : cases) {
    SurfaceWithDc s(3, 3, c.before);
    RedBrush red;
    SelectObject(s.dc, red.brush);
    // From (2, 2), width -2 and height -1 cover columns 0 and 1 of row 1; the start column and row
    // stay untouched.
    EXPECT_TRUE(PatBlt(s.dc, 2, 2, -2, -1, c.rop)) << c.rop;  // negative sizes extend back
    EXPECT_EQ(s.surface.at(0, 1), c.after) << c.rop;
    EXPECT_EQ(s.surface.at(1, 1), c.after) << c.rop;
    EXPECT_EQ(s.surface.at(2, 1), c.before) << c.rop;
    EXPECT_EQ(s.surface.at(0, 0), c.before) << c.rop;
    // The red brush is destroyed before the surface's DC, so it is taken out of the DC first.
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  }
  SurfaceWithDc s;
  // SRCCOPY needs a source, which PatBlt does not have, so the call fails.
  EXPECT_FALSE(PatBlt(s.dc, 0, 0, 2, 2, SRCCOPY));
}

TEST(DrawFocusRect, InvertsEveryOtherFramePixelAndTwiceRemovesIt) {
  SurfaceWithDc s(7, 5);
  // The frame spans columns 1 to 6 and rows 0 to 4. The inverted pixels are those where x + y is
  // odd, such as (1, 0) and (6, 1).
  const RECT r{1, 0, 7, 5};
  EXPECT_TRUE(DrawFocusRect(s.dc, &r));
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({".#.#.#.",  //
                                               "......#",  //
                                               ".#.....",  //
                                               "......#",  //
                                               ".#.#.#."}));
  EXPECT_TRUE(DrawFocusRect(s.dc, &r));
  EXPECT_EQ(std::count(s.surface.pixels.begin(), s.surface.pixels.end(), kWhite), 35);
}

}  // namespace
