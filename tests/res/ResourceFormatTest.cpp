// The program's own compiled resources, as the built program carries them: every stored size,
// header field and colour table of the pictures, the lamps' shared corners, the signs' white
// edges, the icon group and its images, and the version record node by node.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "gdi/Gdi.h"
#include "resource.h"
#include "resource/Resource.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

// Looks the resource up under language 1040, which is 0x0410, the language the version record
// names too. An absent resource comes back as an empty span, so it shows up as a wrong size.
Bytes Raw(WORD type, WORD id) {
  auto found = platform::resource::Find(platform::resource::ProgramInstance(), type, id, 1040);
  return found ? *found : Bytes{};
}

// Reads four bytes, lowest first, with no bounds check: `at + 3` must lie inside the span. The top
// byte is widened to unsigned before the shift because a byte of 0x80 or more would otherwise be
// shifted into the sign bit of an int.
std::uint32_t U32(Bytes b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(Bytes b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::int32_t I32(Bytes b, std::size_t at) {
  return static_cast<std::int32_t>(U32(b, at));
}

// What one picture should hold. `pelsPerMeter` is compared with both the horizontal and the
// vertical resolution, and `colours` with both the used and the important colour counts.
struct Expect {
  WORD id;
  std::size_t stored;
  int height, bits;
  std::uint32_t sizeImage, pelsPerMeter, colours;
};

std::vector<Expect> AllPictures() {
  std::vector<Expect> all{{IDB_LAMP_ON, 3560, 48, 8, 2496, 2832, 256},
                          {IDB_LAMP_OFF, 1448, 48, 4, 1344, 2832, 16}};
  // Both loops count through the ids, so the letters must be numbered without gaps, and the digits
  // too, with 0 coming after 9. Letters and digits differ here only in their resolution, 2800
  // against 2851.
  for (WORD id = IDB_SIGN_A; id <= IDB_SIGN_Z; ++id)
    all.push_back({id, 3664, 50, 8, 2600, 2800, 256});
  for (WORD id = IDB_SIGN_1; id <= IDB_SIGN_0; ++id)
    all.push_back({id, 3664, 50, 8, 2600, 2851, 256});
  return all;
}

TEST(Pictures, StoredSizesAndHeaderFields) {
  for (const Expect& e : AllPictures()) {
    SCOPED_TRACE(e.id);
    const Bytes b = Raw(RT_BITMAP_N, e.id);
    // A fatal check, because the reads below index the span directly and an empty or short
    // resource must stop the test here.
    ASSERT_EQ(b.size(), e.stored);
    // From here the fields of a BITMAPINFOHEADER follow in stored order: its own size, width,
    // height, planes, bits per pixel, compression, image size, two resolutions and two colour
    // counts. Compression 0 means plain rows, which the size sum below relies on.
    EXPECT_EQ(U32(b, 0), 40u);
    EXPECT_EQ(I32(b, 4), 50);
    EXPECT_EQ(I32(b, 8), e.height);
    EXPECT_EQ(U16(b, 12), 1);
    EXPECT_EQ(U16(b, 14), e.bits);
    EXPECT_EQ(U32(b, 16), 0u);
    EXPECT_EQ(U32(b, 20), e.sizeImage);
    EXPECT_EQ(U32(b, 24), e.pelsPerMeter);
    EXPECT_EQ(U32(b, 28), e.pelsPerMeter);
    EXPECT_EQ(U32(b, 32), e.colours);
    EXPECT_EQ(U32(b, 36), e.colours);
    // Header, table and rows padded to 4 bytes make up the whole resource.
    const std::size_t row = ((50 * e.bits + 31) / 32) * 4;
    // For the unlit lamp, 50 pixels of 4 bits are 200 bits, padded to a row of 28 bytes: 40 + 16 *
    // 4 + 28 * 48 = 1448. At 8 bits a row takes 52 bytes, so a sign gives 40 + 1024 + 52 * 50 =
    // 3664.
    EXPECT_EQ(40 + e.colours * 4 + row * e.height, e.stored);
    for (std::uint32_t i = 0; i < e.colours; ++i)
      EXPECT_EQ(b[40 + i * 4 + 3], 0) << "reserved byte of entry " << i;
    // Loaded, it is a 50-pixel-wide bitmap of its height.
    HBITMAP bitmap = ::LoadBitmap(platform::resource::ProgramInstance(), MAKEINTRESOURCE(e.id));
    BITMAP info{};
    // GetObject returns the number of bytes it filled in, so a full BITMAP also proves that the
    // handle was a valid bitmap.
    ASSERT_EQ(::GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 50);
    EXPECT_EQ(info.bmHeight, e.height);
    ::DeleteObject(bitmap);
  }
}

TEST(Pictures, ColourTables) {
  // All signs share the linear grey ramp, white at 255.
  for (WORD id = IDB_SIGN_A; id <= IDB_SIGN_0; ++id) {
    const Bytes b = Raw(RT_BITMAP_N, id);
    // An entry is stored as blue, green, red, reserved. With all three colours equal to i, a
    // pixel's index is its grey level, which lets the sign test further down judge darkness by one
    // channel.
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(b[40 + i * 4], i) << id;
      ASSERT_EQ(b[41 + i * 4], i) << id;
      ASSERT_EQ(b[42 + i * 4], i) << id;
    }
  }
  // The unlit lamp's 16 greys, in order, all used.
  const std::uint8_t greys[16][3] = {
      {20, 24, 24},    {52, 54, 54},    {88, 93, 92},    {118, 123, 123},
      {136, 141, 138}, {152, 156, 156}, {168, 173, 171}, {186, 190, 189},
      {202, 209, 206}, {214, 214, 214}, {214, 222, 218}, {222, 226, 226},
      {231, 231, 231}, {239, 239, 239}, {247, 247, 247}, {255, 255, 255}};
  const Bytes off = Raw(RT_BITMAP_N, IDB_LAMP_OFF);
  std::set<int> usedOff;
  // The list above is in red, green, blue order and the stored entry runs the other way, hence red
  // at offset 42 and blue at 40.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(off[42 + i * 4], greys[i][0]);
    EXPECT_EQ(off[41 + i * 4], greys[i][1]);
    EXPECT_EQ(off[40 + i * 4], greys[i][2]);
  }
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 50; ++x) {
      // Two pixels share a byte, the even x in the high half. Pixel x = 7 of stored row 1 is the
      // low half of byte 40 + 64 + 28 + 3 = 135.
      const std::uint8_t byte = off[40 + 64 + y * 28 + x / 2];
      usedOff.insert(x % 2 == 0 ? byte >> 4 : byte & 0xF);
    }
  }
  // A half byte can only be 0 to 15, so 16 distinct values mean that no entry of the table goes
  // unused.
  EXPECT_EQ(usedOff.size(), 16u);
  // The lit lamp uses 135 entries of its own table.
  const Bytes on = Raw(RT_BITMAP_N, IDB_LAMP_ON);
  std::set<int> usedOn;
  // Each row has 50 pixels and 2 bytes of padding. Stopping x at 50 keeps the padding from
  // counting as a used colour.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 50; ++x) usedOn.insert(on[40 + 1024 + y * 52 + x]);
  EXPECT_EQ(usedOn.size(), 135u);
}

// The pure-white pixels reached from the four corners without crossing another colour.
std::set<std::pair<int, int>> Corners(const platform::gdi::Surface& s) {
  // A flood fill with its own stack, stepping to the four direct neighbours and not diagonally.
  // The result holds coordinates, so two pictures can be compared by position and not just by
  // count.
  std::set<std::pair<int, int>> seen;
  std::vector<std::pair<int, int>> todo{
      {0, 0}, {s.width - 1, 0}, {0, s.height - 1}, {s.width - 1, s.height - 1}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    // Neighbours are pushed unchecked and sorted out here. The bounds test has to come before
    // `at`, and the `seen` test is what makes the loop end, since a pixel may be pushed several
    // times. The mask leaves the top byte out of the comparison.
    if (!s.contains(x, y) || seen.count({x, y}) || (s.at(x, y) & 0xFFFFFF) != 0xFFFFFF) continue;
    seen.insert({x, y});
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return seen;
}

// Comparing colours needs decoded pixels: the lamps are stored at 8 and 4 bits with different
// tables, so their raw indices say nothing about each other.
platform::gdi::Surface Decoded(WORD id) {
  return platform::resource::BitmapResourcePixels(platform::resource::ProgramInstance(), id);
}

TEST(Pictures, LampsShareTheirWhiteCornersAndDifferOnlyInsideTheDisc) {
  const auto on = Decoded(IDB_LAMP_ON);
  const auto off = Decoded(IDB_LAMP_OFF);
  ASSERT_EQ(on.width, 50);
  ASSERT_EQ(off.height, 48);
  const auto cornersOn = Corners(on);
  EXPECT_EQ(cornersOn.size(), 458u);
  EXPECT_EQ(cornersOn, Corners(off));
  // The disc touches all four edges.
  EXPECT_FALSE(cornersOn.count({25, 0}));
  // The middles of the other sides, at the last row of 48 and the last column of 50. Checking the
  // lit lamp is enough, as the unlit one was just compared with the same set.
  EXPECT_FALSE(cornersOn.count({25, 47}));
  EXPECT_FALSE(cornersOn.count({0, 24}));
  EXPECT_FALSE(cornersOn.count({49, 24}));
}

TEST(Pictures, SignsAreWhiteAtTheBottomAndTheSidesWithDarkLinesBetween) {
  for (WORD id = IDB_SIGN_A; id <= IDB_SIGN_0; ++id) {
    const auto s = Decoded(id);
    ASSERT_EQ(s.height, 50) << id;
    int dark = 0;
    for (int x = 0; x < 50; ++x)
      EXPECT_EQ(s.at(x, 49) & 0xFFFFFF, 0xFFFFFFu) << id << " bottom row";
    for (int y = 0; y < 50; ++y) {
      EXPECT_EQ(s.at(0, y) & 0xFFFFFF, 0xFFFFFFu) << id << " left edge";
      EXPECT_EQ(s.at(49, y) & 0xFFFFFF, 0xFFFFFFu) << id << " right edge";
      // The signs are grey, so the lowest byte stands for all three channels. Anything below 96
      // counts as dark, and a blank white picture would give 0.
      for (int x = 0; x < 50; ++x) dark += (s.at(x, y) & 0xFF) < 96;
    }
    EXPECT_GT(dark, 60) << id << " has a drawing";
  }
}

TEST(Pictures, IdsWithoutAPictureLoadNothing) {
  for (WORD id : {131, 132, 133, 170, 171, 200, 0}) {
    EXPECT_EQ(::LoadBitmap(platform::resource::ProgramInstance(), MAKEINTRESOURCE(id)), nullptr)
        << id;
  }
}

TEST(Icon, GroupRecordAndItsTwoImages) {
  const Bytes group = Raw(RT_GROUP_ICON_N, IDR_MAINFRAME);
  // A 6-byte header and two entries of 14 bytes: 6 + 2 * 14 = 34.
  ASSERT_EQ(group.size(), 34u);
  EXPECT_EQ(U16(group, 0), 0);
  EXPECT_EQ(U16(group, 2), 1);
  EXPECT_EQ(U16(group, 4), 2);
  const struct {
    int size, bytes, id, sizeImage, mask;
  } images[2] = {{32, 744, 1, 640, 128}, {16, 296, 2, 192, 64}};
  for (int i = 0; i < 2; ++i) {
    // Entry 0 starts at byte 6 and entry 1 at byte 20. The last field of an entry is the id of an
    // RT_ICON resource, which is how the image is found below.
    const std::size_t e = 6 + 14 * i;
    EXPECT_EQ(group[e], images[i].size);
    EXPECT_EQ(group[e + 1], images[i].size);
    EXPECT_EQ(group[e + 2], 16);
    EXPECT_EQ(group[e + 3], 0);
    EXPECT_EQ(U16(group, e + 4), 1);
    EXPECT_EQ(U16(group, e + 6), 4);
    EXPECT_EQ(U32(group, e + 8), static_cast<std::uint32_t>(images[i].bytes));
    EXPECT_EQ(U16(group, e + 12), images[i].id);

    const Bytes img = Raw(RT_ICON_N, static_cast<WORD>(images[i].id));
    ASSERT_EQ(img.size(), static_cast<std::size_t>(images[i].bytes));
    EXPECT_EQ(U32(img, 0), 40u);
    EXPECT_EQ(I32(img, 4), images[i].size);
    // An icon image states double its height because the colour rows and the mask rows are counted
    // together: 64 for the 32-pixel image.
    EXPECT_EQ(I32(img, 8), images[i].size * 2);
    EXPECT_EQ(U16(img, 14), 4);
    EXPECT_EQ(U32(img, 16), 0u);
    EXPECT_EQ(U32(img, 20), static_cast<std::uint32_t>(images[i].sizeImage));
    EXPECT_EQ(U32(img, 24), 0u);
    EXPECT_EQ(U32(img, 32), 0u);
    // The standard 16-colour palette.
    const std::uint8_t vga[16][3] = {
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    for (int c = 0; c < 16; ++c) {
      EXPECT_EQ(img[40 + c * 4 + 2], vga[c][0]);
      EXPECT_EQ(img[40 + c * 4 + 1], vga[c][1]);
      EXPECT_EQ(img[40 + c * 4 + 0], vga[c][2]);
    }
    // Transparent around the letters, and every transparent pixel has colour 0.
    const int n = images[i].size;
    // Both kinds of row are padded to 4 bytes. At 32 pixels they take 16 and 4 bytes, at 16 pixels
    // 8 and 4, so the small mask row is half padding. The large image adds up to 104 + 16 * 32 + 4
    // * 32 = 744.
    const std::size_t colourRow = ((n * 4 + 31) / 32) * 4, maskRow = ((n + 31) / 32) * 4;
    const std::size_t colours = 40 + 64, mask = colours + colourRow * n;
    EXPECT_EQ(mask + maskRow * n, img.size());
    int transparent = 0;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // The mask has one bit per pixel, leftmost in the highest bit, and a set bit means
        // transparent. Pixel x = 10 is in byte 1 of its row, shifted down by 5.
        const bool clear = (img[mask + y * maskRow + x / 8] >> (7 - x % 8)) & 1;
        const std::uint8_t byte = img[colours + y * colourRow + x / 2];
        const int index = x % 2 == 0 ? byte >> 4 : byte & 0xF;
        if (clear) {
          // Drawing an icon combines the colour with what lies behind a masked pixel by XOR. Index
          // 0 is black and leaves the background as it is; another colour would alter it.
          ++transparent;
          EXPECT_EQ(index, 0) << "icon " << n << " at " << x << "," << y;
        }
      }
    }
    EXPECT_GT(transparent, n * n / 4);
    EXPECT_LT(transparent, n * n);
    // Transparent at the corners of the square.
    EXPECT_TRUE((img[mask] >> 7) & 1);
  }
  HICON icon = ::LoadIcon(platform::resource::ProgramInstance(), MAKEINTRESOURCE(IDR_MAINFRAME));
  EXPECT_NE(icon, nullptr);
  ::DestroyIcon(icon);
}

// The opaque pixels of an icon image, counted by colour index.
std::array<int, 16> OpaqueColourCounts(Bytes img, int n) {
  std::array<int, 16> counts{};
  // The same layout as in the group test: colour rows after the 40-byte header and the 64-byte
  // table, then the mask. Nothing is checked here, so the caller must have made sure of the
  // image's size.
  const std::size_t colourRow = ((n * 4 + 31) / 32) * 4, maskRow = ((n + 31) / 32) * 4;
  const std::size_t colours = 40 + 64, mask = colours + colourRow * n;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Transparent pixels carry index 0 and would otherwise be counted as black ones.
      if ((img[mask + y * maskRow + x / 8] >> (7 - x % 8)) & 1) continue;
      const std::uint8_t byte = img[colours + y * colourRow + x / 2];
      ++counts[x % 2 == 0 ? byte >> 4 : byte & 0xF];
    }
  }
  return counts;
}

// The letters by their colours: in the large image the A is bright red and the B bright blue;
// in the small one they are dark red and dark blue, lit by only a few bright pixels. The C is
// light grey in both.
TEST(Icon, EachImageColoursItsLetters) {
  // Indices into the 16-colour palette that the group test checks: 1 is (128, 0, 0) and 9 is (255,
  // 0, 0), for instance.
  constexpr int kDarkRed = 1, kDarkBlue = 4, kLightGrey = 7, kRed = 9, kBlue = 12;
  const struct {
    const char* letter;
    int dark, bright;
  } letters[] = {{"A", kDarkRed, kRed}, {"B", kDarkBlue, kBlue}};
  const struct {
    WORD id;
    int size;
    bool darkLetters;
  } images[] = {{1, 32, false}, {2, 16, true}};
  for (const auto& image : images) {
    const Bytes img = Raw(RT_ICON_N, image.id);
    ASSERT_EQ(img.size(), image.size == 32 ? 744u : 296u);
    const std::array<int, 16> counts = OpaqueColourCounts(img, image.size);
    for (const auto& l : letters) {
      SCOPED_TRACE(std::string(l.letter) + " at " + std::to_string(image.size));
      const int dark = counts[static_cast<std::size_t>(l.dark)];
      const int bright = counts[static_cast<std::size_t>(l.bright)];
      if (image.darkLetters) {
        EXPECT_GT(bright, 0) << "no bright highlight";
        // With 5 bright pixels the letter needs at least 11 dark ones.
        EXPECT_GT(dark, 2 * bright) << "the letter is not mostly dark";
      } else {
        EXPECT_EQ(dark, 0);
        EXPECT_GT(bright, 20);
      }
    }
    EXPECT_GT(counts[kLightGrey], image.size) << "the C at " << image.size;
  }
}

// A node of the version record: its key, value and children, read with every alignment checked.
struct Node {
  std::u16string key;
  // Counted in UTF-16 units where `type` is 1 (text) and in bytes where it is 0 (binary); `value`
  // itself is always kept as bytes.
  std::uint16_t valueLength = 0;
  std::uint16_t type = 0;
  std::vector<std::uint8_t> value;
  std::vector<Node> children;
};

// Reads the node at `at` and, by recursion, those inside it. Padding is worked out from offsets
// into the whole record, so the full span is passed down instead of a slice. `end` receives the
// node's end without the padding after it, which the caller adds.
Node ReadNode(Bytes all, std::size_t at, std::size_t* end) {
  Node n;
  const std::uint16_t length = U16(all, at);
  n.valueLength = U16(all, at + 2);
  n.type = U16(all, at + 4);
  std::size_t p = at + 6;
  while (U16(all, p) != 0) {
    n.key += static_cast<char16_t>(U16(all, p));
    p += 2;
  }
  p += 2;
  // The value starts on a 4-byte boundary. For the root, 6 bytes of lengths and type, 15 letters
  // and a null end at 6 + 30 + 2 = 38, so its value starts at 40.
  p = (p + 3) & ~std::size_t{3};
  const std::size_t valueBytes = n.type == 1 ? n.valueLength * 2u : n.valueLength;
  n.value.assign(all.begin() + static_cast<long>(p),
                 all.begin() + static_cast<long>(p + valueBytes));
  p += valueBytes;
  p = (p + 3) & ~std::size_t{3};
  // The stated length covers the children, so whatever lies between the value and that end is read
  // as more nodes. A leaf is already at its end and skips the loop.
  while (p < at + length) {
    std::size_t childEnd = 0;
    n.children.push_back(ReadNode(all, p, &childEnd));
    p = (childEnd + 3) & ~std::size_t{3};
  }
  // Rounding up may carry `p` at most 3 bytes past the stated length. Going further would mean a
  // value or child that overruns its parent.
  EXPECT_EQ(p <= at + length + 3, true);
  *end = at + length;
  return n;
}

std::u16string TextValue(const Node& n) {
  std::u16string s;
  // Joins byte pairs, low byte first. An empty value gives an empty string, and just one closing
  // null is dropped, so further nulls would show up in a comparison.
  for (std::size_t i = 0; i + 1 < n.value.size(); i += 2)
    s += static_cast<char16_t>(n.value[i] | (n.value[i + 1] << 8));
  if (!s.empty() && s.back() == u'\0') s.pop_back();
  return s;
}

TEST(VersionRecord, NodeByNode) {
  const Bytes b = Raw(RT_VERSION_N, 1);
  ASSERT_GT(b.size(), 100u);
  std::size_t end = 0;
  const Node root = ReadNode(b, 0, &end);
  // The root's stated length must account for the whole resource, with nothing left over.
  EXPECT_EQ(end, b.size());
  EXPECT_EQ(root.key, u"VS_VERSION_INFO");
  EXPECT_EQ(root.type, 0);
  ASSERT_EQ(root.valueLength, 52);
  const Bytes fixed(root.value.data(), root.value.size());
  // The 13 fields of a VS_FIXEDFILEINFO, 52 bytes in all, starting with its signature. The version
  // is split into two halves of two numbers each: 0x00010000 and 0x00000002 give 1, 0, 0, 2, as in
  // the text entries below.
  const std::uint32_t fields[13] = {0xFEEF04BD, 0x00010000, 0x00010000, 0x00000002, 0x00010000,
                                    0x00000002, 0x3F,       0,          4,          1,
                                    0,          0,          0};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(U32(fixed, i * 4), fields[i]) << "field " << i;

  ASSERT_EQ(root.children.size(), 2u);
  const Node& sfi = root.children[0];
  EXPECT_EQ(sfi.key, u"StringFileInfo");
  EXPECT_EQ(sfi.type, 1);
  EXPECT_EQ(sfi.valueLength, 0);
  ASSERT_EQ(sfi.children.size(), 1u);
  const Node& table = sfi.children[0];
  // The key spells the language and code page in hex, 0x0410 and 0x04B0, the same pair that the
  // Translation value holds at the end.
  EXPECT_EQ(table.key, u"041004b0");
  // In stored order, since the loop compares by position. A null text means an entry without a
  // value, except for LegalCopyright, which has its own check.
  const std::pair<const char16_t*, const char16_t*> entries[12] = {
      {u"Comments", nullptr},
      {u"CompanyName", u"The Norvale authors"},
      {u"FileDescription", u"Norvale Applicazione WCE MFC"},
      {u"FileVersion", u"1, 0, 0, 2"},
      {u"InternalName", u"Norvale"},
      {u"LegalCopyright", nullptr},
      {u"LegalTrademarks", nullptr},
      {u"OriginalFilename", u"Norvale.exe"},
      {u"PrivateBuild", nullptr},
      {u"ProductName", u"Norvale Applicazione"},
      {u"ProductVersion", u"1, 0, 0, 2"},
      {u"SpecialBuild", nullptr}};
  ASSERT_EQ(table.children.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    const Node& e = table.children[i];
    EXPECT_EQ(e.key, entries[i].first);
    EXPECT_EQ(e.type, 1);
    // This has to be tested before the null case: the entry's listed text is null too, and it
    // would be expected to be empty.
    if (e.key == u"LegalCopyright") {
      EXPECT_NE(TextValue(e).find(u"The Norvale authors"), std::u16string::npos);
      EXPECT_NE(TextValue(e).find(u"2026"), std::u16string::npos);
    } else if (entries[i].second == nullptr) {
      EXPECT_EQ(e.valueLength, 0) << "an empty entry has no value at all";
      EXPECT_TRUE(e.value.empty());
    } else {
      EXPECT_EQ(TextValue(e), entries[i].second);
      // The length includes the closing null, so the 7 letters of InternalName's value give 8.
      EXPECT_EQ(e.valueLength, std::char_traits<char16_t>::length(entries[i].second) + 1);
    }
  }
  const Node& vfi = root.children[1];
  EXPECT_EQ(vfi.key, u"VarFileInfo");
  EXPECT_EQ(vfi.type, 1);
  ASSERT_EQ(vfi.children.size(), 1u);
  const Node& translation = vfi.children[0];
  EXPECT_EQ(translation.key, u"Translation");
  EXPECT_EQ(translation.type, 0);
  ASSERT_EQ(translation.valueLength, 4);
  const Bytes pair(translation.value.data(), translation.value.size());
  EXPECT_EQ(U16(pair, 0), 0x0410);
  EXPECT_EQ(U16(pair, 2), 0x04B0);
}

}  // namespace
