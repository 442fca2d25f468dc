// LoadBitmap, LoadIcon and LoadIconSized: the right resource reaches gdi's decoders, each load is
// a new object the caller owns, and a missing or malformed resource gives a null handle and
// leaves no object behind.
#include <gtest/gtest.h>

#include <functional>

#include "FixtureImages.h"
#include "ResBuilder.h"
#include "TestPrinters.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "resource/Resource.h"

using namespace norvale::test;

namespace {

using platform::gdi::LiveObjectCount;
using platform::resource::ProgramInstance;

// Loads bitmaps and icons by id, from the program's own resources or from small .res images built
// in memory, and checks the decoded pixels against the fixture palette. Icon results pass through
// TakeIcon, which turns a handle into plain pixels, and then ExpectFilledIcon, where the fill
// colour tells which image was chosen. Several tests also compare LiveObjectCount before and
// after, to show that a failed load adds no object. A set opened over in-memory bytes is closed
// before those bytes are freed.
constexpr WORD kTestBitmap = 10;
constexpr WORD kTestIcon = 20;

struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// Decodes and destroys the icon, so the test leaves nothing alive.
std::optional<IconImage> TakeIcon(HICON icon) {
  if (icon == nullptr) return std::nullopt;
  IconImage image;
  // The result is kept until the icon is destroyed, so a decode that fails frees the icon too.
  const bool ok = platform::gdi::IconPixels(icon, &image.width, &image.height, &image.argb);
  DestroyIcon(icon);
  if (!ok) return std::nullopt;
  return image;
}

// The colour a test image was filled with, and the transparent top-left pixel of its mask.
void ExpectFilledIcon(const std::optional<IconImage>& image, int size, int fill) {
  // A failed ASSERT returns only from this helper, here before the empty optional is read; the
  // calling test carries on.
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, size);
  ASSERT_EQ(image->height, size);
  ASSERT_EQ(image->argb.size(), static_cast<std::size_t>(size * size));
  // Alpha is the top byte: 0 for the masked pixel, 0xFF for the filled ones, so the palette colour
  // is combined with 0xFF000000.
  EXPECT_EQ(image->argb[0] >> 24, 0u) << "the top-left pixel is masked out";
  EXPECT_EQ(image->argb[1], 0xFF000000u | kPalette[static_cast<std::size_t>(fill)]);
  EXPECT_EQ(image->argb.back(), 0xFF000000u | kPalette[static_cast<std::size_t>(fill)]);
}

TEST(LoadBitmap, DecodesTheBitmapResource) {
  // Counting before the load keeps objects that are already alive out of the comparison.
  const int before = LiveObjectCount();
  HBITMAP bitmap = LoadBitmap(ProgramInstance(), MAKEINTRESOURCE(kTestBitmap));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, kSmallBitmapWidth);
  EXPECT_EQ(info.bmHeight, kSmallBitmapHeight);
  const platform::gdi::Surface* pixels = platform::gdi::BitmapPixels(bitmap);
  ASSERT_NE(pixels, nullptr);
  for (int y = 0; y < kSmallBitmapHeight; ++y) {
    for (int x = 0; x < kSmallBitmapWidth; ++x) {
      EXPECT_EQ(pixels->at(x, y), kPalette[static_cast<std::size_t>(SmallBitmapIndex(x, y))])
          << "pixel " << x << ", " << y;
    }
  }
  EXPECT_EQ(LiveObjectCount(), before + 1);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(LiveObjectCount(), before);
}

TEST(LoadBitmap, EveryLoadIsANewBitmapOfItsOwn) {
  HBITMAP first = LoadBitmap(ProgramInstance(), MAKEINTRESOURCE(kTestBitmap));
  // The null instance stands for the program, so both loads name the same resource.
  HBITMAP second = LoadBitmap(nullptr, MAKEINTRESOURCE(kTestBitmap));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_TRUE(DeleteObject(first));
  EXPECT_TRUE(platform::gdi::IsLiveObject(second)) << "deleting one leaves the other";
  EXPECT_TRUE(DeleteObject(second));
}

TEST(LoadBitmap, MissingIdsGiveNull) {
  const int before = LiveObjectCount();
  // 20 is an icon group and 1 an icon image, so an id that exists under another type must not
  // match.
  for (WORD id : {WORD{131}, WORD{11}, kTestIcon, WORD{1}}) {
    EXPECT_EQ(LoadBitmap(ProgramInstance(), MAKEINTRESOURCE(id)), nullptr) << "id " << id;
  }
  EXPECT_EQ(LoadBitmap(ProgramInstance(), u"NAMED"), nullptr) << "an RCDATA is no bitmap";
  EXPECT_EQ(LiveObjectCount(), before);
}

// A bitmap resource cut at any length, or that is no DIB at all, decodes to nothing.
TEST(LoadBitmap, MalformedDataGivesNull) {
  const std::vector<std::uint8_t> dib = SmallBitmapDib();
  const int before = LiveObjectCount();
  // Stops one byte short of the whole DIB, which would load. The file around it stays valid,
  // because BuildRes records the cut length as the data size; so the set opens and the failure
  // comes from the bitmap data.
  for (std::size_t cut = 0; cut < dib.size(); ++cut) {
    std::vector<std::uint8_t> data(dib.begin(), dib.begin() + static_cast<std::ptrdiff_t>(cut));
    const BuiltRes res =
        BuildRes({{.type = std::uint16_t{RT_BITMAP_N}, .name = std::uint16_t{1}, .data = data}});
    const ExactBytes image(res.bytes);
    HINSTANCE set = platform::resource::OpenResFile(image.span());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(LoadBitmap(set, MAKEINTRESOURCE(1)), nullptr) << "cut at " << cut;
    platform::resource::CloseResFile(set);
  }
  EXPECT_EQ(LiveObjectCount(), before);
}

// The icon also holds a larger 48 pixel image, so this fails if LoadIcon simply takes the largest.
TEST(LoadIcon, GivesTheThirtyTwoPixelImage) {
  ExpectFilledIcon(TakeIcon(LoadIcon(ProgramInstance(), MAKEINTRESOURCE(kTestIcon))), 32, 12);
}

struct SizedCase {
  int asked;
  int size;  // of the image expected
  // Palette index, different for each image of the icon, so it identifies the one picked.
  int fill;
  friend void PrintTo(const SizedCase& c, std::ostream* out) {
    *out << "asked " << c.asked << ", expecting " << c.size;
  }
};

class LoadIconSized : public testing::TestWithParam<SizedCase> {};

// Ties go to the larger image: 24 is 8 away from both 16 and 32 and gives 32, and 40 gives 48.
// Sizes outside the range take the end image, 1 giving 16 and 100 giving 48, while 0 asks for the
// default, 32.
TEST_P(LoadIconSized, PicksTheNearestImage) {
  const SizedCase& c = GetParam();
  // The leading :: is needed, because inside this test the plain name means the fixture class.
  ExpectFilledIcon(
      TakeIcon(::LoadIconSized(ProgramInstance(), MAKEINTRESOURCE(kTestIcon), c.asked, c.asked)),
      c.size, c.fill);
}

// The test icon holds 16 (red), 32 (blue) and 48 (green) pixel images.
INSTANTIATE_TEST_SUITE_P(Table, LoadIconSized,
                         testing::Values(SizedCase{16, 16, 9}, SizedCase{20, 16, 9},
                                         SizedCase{24, 32, 12}, SizedCase{30, 32, 12},
                                         SizedCase{40, 48, 10}, SizedCase{44, 48, 10},
                                         SizedCase{100, 48, 10}, SizedCase{1, 16, 9},
                                         SizedCase{0, 32, 12}));

// Sets of icon images made in code: RT_ICON 1, 2, ... holding the given images, and group 1
// with the given record.
class IconSet {
public:
  // The group record is passed separately from the images, so a test can make the two disagree.
  IconSet(std::span<const IconImageSpec> images, std::vector<std::uint8_t> group) {
    std::vector<EntrySpec> entries;
    for (std::size_t i = 0; i < images.size(); ++i) {
      // Ids count from 1, as in GroupOf. The function IconImage needs its namespace here, since
      // the struct of that name above hides it.
      entries.push_back({.type = std::uint16_t{RT_ICON_N},
                         .name = static_cast<std::uint16_t>(i + 1),
                         .data = norvale::test::IconImage(images[i].size, images[i].fill)});
    }
    entries.push_back({.type = std::uint16_t{RT_GROUP_ICON_N},
                       .name = std::uint16_t{1},
                       .data = std::move(group)});
    // The set is opened over the member copy, not over the temporary that BuildRes returns, which
    // is gone after this statement.
    m_image.emplace(BuildRes(entries).bytes);
    m_set = platform::resource::OpenResFile(m_image->span());
  }
  // The destructor body runs before the members are destroyed, so the set is closed while its
  // bytes still exist.
  ~IconSet() { platform::resource::CloseResFile(m_set); }
  IconSet(const IconSet&) = delete;
  IconSet& operator=(const IconSet&) = delete;
  HINSTANCE set() const { return m_set; }

private:
  std::optional<ExactBytes> m_image;
  HINSTANCE m_set = nullptr;
};

// A group record listing images 1, 2, ... as they are.
std::vector<std::uint8_t> GroupOf(std::span<const IconImageSpec> images) {
  std::vector<GroupEntrySpec> entries;
  for (std::size_t i = 0; i < images.size(); ++i) {
    entries.push_back({.size = images[i].size, .id = static_cast<std::uint16_t>(i + 1)});
  }
  return IconGroupRecord(entries);
}

// 24 is nearer to 32 than 48 is (8 pixels against 16), so a nearest-size rule would fail here. The
// largest stands in the middle, so taking the first or last entry fails too.
TEST(LoadIcon, WithoutAThirtyTwoPixelImageTakesTheLargest) {
  const IconImageSpec images[] = {{16, 9}, {48, 10}, {24, 12}};
  const IconSet icons(images, GroupOf(images));
  ASSERT_NE(icons.set(), nullptr);
  ExpectFilledIcon(TakeIcon(LoadIcon(icons.set(), MAKEINTRESOURCE(1))), 48, 10);
}

TEST(LoadIcon, OfSeveralThirtyTwoPixelImagesTakesTheDeepest) {
  // The images differ only in fill; the depths come from the group record. Image 2, with 8 bits,
  // must win, hence fill 12.
  const IconImageSpec images[] = {{32, 9}, {32, 12}, {32, 10}};
  const GroupEntrySpec group[] = {{.size = 32, .bitCount = 4, .id = 1},
                                  {.size = 32, .bitCount = 8, .id = 2},
                                  {.size = 32, .bitCount = 1, .id = 3}};
  const IconSet icons(images, IconGroupRecord(group));
  ASSERT_NE(icons.set(), nullptr);
  ExpectFilledIcon(TakeIcon(LoadIcon(icons.set(), MAKEINTRESOURCE(1))), 32, 12);
}

struct BadGroup {
  const char* what;
  std::function<void(std::vector<std::uint8_t>*)> patch;  // of a valid two-image group record
  friend void PrintTo(const BadGroup& c, std::ostream* out) { *out << c.what; }
};

class LoadIconMalformed : public testing::TestWithParam<BadGroup> {};

TEST_P(LoadIconMalformed, GivesNullAndLeavesNothing) {
  const IconImageSpec images[] = {{16, 9}, {32, 12}};
  std::vector<std::uint8_t> group = GroupOf(images);
  // Patched before the file is built, so the .res itself is well formed and still opens; only the
  // group record inside it is bad.
  GetParam().patch(&group);
  const IconSet icons(images, std::move(group));
  ASSERT_NE(icons.set(), nullptr);
  const int before = LiveObjectCount();
  EXPECT_EQ(LoadIcon(icons.set(), MAKEINTRESOURCE(1)), nullptr);
  // Asks for a size the record listed before patching, so the null comes from the damage and not
  // from a missing size.
  EXPECT_EQ(::LoadIconSized(icons.set(), MAKEINTRESOURCE(1), 16, 16), nullptr);
  EXPECT_EQ(LiveObjectCount(), before);
}

// The valid record is 34 bytes: a 6-byte header of three 16-bit fields (reserved, type, count) and
// two 14-byte entries. Cutting it to 6 + 14 + 13 = 33 leaves the second entry one byte short.
const BadGroup kBadGroups[] = {
    {"empty", [](std::vector<std::uint8_t>* g) { g->clear(); }},
    {"header cut short", [](std::vector<std::uint8_t>* g) { g->resize(5); }},
    {"no images",
     [](std::vector<std::uint8_t>* g) {
       // The count is zeroed and the entries dropped, so the record is consistent but lists
       // nothing.
       PutU16At(g, 4, 0);
       g->resize(6);
     }},
    {"fewer entries than counted", [](std::vector<std::uint8_t>* g) { g->resize(6 + 14 + 13); }},
    {"a count far past the end", [](std::vector<std::uint8_t>* g) { PutU16At(g, 4, 0xFFFF); }},
    {"reserved not zero", [](std::vector<std::uint8_t>* g) { PutU16At(g, 0, 1); }},
    {"a cursor group", [](std::vector<std::uint8_t>* g) { PutU16At(g, 2, 2); }},
    {"images naming missing icons",
     [](std::vector<std::uint8_t>* g) {
       // The icon id is the last field of an entry, at offset 12. Only images 1 and 2 exist, so 7
       // and 8 lead nowhere.
       PutU16At(g, 6 + 12, 7);
       PutU16At(g, 6 + 14 + 12, 8);
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, LoadIconMalformed, testing::ValuesIn(kBadGroups),
                         WhatName<BadGroup>);

// An icon image cut anywhere decodes to nothing; the loader hands gdi only the resource's bytes.
TEST(LoadIcon, TruncatedImageGivesNull) {
  const std::vector<std::uint8_t> whole = norvale::test::IconImage(32, 12);
  // The record states the full image size for every cut, so a loader that trusted it instead of
  // the resource's own size would read too far.
  const GroupEntrySpec group[] = {
      {.size = 32, .bytes = static_cast<std::uint32_t>(whole.size()), .id = 1}};
  const int before = LiveObjectCount();
  // From an empty image to one that lacks just its last byte.
  for (std::size_t cut : {std::size_t{0}, std::size_t{20}, std::size_t{40}, std::size_t{100},
                          whole.size() / 2, whole.size() - 1}) {
    std::vector<std::uint8_t> bits(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    const BuiltRes res = BuildRes(
        {{.type = std::uint16_t{RT_ICON_N}, .name = std::uint16_t{1}, .data = std::move(bits)},
         {.type = std::uint16_t{RT_GROUP_ICON_N},
          .name = std::uint16_t{1},
          .data = IconGroupRecord(group)}});
    const ExactBytes image(res.bytes);
    HINSTANCE set = platform::resource::OpenResFile(image.span());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(LoadIcon(set, MAKEINTRESOURCE(1)), nullptr) << "cut at " << cut;
    platform::resource::CloseResFile(set);
  }
  EXPECT_EQ(LiveObjectCount(), before);
}

// 1 and 10 do exist, as an icon image and a bitmap, but LoadIcon looks for a group.
TEST(LoadIcon, MissingGroupGivesNull) {
  EXPECT_EQ(LoadIcon(ProgramInstance(), MAKEINTRESOURCE(21)), nullptr);
  EXPECT_EQ(LoadIcon(ProgramInstance(), MAKEINTRESOURCE(1)), nullptr) << "an image, no group";
  EXPECT_EQ(LoadIcon(ProgramInstance(), MAKEINTRESOURCE(kTestBitmap)), nullptr);
}

}  // namespace
