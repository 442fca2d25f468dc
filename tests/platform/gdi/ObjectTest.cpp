// Drawing-object lifetime: the live count, stale handles refused, stock and permanent objects,
// bitmaps held by memory DCs, object types and GetObject, and the font data of a DC.
#include <gtest/gtest.h>

#include <cstring>

#include "GdiTestSupport.h"

using namespace norvale::test;
using platform::gdi::LiveObjectCount;

namespace {

// Creates, selects and deletes drawing objects and checks which handles stay usable and whether
// the live count returns to its start. The count is compared with a value taken at the start of a
// test, so objects alive before it do not matter. Deleting has three outcomes here: an ordinary
// object dies and its handle goes stale, a stock or permanent object reports success but lives on,
// and a bitmap selected into a memory DC is refused until the DC lets go. The later tests read
// back the data behind handles: types, fonts and bitmap pixels.
TEST(ObjectLifetime, CountReturnsToItsStartAfterEachKindIsDeleted) {
  const int start = LiveObjectCount();
  LOGFONT lf = platform::gdi::SystemFontData();
  const HGDIOBJ objects[] = {CreateSolidBrush(RGB(1, 2, 3)), CreatePen(PS_SOLID, 2, RGB(4, 5, 6)),
                             CreateFontIndirect(&lf), CreateCompatibleBitmap(nullptr, 3, 3),
                             CreateBitmap(2, 2, 1, 32, nullptr)};
  for (HGDIOBJ obj : objects) ASSERT_NE(obj, nullptr);
  EXPECT_EQ(LiveObjectCount(), start + 5);
  for (HGDIOBJ obj : objects) EXPECT_TRUE(DeleteObject(obj));
  EXPECT_EQ(LiveObjectCount(), start);
}

TEST(ObjectLifetime, StaleHandleIsRefusedEvenAfterItsSlotIsReused) {
  const int start = LiveObjectCount();
  const HBRUSH first = CreateSolidBrush(RGB(10, 20, 30));
  EXPECT_TRUE(DeleteObject(first));
  EXPECT_FALSE(DeleteObject(first));
  EXPECT_EQ(LiveObjectCount(), start);

  const HBRUSH second = CreateSolidBrush(RGB(40, 50, 60));  // takes the freed slot
  // A reused slot must give a different handle value. If the two were equal, the stale handle
  // would reach the new brush, and the deletion below would destroy it.
  EXPECT_NE(second, first);
  EXPECT_FALSE(platform::gdi::IsLiveObject(first));
  EXPECT_EQ(GetObjectType(first), 0u);
  EXPECT_FALSE(DeleteObject(first));
  SurfaceWithDc s(2, 2);
  const RECT all{0, 0, 2, 2};
  // The fill reports failure and leaves the surface white, so the new brush in the slot is not
  // used by mistake.
  EXPECT_EQ(FillRect(s.dc, &all, first), 0);
  EXPECT_EQ(s.surface.at(0, 0), kWhite);
  EXPECT_TRUE(platform::gdi::IsLiveObject(second));
  EXPECT_EQ(LiveObjectCount(), start + 1);
  EXPECT_TRUE(DeleteObject(second));
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_EQ(LiveObjectCount(), start);
}

TEST(StockObjects, HaveTheirTypeAndColourAndAreNeverCountedOrDeleted) {
  const struct {
    int index;
    DWORD type;
    std::uint32_t pixel;  // what the object paints with, for brushes and pens
  } stock[] = {{WHITE_BRUSH, OBJ_BRUSH, 0xFFFFFF}, {LTGRAY_BRUSH, OBJ_BRUSH, 0xC0C0C0},
               {GRAY_BRUSH, OBJ_BRUSH, 0x808080},  {DKGRAY_BRUSH, OBJ_BRUSH, 0x404040},
               {BLACK_BRUSH, OBJ_BRUSH, 0x000000}, {NULL_BRUSH, OBJ_BRUSH, kBlue},
               {WHITE_PEN, OBJ_PEN, 0xFFFFFF},     {BLACK_PEN, OBJ_PEN, 0x000000},
               {NULL_PEN, OBJ_PEN, kBlue},         {SYSTEM_FONT, OBJ_FONT, 0},
               {DEFAULT_GUI_FONT, OBJ_FONT, 0}};
  const int start = LiveObjectCount();
  for (const auto& s : stock) {
    const HGDIOBJ obj = GetStockObject(s.index);
    ASSERT_NE(obj, nullptr) << s.index;
    EXPECT_EQ(GetStockObject(s.index), obj) << "made once";
    EXPECT_EQ(GetObjectType(obj), s.type) << s.index;
    // Success is reported although nothing is deleted, so callers may treat stock objects like
    // their own.
    EXPECT_TRUE(DeleteObject(obj)) << s.index;
    EXPECT_TRUE(platform::gdi::IsLiveObject(obj)) << "still usable after DeleteObject";
    // A font paints nothing in a Rectangle, so its pixel entry of 0 is not used.
    if (s.type == OBJ_FONT) continue;
    // Paint with it on blue: a null brush or pen leaves the blue.
    SurfaceWithDc c(3, 3, kBlue);
    SelectObject(c.dc, obj);
    // The other half of the pair is made null, so the pixel read below can only come from the
    // object under test.
    SelectObject(c.dc, GetStockObject(s.type == OBJ_BRUSH ? NULL_PEN : NULL_BRUSH));
    Rectangle(c.dc, 0, 0, 3, 3);
    // With a null pen the fill covers columns and rows 0 and 1, so (1, 0) shows the brush. For a
    // pen, (0, 0) is a corner of the outline.
    EXPECT_EQ(c.surface.at(s.type == OBJ_BRUSH ? 1 : 0, 0), s.pixel) << s.index;
  }
  EXPECT_EQ(LiveObjectCount(), start);
  // Index 9 is a gap in the stock numbering; it gives null just as a negative or far too large
  // index does.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(1000), nullptr);
  LOGFONT lf{};
  ASSERT_TRUE(platform::gdi::GetFontData(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), &lf));
  // A negative height asks for a character height of 11 rather than a cell height.
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"Tahoma");
}

TEST(StockObjects, PermanentBrushPaintsButIsNeitherCountedNorDeleted) {
  const int start = LiveObjectCount();
  const HBRUSH brush = platform::gdi::CreatePermanentBrush(RGB(0, 0, 153));
  EXPECT_EQ(LiveObjectCount(), start);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
  SurfaceWithDc s(2, 2);
  const RECT all{0, 0, 2, 2};
  EXPECT_NE(FillRect(s.dc, &all, brush), 0);
  // RGB() keeps red in the low byte, while the surface holds 0x00RRGGBB: RGB(0, 0, 153) is
  // 0x990000 and lands as 0x000099.
  EXPECT_EQ(s.surface.at(1, 1), 0x000099u);
}

TEST(BitmapSelection, SelectedBitmapCannotBeDeletedAndOutlivesItsDc) {
  const int start = LiveObjectCount();
  const HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 4, 4);
  const HDC dc = CreateCompatibleDC(nullptr);
  // A new memory DC already holds a bitmap, which is what the first selection returns.
  const HGDIOBJ original = SelectObject(dc, bitmap);
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(GetObjectType(original), OBJ_BITMAP);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_TRUE(platform::gdi::IsLiveObject(bitmap));

  // Selected elsewhere while held here: refused.
  const HDC other = CreateCompatibleDC(nullptr);
  // A bitmap can be held by one DC at a time; the refused selection leaves the first DC's hold in
  // place.
  EXPECT_EQ(SelectObject(other, bitmap), nullptr);
  EXPECT_TRUE(DeleteDC(other));

  // Deleting the DC releases the bitmap without destroying it, so the bitmap can be deleted
  // afterwards.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_TRUE(platform::gdi::IsLiveObject(bitmap));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(LiveObjectCount(), start);
}

TEST(BitmapSelection, SelectingTheOriginalBackFreesTheBitmap) {
  const HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ original = SelectObject(dc, bitmap);
  // Selecting returns the object it replaces. Once the original is back, nothing holds the bitmap
  // and its deletion succeeds.
  EXPECT_EQ(SelectObject(dc, original), bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  // A surface DC holds no bitmap.
  SurfaceWithDc s;
  const HBITMAP another = CreateCompatibleBitmap(nullptr, 2, 2);
  EXPECT_EQ(SelectObject(s.dc, another), nullptr);
  EXPECT_EQ(GetCurrentObject(s.dc, OBJ_BITMAP), nullptr);
  // Deletion succeeds because the refused selection did not leave the bitmap marked as held.
  EXPECT_TRUE(DeleteObject(another));
  DeleteDC(dc);
}

TEST(ObjectTypes, DcHandlesAndObjectHandlesDoNotMix) {
  const HDC memory = CreateCompatibleDC(nullptr);
  SurfaceWithDc s;
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(memory)), OBJ_MEMDC);
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(s.dc)), OBJ_DC);
  EXPECT_EQ(SelectObject(memory, reinterpret_cast<HGDIOBJ>(s.dc)), nullptr);
  // Each delete function refuses the other's handles, even when a cast gets them past the
  // compiler.
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(memory)));
  const HBRUSH brush = CreateSolidBrush(0);
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(brush)));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteDC(memory));
}

TEST(ObjectTypes, GetObjectOfAFontIsItsLogFont) {
  LOGFONT lf{};
  lf.lfHeight = -24;
  lf.lfWeight = FW_BOLD;
  // The size includes the terminating null: 9 units of 2 bytes. Both structures start zeroed, so
  // memcmp can compare them whole, including the unused end of the name.
  std::memcpy(lf.lfFaceName, u"Garamond", sizeof(u"Garamond"));
  const HFONT font = CreateFontIndirect(&lf);
  LOGFONT out{};
  EXPECT_EQ(GetObject(font, sizeof out, &out), static_cast<int>(sizeof out));
  EXPECT_EQ(std::memcmp(&out, &lf, sizeof lf), 0);
  // Without a buffer the call returns the size needed. A buffer one byte too small gives 0 rather
  // than a partial copy.
  EXPECT_EQ(GetObject(font, 0, nullptr), static_cast<int>(sizeof out));
  EXPECT_EQ(GetObject(font, sizeof out - 1, &out), 0);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(GetObject(font, sizeof out, &out), 0);
}

TEST(ObjectTypes, FontOfFollowsTheSelectedFontAndFallsBackToTheSystemFont) {
  SurfaceWithDc s;
  EXPECT_EQ(platform::gdi::FontOf(s.dc).lfHeight, -11);
  LOGFONT lf = platform::gdi::SystemFontData();
  lf.lfHeight = -20;
  const HFONT font = CreateFontIndirect(&lf);
  const HGDIOBJ previous = SelectObject(s.dc, font);
  EXPECT_EQ(previous, GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(platform::gdi::FontOf(s.dc).lfHeight, -20);
  EXPECT_EQ(GetCurrentObject(s.dc, OBJ_FONT), font);
  EXPECT_TRUE(DeleteObject(font));
  // Unlike a bitmap, a selected font can be deleted. The DC then answers with the system font
  // instead of stale data.
  EXPECT_EQ(platform::gdi::FontOf(s.dc).lfHeight, -11);
  EXPECT_EQ(platform::gdi::FontOf(nullptr).lfHeight, -11);
}

TEST(CreateBitmap, ReadsDeviceBitsTopDownWithRowsPaddedToTwoBytes) {
  // 3 x 2 monochrome: a set bit is white.
  const std::uint8_t mono[] = {0xA0, 0x00, 0x40, 0x00};
  const HBITMAP bitmap = CreateBitmap(3, 2, 1, 1, mono);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(platform::gdi::BitmapPixels(bitmap)->pixels,
            (std::vector<std::uint32_t>{kWhite, kBlack, kWhite, kBlack, kWhite, kBlack}));
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // Three bits fit in one byte, and rounding up to two bytes gives a width of 2.
  EXPECT_EQ(bm.bmWidthBytes, 2);
  DeleteObject(bitmap);

  // The bytes run blue, green, red, unused: 30 20 10 FF becomes 0x102030, and the FF is dropped.
  const std::uint8_t bgra[] = {0x30, 0x20, 0x10, 0xFF, 0x03, 0x02, 0x01, 0x00};
  const HBITMAP colour = CreateBitmap(2, 1, 1, 32, bgra);
  EXPECT_EQ(platform::gdi::BitmapPixels(colour)->pixels,
            (std::vector<std::uint32_t>{0x102030, 0x010203}));
  DeleteObject(colour);

  const int start = LiveObjectCount();
  EXPECT_EQ(CreateBitmap(0, 2, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(2, 2, 2, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(2, 2, 1, 8, bgra), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 5), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 16385, 5), nullptr);
  // The refused calls for bad sizes, two planes and 8 bits per pixel leave no half-made object
  // behind.
  EXPECT_EQ(LiveObjectCount(), start);
}

}  // namespace
