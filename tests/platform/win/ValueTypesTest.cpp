// The value types every room shares: rectangles (right and bottom exclusive, an empty
// intersection is {0,0,0,0}), little-endian reads at any alignment, surrogates, colours.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "win/Color.h"
#include "win/LittleEndian.h"
#include "win/Rect.h"
#include "win/Utf.h"

namespace norvale::test {

using namespace platform;

namespace {

// Compares all four edges exactly, so two empty rectangles at different places count as different.
// That lets the tests below insist on {0,0,0,0} rather than on just any empty result.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Rect, IntersectionsThatDoNotMeetAreTheZeroRectangle) {
  struct Case {
    RECT a, b, expected;
  };
  // An overlap takes the larger left and top and the smaller right and bottom: {0,0,10,10} with
  // {5,5,20,20} gives {5,5,10,10}. For the pair that lies apart this would give {3,12,8,10}, with
  // top past bottom, which has to come out as zeros.
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}},  // touching edges share no pixel
      {{0, 0, 10, 10}, {3, 12, 8, 15}, {0, 0, 0, 0}},   // apart
      {{5, 5, 5, 9}, {0, 0, 10, 10}, {0, 0, 0, 0}},     // a line has no area
      {{-4, -4, 2, 2}, {0, 0, 10, 10}, {0, 0, 2, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Same(Intersect(c.a, c.b), c.expected))
        << c.a.left << "," << c.a.top << " with " << c.b.left << "," << c.b.top;
    // Swapping the arguments must not change the answer.
    EXPECT_TRUE(Same(Intersect(c.b, c.a), c.expected));
  }
}

TEST(Rect, ContainsExcludesTheRightAndBottomEdges) {
  // Covers x 2 to 5 and y 3 to 7, so (5,7) is the last pixel inside, while x 6 and y 8 are the
  // first ones outside.
  const RECT r{2, 3, 6, 8};
  EXPECT_TRUE(Contains(r, 2, 3));
  EXPECT_TRUE(Contains(r, POINT{5, 7}));
  EXPECT_FALSE(Contains(r, 6, 5));
  EXPECT_FALSE(Contains(r, POINT{4, 8}));
  EXPECT_FALSE(Contains(r, 1, 5));
  // With left equal to right no x can qualify, not even the rectangle's own corner.
  EXPECT_FALSE(Contains(RECT{4, 4, 4, 4}, 4, 4));
}

TEST(Rect, UnionIgnoresEmptyRectanglesAndSubtractionCutsWholeBands) {
  // Were the empty rectangle counted, its corner at the origin would stretch the result to
  // {0,0,5,5}.
  EXPECT_TRUE(Same(Union(RECT{0, 0, 0, 0}, RECT{3, 3, 5, 5}), RECT{3, 3, 5, 5}));
  EXPECT_TRUE(Same(Union(RECT{0, 0, 2, 2}, RECT{3, 3, 5, 5}), RECT{0, 0, 5, 5}));
  const RECT a{0, 0, 10, 10};
  EXPECT_TRUE(Same(SubtractBounds(a, RECT{0, 0, 10, 4}), RECT{0, 4, 10, 10}));   // top band
  // The cut overhangs above, below and to the right. It still spans the full height, so only the
  // right edge moves, from 10 to 7.
  EXPECT_TRUE(Same(SubtractBounds(a, RECT{7, -2, 12, 12}), RECT{0, 0, 7, 10}));  // right band
  EXPECT_TRUE(Same(SubtractBounds(a, RECT{3, 3, 5, 5}), a));  // a hole: the bounds stay
  EXPECT_TRUE(IsEmpty(SubtractBounds(a, RECT{-1, -1, 11, 11})));
  EXPECT_TRUE(Same(Offset(a, -3, 2), RECT{-3, 2, 7, 12}));
}

TEST(LittleEndian, ReadsAtAnyOffset) {
  // The leading 0xFF pushes the values to odd offsets 1 and 3. The lowest byte comes first, so 34
  // 12 reads as 0x1234.
  const std::array<std::uint8_t, 7> bytes{0xFF, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(ReadU16(bytes, 1), 0x1234);
  EXPECT_EQ(ReadU32(bytes, 3), 0x12345678u);
  EXPECT_EQ(ReadU32(bytes, 0), 0x781234FFu);
  EXPECT_EQ(AlignUp4(0), 0u);
  EXPECT_EQ(AlignUp4(5), 8u);
  EXPECT_EQ(AlignUp4(8), 8u);
}

TEST(Surrogates, PairsCombineAndHalvesAreTold) {
  EXPECT_TRUE(IsHighSurrogate(0xD800));
  EXPECT_TRUE(IsHighSurrogate(0xDBFF));
  EXPECT_FALSE(IsHighSurrogate(0xDC00));
  EXPECT_TRUE(IsLowSurrogate(0xDFFF));
  EXPECT_FALSE(IsLowSurrogate(0xE000));
  EXPECT_TRUE(IsSurrogate(0xDC00));
  EXPECT_FALSE(IsSurrogate(0xD7FF));
  // Each half carries ten bits: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  EXPECT_EQ(CombineSurrogates(0xD83D, 0xDE00), U'\U0001F600');
  EXPECT_EQ(CombineSurrogates(0xDBFF, 0xDFFF), U'\U0010FFFF');
}

TEST(Color, ColorRefAndPixelSwapRedAndBlue) {
  // A COLORREF keeps red in its lowest byte, so this one is 0x563412 as a number, while the pixel
  // has red on top.
  EXPECT_EQ(ToPixel(RGB(0x12, 0x34, 0x56)), 0x123456u);
  EXPECT_EQ(ToColorRef(0xAB123456u), RGB(0x12, 0x34, 0x56));  // the top byte is not a colour
}

}  // namespace
}  // namespace norvale::test
