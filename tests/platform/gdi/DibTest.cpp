// Packed DIB decoding: exact pixels of tiny images of every depth, both row orders, and a table
// of malformed or truncated inputs that must each be refused for the right reason.
#include <gtest/gtest.h>

#include <climits>

#include "GdiTestSupport.h"
#include "gdi/DibDecoder.h"

using namespace norvale::test;
using platform::gdi::DecodeDib;
using platform::gdi::DibError;
using platform::gdi::DibKind;

namespace {

// Builds packed DIBs byte by byte and checks which pixels, or which error, the decoder gives for
// them. The format tests go through this helper, which makes a bitmap, copies its pixels before
// deleting it, and returns them top row first as 0xRRGGBB whatever order the DIB stored. A refused
// DIB gives an empty list, which matches none of the expected ones. The malformed and truncated
// inputs go to DecodeDib directly, since only that reports the reason, while creating a bitmap
// just returns null.
std::vector<std::uint32_t> Pixels(const std::vector<std::uint8_t>& dib) {
  const HBITMAP bitmap = platform::gdi::CreateBitmapFromPackedDib(dib);
  if (!bitmap) return {};
  std::vector<std::uint32_t> pixels = platform::gdi::BitmapPixels(bitmap)->pixels;
  DeleteObject(bitmap);
  return pixels;
}

// Colour table for the 4-bit images. All sixteen entries differ, so a wrong index always shows as
// a wrong colour.
const std::vector<std::uint32_t> kSixteen = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

TEST(DibDecode, OneBitIsMostSignificantBitFirstAndBottomUp) {
  const std::uint32_t c0 = 0x102030, c1 = 0xA0B0C0;
  // Stored bottom row first; each row padded to 4 bytes.
  const auto dib = MakeDib({.width = 3, .height = 2, .bitCount = 1}, {c0, c1},
                           {0xA0, 0, 0, 0,    // bottom: 1 0 1
                            0x60, 0, 0, 0});  // top:    0 1 1
  // 0xA0 is 101 in its top three bits and 0x60 is 011. The top row comes first here although it is
  // stored last.
  EXPECT_EQ(Pixels(dib), (std::vector<std::uint32_t>{c0, c1, c1, c1, c0, c1}));
}

TEST(DibDecode, FourBitHasTheHighNibbleLeft) {
  const auto dib = MakeDib({.width = 3, .height = 2, .bitCount = 4}, kSixteen,
                           {0xF0, 0x70, 0, 0,    // bottom: 15 0 7
                            0x12, 0x30, 0, 0});  // top:    1 2 3
  // Three pixels take 12 bits, so the third is the high nibble of the second byte and the row is
  // padded to 4 bytes.
  EXPECT_EQ(Pixels(dib), (std::vector<std::uint32_t>{kSixteen[1], kSixteen[2], kSixteen[3],
                                                     kSixteen[15], kSixteen[0], kSixteen[7]}));
}

TEST(DibDecode, EightBitTopDownWithAShortTable) {
  const std::vector<std::uint32_t> table = {0x112233, 0x445566, 0x778899};
  // With colorsUsed 3 the table is 12 bytes long and the pixels start right after it; assuming 256
  // entries would look for them far too late.
  const auto dib = MakeDib({.width = 3, .height = -2, .bitCount = 8, .colorsUsed = 3}, table,
                           {0, 1, 2, 0,    // top (stored first: negative height)
                            2, 1, 0, 0});  // bottom
  EXPECT_EQ(Pixels(dib), (std::vector<std::uint32_t>{0x112233, 0x445566, 0x778899, 0x778899,
                                                     0x445566, 0x112233}));
}

TEST(DibDecode, IndexBeyondTheColourTableIsBlack) {
  const auto dib = MakeDib({.width = 2, .height = 1, .bitCount = 8, .colorsUsed = 2},
                           {0xFFFFFF, 0xFF0000}, {1, 200, 0, 0});
  // Index 200 is past the two entries. It must come out black and not be read from the bytes that
  // follow the table.
  EXPECT_EQ(Pixels(dib), (std::vector<std::uint32_t>{0xFF0000, 0x000000}));
}

TEST(DibDecode, TwentyFourBitIsBlueGreenRedWithPaddedRows) {
  const auto dib = MakeDib({.width = 2, .height = 2, .bitCount = 24}, {},
                           {0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0, 0,    // bottom
                            0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0, 0});  // top
  // Each row has 6 bytes of pixels and 2 of padding; without skipping the padding, the second
  // stored row would start two bytes early.
  EXPECT_EQ(Pixels(dib), (std::vector<std::uint32_t>{0x102030, 0x405060, 0x010203, 0x040506}));
}

TEST(DibDecode, ThirtyTwoBitTopDownIgnoresTheFourthByte) {
  const auto dib = MakeDib({.width = 2, .height = -2, .bitCount = 32}, {},
                           {0x03, 0x02, 0x01, 0xFF, 0x06, 0x05, 0x04, 0x00,    // top
                            0x30, 0x20, 0x10, 0x7F, 0x60, 0x50, 0x40, 0x00});  // bottom
  EXPECT_EQ(Pixels(dib), (std::vector<std::uint32_t>{0x010203, 0x040506, 0x102030, 0x405060}));
}

TEST(DibDecode, SixteenBitIsFiveFiveFive) {
  // 0x7C00 full red, 0x03E0 full green, 0x0010 half blue (16 of 31).
  const auto dib = MakeDib({.width = 3, .height = 1, .bitCount = 16}, {},
                           {0x00, 0x7C, 0xE0, 0x03, 0x10, 0x00, 0, 0});
  // 16 of 31 scales to 131.6, so the expected byte is 132, or 0x84; plain truncation would give
  // 131.
  EXPECT_EQ(Pixels(dib), (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x000084}));
}

TEST(DibDecode, BitfieldsMasksFollowAPlainHeaderOrSitInsideALargerOne) {
  // Masks that put red in the low byte and blue in the third: the reverse of BI_RGB.
  const std::vector<std::uint8_t> masks = {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0};
  // Under these masks the bytes are red 0x11, green 0x22 and blue 0x33. Read in the usual
  // blue-first order they would give 0x332211 instead.
  const std::vector<std::uint8_t> pixel = {0x11, 0x22, 0x33, 0x00};
  std::vector<std::uint8_t> tail = masks;
  tail.insert(tail.end(), pixel.begin(), pixel.end());
  EXPECT_EQ(Pixels(MakeDib({.width = 1, .height = 1, .bitCount = 32, .compression = 3}, {}, tail)),
            (std::vector<std::uint32_t>{0x112233}));

  auto v5 = MakeDib({.headerSize = 124, .width = 1, .height = 1, .bitCount = 32, .compression = 3},
                    {}, pixel);
  // The larger header holds its masks at offset 40, inside itself, so the pixels follow the header
  // directly with no separate masks between.
  std::copy(masks.begin(), masks.end(), v5.begin() + 40);
  EXPECT_EQ(Pixels(v5), (std::vector<std::uint32_t>{0x112233}));
}

TEST(DibDecode, LargerHeaderVersionsAreSkipped) {
  // The decoder must step over the size the header declares: the table starts at headerSize, not
  // at 40.
  for (std::uint32_t headerSize : {52u, 56u, 108u, 124u}) {
    const auto dib = MakeDib({.headerSize = headerSize, .width = 1, .height = 1, .bitCount = 8},
                             {0x000000, 0xABCDEF}, {1, 0, 0, 0});
    // A 256-entry table follows the header: make room for the remaining 254 entries.
    auto full = dib;
    // The position is just past the two entries already there. Without these zero bytes the pixel
    // row would be taken for part of the table.
    full.insert(full.begin() + headerSize + 8, 254 * 4, 0);
    EXPECT_EQ(Pixels(full), (std::vector<std::uint32_t>{0xABCDEF})) << headerSize;
  }
}

TEST(DibDecode, BitmapReportsItsSourceDepth) {
  const auto dib =
      MakeDib({.width = 3, .height = 2, .bitCount = 4}, kSixteen, std::vector<std::uint8_t>(8, 0));
  const HBITMAP bitmap = platform::gdi::CreateBitmapFromPackedDib(dib);
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_EQ(bm.bmBitsPixel, 4);
  EXPECT_EQ(bm.bmPlanes, 1);
  // Three 4-bit pixels need 12 bits, and bitmap rows are rounded up to 2 bytes, unlike the 4-byte
  // rows of the DIB.
  EXPECT_EQ(bm.bmWidthBytes, 2);
  EXPECT_EQ(bm.bmBits, nullptr);
  // A buffer one byte too small gets nothing, not a partly filled structure.
  EXPECT_EQ(GetObject(bitmap, sizeof bm - 1, &bm), 0);
  EXPECT_TRUE(DeleteObject(bitmap));
}

// One refused input: a name for failure messages, the whole DIB, and the error the decoder must
// give.
struct Malformed {
  const char* name;
  std::vector<std::uint8_t> bytes;
  DibError error;
};

// Takes the bytes by value, so the image passed in stays unchanged and calls can be nested to
// alter two fields.
std::vector<std::uint8_t> WithU32(std::vector<std::uint8_t> b, std::size_t at, std::uint32_t v) {
  Put32(b, at, v);
  return b;
}

std::vector<Malformed> MalformedDibs() {
  // The valid base for most cases: a 40-byte header, 8 bytes of table and two rows padded to 4
  // bytes, 56 bytes in all.
  const auto good8 = MakeDib({.width = 2, .height = 2, .bitCount = 8, .colorsUsed = 2},
                             {0, 0xFFFFFF}, std::vector<std::uint8_t>(8, 1));
  auto shortPixels = good8;
  shortPixels.pop_back();
  // With colorsUsed left out, 8 bits per pixel means 256 entries, or 1024 bytes, but only 8
  // follow.
  auto shortTable = MakeDib({.width = 2, .height = 2, .bitCount = 8}, {0, 0xFFFFFF}, {});
  const auto bitfieldsNoMasks =
      MakeDib({.width = 1, .height = 1, .bitCount = 32, .compression = 3}, {}, {1, 2, 3});
  // Each patch targets one rule. Offset 12 holds two 16-bit fields, planes low and depth high, so
  // both are written together. 16385 is one past the limit: 16384 square gets through the
  // dimension check and fails only because 268,435,456 pixel bytes are needed and 8 are there.
  // INT_MIN is listed because its positive counterpart does not fit an int, and 2^32-1 colours
  // because four bytes for each does not fit 32 bits.
  return {
      {"empty", {}, DibError::TruncatedHeader},
      {"39 bytes", std::vector<std::uint8_t>(good8.begin(), good8.begin() + 39),
       DibError::TruncatedHeader},
      {"core header size 12", WithU32(good8, 0, 12), DibError::BadHeaderSize},
      {"header size past the end", WithU32(good8, 0, 4000), DibError::TruncatedHeader},
      {"width 0", WithU32(good8, 4, 0), DibError::BadDimensions},
      {"height 0", WithU32(good8, 8, 0), DibError::BadDimensions},
      {"negative width", WithU32(good8, 4, static_cast<std::uint32_t>(-2)),
       DibError::BadDimensions},
      {"width 16385", WithU32(good8, 4, 16385), DibError::BadDimensions},
      {"height -16385", WithU32(good8, 8, static_cast<std::uint32_t>(-16385)),
       DibError::BadDimensions},
      {"height INT_MIN", WithU32(good8, 8, static_cast<std::uint32_t>(INT_MIN)),
       DibError::BadDimensions},
      {"planes 2", WithU32(good8, 12, 2 | (8u << 16)), DibError::BadPlanes},
      {"2 bits per pixel", WithU32(good8, 12, 1 | (2u << 16)), DibError::UnsupportedDepth},
      {"0 bits per pixel", WithU32(good8, 12, 1 | (0u << 16)), DibError::UnsupportedDepth},
      {"run-length compression", WithU32(good8, 16, 1), DibError::UnsupportedCompression},
      {"bitfields at 8 bits", WithU32(good8, 16, 3), DibError::UnsupportedCompression},
      {"bitfields without masks", bitfieldsNoMasks, DibError::TruncatedMasks},
      {"colour table cut short", shortTable, DibError::TruncatedColorTable},
      {"colours used 2^32-1", WithU32(good8, 32, 0xFFFFFFFF), DibError::TruncatedColorTable},
      {"last row one byte short", shortPixels, DibError::TruncatedPixels},
      {"16384 square without pixels", WithU32(WithU32(good8, 4, 16384), 8, 16384),
       DibError::TruncatedPixels},
  };
}

TEST(DibDecode, MalformedInputIsRefusedForItsReasonAndMakesNoObject) {
  for (const Malformed& m : MalformedDibs()) {
    EXPECT_EQ(DecodeDib(m.bytes, DibKind::Bitmap).error, m.error)
        << m.name << ": " << Message(DecodeDib(m.bytes, DibKind::Bitmap).error);
    // The count must be the same afterwards, so a refused DIB leaves no half-made object behind.
    const int before = platform::gdi::LiveObjectCount();
    EXPECT_EQ(platform::gdi::CreateBitmapFromPackedDib(m.bytes), nullptr) << m.name;
    EXPECT_EQ(platform::gdi::LiveObjectCount(), before) << m.name;
  }
}

TEST(DibDecode, EveryTruncationOfAValidImageIsRefused) {
  // Run under the sanitizers, this shows that no prefix makes the decoder read past its span.
  const auto dib = MakeDib({.width = 5, .height = 3, .bitCount = 4}, kSixteen,
                           std::vector<std::uint8_t>(12, 0x9A));
  // The full image has to decode first, or refusing its prefixes would prove nothing.
  ASSERT_EQ(DecodeDib(dib, DibKind::Bitmap).error, DibError::None);
  for (std::size_t length = 0; length < dib.size(); ++length) {
    // A separate vector of the exact length lets a sanitizer see a read past its end, which would
    // otherwise land in the rest of the full image.
    const std::vector<std::uint8_t> prefix(dib.begin(), dib.begin() + static_cast<long>(length));
    EXPECT_NE(DecodeDib(prefix, DibKind::Bitmap).error, DibError::None) << length;
  }
}

}  // namespace
