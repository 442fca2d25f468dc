// Icons from icon resource images: the colour pixels and the AND mask, drawing only the opaque
// pixels (at size and scaled), GetIconInfo's copies, and the icon's lifetime.
#include <gtest/gtest.h>

#include "GdiTestSupport.h"
#include "gdi/DibDecoder.h"

using namespace norvale::test;
using platform::gdi::DecodeDib;
using platform::gdi::DibError;
using platform::gdi::DibKind;

namespace {

// Builds a tiny 4-bit icon image in memory, turns it into an icon and checks what can be read,
// drawn or copied from it. The bytes come from the colour table and the pixel rows joined by
// MakeDib, and IconHandle owns the icon made from them. The same four pixels (red, blue,
// transparent, white) come back in the pixel, drawing and GetIconInfo tests, so a change to the
// image changes their expected values. Green serves as the background because the icon does not
// contain it.
constexpr std::uint32_t kGreen = 0x00FF00;

// A 4-bit image has 16 possible indexes and the header leaves colorsUsed at 0, so the table must
// hold all 16 entries or the pixel bytes would be read from the wrong place.
std::vector<std::uint32_t> SixteenColours() {
  std::vector<std::uint32_t> table(16, 0);
  table[9] = kRed;
  table[12] = kBlue;
  table[15] = kWhite;
  return table;
}

// A 2 x 2 icon: top row red, blue; bottom row index 0 (transparent), white.
std::vector<std::uint8_t> TwoByTwoIcon() {
  // The height is doubled: 4 stands for two colour rows and two mask rows. Rows are stored
  // bottom-up and padded to four bytes, and the high bits are the left pixel, so mask byte 0x80
  // makes the left one transparent.
  return MakeDib({.width = 2, .height = 4, .bitCount = 4}, SixteenColours(),
                 {0x0F, 0, 0, 0,    // colour, bottom row: 0 15
                  0x9C, 0, 0, 0,    // colour, top row: 9 12
                  0x80, 0, 0, 0,    // mask, bottom row: transparent, opaque
                  0x00, 0, 0, 0});  // mask, top row: both opaque
}

struct IconHandle {
  HICON icon = platform::gdi::CreateIconFromResourceBits(TwoByTwoIcon());
  ~IconHandle() { DestroyIcon(icon); }
};

TEST(Icon, PixelsCarryTheMaskAsAlpha) {
  IconHandle h;
  ASSERT_NE(h.icon, nullptr);
  int w = 0, ht = 0;
  std::vector<std::uint32_t> argb;
  ASSERT_TRUE(platform::gdi::IconPixels(h.icon, &w, &ht, &argb));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(ht, 2);
  // Rows come out top-down as 0xAARRGGBB; the third value is the transparent pixel, with alpha 0.
  EXPECT_EQ(argb, (std::vector<std::uint32_t>{0xFFFF0000, 0xFF0000FF, 0x00000000, 0xFFFFFFFF}));
}

TEST(Icon, DrawIconDrawsOnlyOpaquePixelsAtTheIconsSize) {
  IconHandle h;
  SurfaceWithDc s(4, 4, kGreen);
  ASSERT_TRUE(DrawIcon(s.dc, 1, 1, h.icon));
  EXPECT_EQ(Picture(s.surface, {{kGreen, '.'}, {kRed, 'r'}, {kBlue, 'b'}, {kWhite, 'w'}}),
            Rows({"....",  //
                  ".rb.",  //
                  "..w.",  //
                  "...."}));
}

TEST(Icon, DrawIconExScalesByNearestNeighbour) {
  IconHandle h;
  SurfaceWithDc s(4, 4, kGreen);
  // Each icon pixel becomes a 2 x 2 block without blending, and the transparent one leaves its
  // block green.
  ASSERT_TRUE(DrawIconEx(s.dc, 0, 0, h.icon, 4, 4, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(Picture(s.surface, {{kGreen, '.'}, {kRed, 'r'}, {kBlue, 'b'}, {kWhite, 'w'}}),
            Rows({"rrbb",  //
                  "rrbb",  //
                  "..ww",  //
                  "..ww"}));
}

TEST(Icon, MalformedImagesAreRefused) {
  const auto good = TwoByTwoIcon();
  auto oddHeight = good;
  // Offset 8 is the header's height field. Three rows cannot be split evenly between colour and
  // mask.
  Put32(oddHeight, 8, 3);
  auto topDown = good;
  Put32(topDown, 8, static_cast<std::uint32_t>(-4));
  // The last 8 bytes are the two mask rows; dropping a single byte below leaves the mask
  // incomplete.
  const std::vector<std::uint8_t> noMask(good.begin(), good.end() - 8);
  const std::vector<std::uint8_t> halfMask(good.begin(), good.end() - 1);
  const struct {
    const char* name;
    const std::vector<std::uint8_t>& bytes;
    DibError error;
  } cases[] = {{"odd doubled height", oddHeight, DibError::BadIconHeight},
               {"negative height", topDown, DibError::BadIconHeight},
               {"no mask", noMask, DibError::TruncatedIconMask},
               {"mask cut short", halfMask, DibError::TruncatedIconMask}};
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeDib(c.bytes, DibKind::IconImage).error, c.error) << c.name;
    EXPECT_EQ(platform::gdi::CreateIconFromResourceBits(c.bytes), nullptr) << c.name;
  }
}

TEST(Icon, LifetimeIsDestroyIconsNotDeleteObjects) {
  const int start = platform::gdi::LiveObjectCount();
  const HICON icon = platform::gdi::CreateIconFromResourceBits(TwoByTwoIcon());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(platform::gdi::LiveObjectCount(), start + 1);
  EXPECT_TRUE(platform::gdi::IsLiveIcon(icon));
  // An icon adds to the live count but is no drawing object, so DeleteObject must refuse it and
  // leave it alive.
  EXPECT_FALSE(platform::gdi::IsLiveObject(reinterpret_cast<HGDIOBJ>(icon)));
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(icon)));
  EXPECT_TRUE(platform::gdi::IsLiveIcon(icon));
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(platform::gdi::IsLiveIcon(icon));
  // The temporary surface and its DC last until the end of the full expression, so the call fails
  // because of the icon, not the DC.
  EXPECT_FALSE(DrawIcon(SurfaceWithDc().dc, 0, 0, icon));
  EXPECT_EQ(platform::gdi::LiveObjectCount(), start);
}

TEST(Icon, GetIconInfoGivesOwnedCopiesOfColourAndMask) {
  IconHandle h;
  const int start = platform::gdi::LiveObjectCount();
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(h.icon, &info));
  // The two new objects are the colour and mask bitmaps, which the caller has to delete.
  EXPECT_EQ(platform::gdi::LiveObjectCount(), start + 2);
  EXPECT_TRUE(info.fIcon);
  const auto* color = platform::gdi::BitmapPixels(info.hbmColor);
  const auto* mask = platform::gdi::BitmapPixels(info.hbmMask);
  ASSERT_TRUE(color && mask);
  EXPECT_EQ(color->pixels, (std::vector<std::uint32_t>{kRed, kBlue, kBlack, kWhite}));
  // The mask is white where the icon is transparent and black where it is opaque.
  EXPECT_EQ(mask->pixels, (std::vector<std::uint32_t>{kBlack, kBlack, kWhite, kBlack}));
  EXPECT_TRUE(DeleteObject(info.hbmColor));
  EXPECT_TRUE(DeleteObject(info.hbmMask));
  EXPECT_EQ(platform::gdi::LiveObjectCount(), start);
  EXPECT_TRUE(platform::gdi::IsLiveIcon(h.icon));
}

}  // namespace
