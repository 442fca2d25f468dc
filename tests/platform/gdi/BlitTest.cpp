// Blits: BitBlt from a memory DC holding a decoded bitmap, raster operations, a blit that
// overlaps itself, and StretchBlt's nearest-neighbour scaling and mirroring.
#include <gtest/gtest.h>

#include "GdiTestSupport.h"

using namespace norvale::test;

namespace {

// Copies small images between device contexts and compares the outcome pixel by pixel. Each test
// makes a target surface with its own DC, blits into it from a second DC or from itself, then
// reads the surface back, as rows of letters through this legend or as single colour values. The
// four source pixels all differ, so a swapped row, a shifted column or a missed mirror changes the
// picture.
const std::map<std::uint32_t, char> kLegend = {
    {kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}, {kBlue, 'b'}, {0x00FF00, 'g'}};

// A memory DC holding a 2 x 2 bitmap decoded from a 24-bit DIB: red, green / blue, black.
struct SourceDc {
  // Each row is 2 pixels of 3 bytes, blue first, plus 2 bytes of padding to reach a multiple of 4.
  HBITMAP bitmap = platform::gdi::CreateBitmapFromPackedDib(
      MakeDib({.width = 2, .height = 2, .bitCount = 24}, {},
              {0xFF, 0, 0, 0, 0, 0, 0, 0,        // bottom: blue, black
               0, 0, 0xFF, 0, 0xFF, 0, 0, 0}));  // top: red, green
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ original = SelectObject(dc, bitmap);
  // The order matters: GDI does not delete a bitmap that is still selected into a DC, so the
  // original goes back first.
  ~SourceDc() {
    SelectObject(dc, original);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

TEST(BitBlt, CopiesFromAMemoryDcAndClipsAtTheEdges) {
  SourceDc src;
  ASSERT_NE(src.bitmap, nullptr);
  SurfaceWithDc s(4, 3);
  EXPECT_TRUE(BitBlt(s.dc, 1, 0, 2, 2, src.dc, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(s.dc, 3, 2, 2, 2, src.dc, 0, 0, SRCCOPY));  // only its top-left lands
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({".rg.",           //
                                               ".b#.",           //
                                               "...r"}));
}

TEST(BitBlt, SourceOffsetAndPixelsOutsideTheSourceAreLeftAlone) {
  SourceDc src;
  SurfaceWithDc s(3, 2);
  // Target columns 1 and 2 would read source columns 2 and 3, which do not exist, so they stay
  // white.
  EXPECT_TRUE(BitBlt(s.dc, 0, 0, 3, 2, src.dc, 1, 0, SRCCOPY));
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({"g..",  //
                                               "#.."}));
}

TEST(BitBlt, RasterOperationsCombineSourceAndDestination) {
  // Worked per byte: 0xF0 and 0x3C give 0x30 with AND, 0xFC with OR and 0xCC with XOR.
  const struct {
    DWORD rop;
    std::uint32_t expected;  // of source 0xF0F000 over destination 0x3C3C3C
  } cases[] = {{SRCCOPY, 0xF0F000},   {NOTSRCCOPY, 0x0F0FFF}, {SRCAND, 0x303000},
               {SRCPAINT, 0xFCFC3C},  {SRCINVERT, 0xCCCC3C},  {DSTINVERT, 0xC3C3C3},
               {BLACKNESS, 0x000000}, {WHITENESS, 0xFFFFFF}};
  SurfaceWithDc source(1, 1, 0xF0F000);
  for (const auto& c : cases) {
    SurfaceWithDc s(1, 1, 0x3C3C3C);
    EXPECT_TRUE(BitBlt(s.dc, 0, 0, 1, 1, source.dc, 0, 0, c.rop)) << c.rop;
    EXPECT_EQ(s.surface.at(0, 0), c.expected) << std::hex << c.rop;
  }
  SurfaceWithDc s(1, 1);
  EXPECT_FALSE(BitBlt(s.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  // A raster operation that is not in the table above is refused, even with a valid source.
  EXPECT_FALSE(BitBlt(s.dc, 0, 0, 1, 1, source.dc, 0, 0, 0x00AA0029));
}

TEST(BitBlt, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
  SurfaceWithDc s(5, 1);
  s.surface.pixels = {kRed, kBlue, 0x00FF00, kWhite, kWhite};
  // Copying left to right in place would smear the first pixel into "rrrr.".
  EXPECT_TRUE(BitBlt(s.dc, 1, 0, 3, 1, s.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({"rrbg."}));
}

TEST(StretchBlt, NearestNeighbourDoublesAndMirrors) {
  SourceDc src;
  SurfaceWithDc s(4, 4);
  EXPECT_TRUE(StretchBlt(s.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({"rrgg",  //
                                               "rrgg",  //
                                               "bb##",  //
                                               "bb##"}));
  SurfaceWithDc m(2, 2);
  // A negative source width starts at x = 2 and reads leftwards, so target column 0 takes source
  // column 1.
  EXPECT_TRUE(StretchBlt(m.dc, 0, 0, 2, 2, src.dc, 2, 0, -2, 2, SRCCOPY));
  EXPECT_EQ(Picture(m.surface, kLegend), Rows({"gr",  //
                                               "#b"}));
  SurfaceWithDc h(1, 1);
  EXPECT_TRUE(StretchBlt(h.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(h.surface.at(0, 0), 0u) << "the pixel under the centre: bottom-right, black";
}

}  // namespace
