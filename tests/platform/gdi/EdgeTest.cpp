// DrawEdge: the classic 3D colours for each edge kind, corner ownership, partial sides,
// BF_ADJUST and BF_MIDDLE.
#include <gtest/gtest.h>

#include "GdiTestSupport.h"

using namespace norvale::test;

namespace {

// Draws 3D edges on a small blue surface and compares every pixel, or a few chosen ones, with the
// expected colours. Blue is not among the edge colours, so untouched pixels stay recognisable. An
// edge has an outer and an inner ring, each one pixel wide, with one colour for left and top and
// another for right and bottom. The tests also follow the rectangle, which BF_ADJUST shrinks to
// what is left inside.
constexpr std::uint32_t kBackground = 0x0000FF;
const std::map<std::uint32_t, char> kLegend = {{kBackground, '.'}, {0xDFDFDF, 'L'},
                                               {0x000000, 'D'},    {0xFFFFFF, 'H'},
                                               {0x808080, 'S'},    {0xC0C0C0, 'F'}};

TEST(DrawEdge, RaisedOnAllSidesAndAdjusted) {
  SurfaceWithDc s(7, 6, kBackground);
  // One pixel smaller than the surface each way, so drawing on the exclusive right or bottom edge
  // would show.
  RECT r{0, 0, 6, 5};
  EXPECT_TRUE(DrawEdge(s.dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST));
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({"LLLLLD.",  //
                                               "LHHHSD.",  //
                                               "LH..SD.",  //
                                               "LSSSSD.",  //
                                               "DDDDDD.",  //
                                               "......."}));
  // Two rings move each side in by 2: 6 - 2 = 4 and 5 - 2 = 3.
  EXPECT_EQ(r, (RECT{2, 2, 4, 3}));
}

TEST(DrawEdge, EachEdgeKindUsesItsColours) {
  const struct {
    UINT edge;
    const char* outerTopLeft_outerBottomRight_innerTopLeft_innerBottomRight;
  } cases[] = {
      {EDGE_RAISED, "LDHS"}, {EDGE_SUNKEN, "SHDL"}, {EDGE_ETCHED, "SHHS"}, {EDGE_BUMP, "LDDL"}};
  for (const auto& c : cases) {
    SurfaceWithDc s(6, 6, kBackground);
    RECT r{0, 0, 6, 6};
    DrawEdge(s.dc, &r, c.edge, BF_RECT);
    const std::string picture = Picture(s.surface, kLegend);
    // A row of the picture is 6 letters and a line break, hence the stride of 7.
    const auto at = [&](int x, int y) { return picture[static_cast<std::size_t>(y * 7 + x)]; };
    // Samples away from the corners, in the order of the expected letters: outer top, outer right,
    // inner top, inner right.
    const std::string got{at(1, 0), at(5, 1), at(2, 1), at(4, 2)};
    EXPECT_EQ(got, c.outerTopLeft_outerBottomRight_innerTopLeft_innerBottomRight) << c.edge;
    EXPECT_EQ(at(2, 2), '.') << "the middle stays";
  }
}

TEST(DrawEdge, OnlyTheNamedSidesAreDrawnAndAdjusted) {
  SurfaceWithDc s(5, 4, kBackground);
  RECT r{0, 0, 5, 4};
  DrawEdge(s.dc, &r, EDGE_SUNKEN, BF_LEFT | BF_TOP | BF_ADJUST);
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({"SSSSS",  //
                                               "SDDDD",  //
                                               "SD...",  //
                                               "SD..."}));
  // Right and bottom were not named, so they keep their values.
  EXPECT_EQ(r, (RECT{2, 2, 5, 4}));
}

TEST(DrawEdge, MiddleIsFilledWithTheFaceColour) {
  SurfaceWithDc s(4, 4, kBackground);
  RECT r{0, 0, 4, 4};
  DrawEdge(s.dc, &r, BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
  EXPECT_EQ(Picture(s.surface, kLegend), Rows({"HHHS",  //
                                               "HFFS",  //
                                               "HFFS",  //
                                               "SSSS"}));
}

}  // namespace
