// The static control: a picture shown and presented at once by STM_SETIMAGE, who owns which
// picture, pictures named by resource id in the template, and aligned text on the parent's
// background.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ControlFixture.h"
#include "Fonts.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "resource/Resource.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace norvale::test {

using namespace platform;

namespace {

constexpr int kId = 1006;

// A bottom-up 24-bit packed DIB whose pixel (x, y) is colour(x, y).
template <typename Colour>
std::vector<std::uint8_t> PackedDib(int width, int height, Colour colour) {
  std::vector<std::uint8_t> dib;
  // Values go in low byte first, the order the DIB format uses: 24 is stored as the bytes 18 00 in
  // hex.
  const auto u16 = [&dib](std::uint32_t v) {
    dib.push_back(static_cast<std::uint8_t>(v));
    dib.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const auto u32 = [&u16](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  // The first field is the header's own size: three 32-bit fields, two 16-bit ones and the six
  // zero fields below make 12 + 4 + 24 = 40 bytes. A positive height is what marks the rows as
  // bottom-up.
  u32(40);
  u32(static_cast<std::uint32_t>(width));
  u32(static_cast<std::uint32_t>(height));
  u16(1);
  u16(24);
  for (int i = 0; i < 6; ++i) u32(0);
  // Each row is rounded up to a multiple of 4 bytes, as the format demands: 5 pixels take 15
  // bytes, and (15 + 3) / 4 * 4 gives 16, so the loop after each row adds one zero byte.
  const int stride = (width * 3 + 3) / 4 * 4;
  // Rows are written from the last to the first, which lets callers think of y = 0 as the top of
  // the picture.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = colour(x, y);
      dib.push_back(static_cast<std::uint8_t>(rgb));        // blue
      dib.push_back(static_cast<std::uint8_t>(rgb >> 8));   // green
      dib.push_back(static_cast<std::uint8_t>(rgb >> 16));  // red
    }
    for (int pad = width * 3; pad < stride; ++pad) dib.push_back(0);
  }
  return dib;
}

// Gives each column 16 more and each row 0x1000 more than the last, so a picture drawn shifted or
// upside down does not match in FrameShows. With base 0xFF2000, pixel (4, 3) is 0xFF5040. The
// caller must delete the bitmap unless a control has taken it over.
HBITMAP MakeBitmap(int width, int height, std::uint32_t base) {
  const std::vector<std::uint8_t> dib = PackedDib(width, height, [base](int x, int y) {
    return base + static_cast<std::uint32_t>(x * 16 + y * 0x1000);
  });
  return gdi::CreateBitmapFromPackedDib(dib);
}

// A compiled resource file holding one bitmap resource: the leading empty entry, then the
// entry's header (numeric type and name) and its data.
std::vector<std::uint8_t> ResFileWithBitmap(WORD id, const std::vector<std::uint8_t>& dib) {
  std::vector<std::uint8_t> res;
  const auto u16 = [&res](std::uint32_t v) {
    res.push_back(static_cast<std::uint8_t>(v));
    res.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const auto u32 = [&u16](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  // Writes the fixed 32 bytes that precede an entry's data. The 0xFFFF before the type and before
  // the name says that a number follows instead of a string, which is why the header's length
  // never varies here.
  const auto header = [&](std::uint32_t size, WORD type, WORD name, WORD language) {
    u32(size);
    u32(32);
    u16(0xFFFF);
    u16(type);
    u16(0xFFFF);
    u16(name);
    u32(0);
    u16(type ? 0x1030 : 0);
    u16(language);
    u32(0);
    u32(0);
  };
  header(0, 0, 0, 0);
  // The size counts the data alone; the zeros that round the entry up to 4 bytes are not part of
  // it.
  header(static_cast<std::uint32_t>(dib.size()), RT_BITMAP_N, id, 1040);
  res.insert(res.end(), dib.begin(), dib.end());
  while (res.size() % 4) res.push_back(0);
  return res;
}

// Adds to the shared fixture what the picture tests need: a bitmap-style control, its client size
// and a pixel comparison with a presented frame.
class Static : public ControlFixture {
protected:
  // The name chooses the picture to load: null for none, an integer resource id or its "#130" text
  // form. The 33 x 30 size survives only when no picture is loaded or set, so it shows whether the
  // control resized itself.
  HWND MakePicture(LPCWSTR name, HINSTANCE instance) {
    return CreateWindowEx(0, u"Static", name, WS_CHILD | WS_VISIBLE | SS_BITMAP, 88, 35, 33, 30,
                          m_parent, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kId)),
                          instance, nullptr);
  }
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
  SIZE ClientSize(HWND hwnd) const {
    RECT r{};
    GetClientRect(hwnd, &r);
    return SIZE{r.right, r.bottom};
  }
  // Whether the frame shows `bitmap`'s pixels where `hwnd`'s client area is.
  ::testing::AssertionResult FrameShows(const headless::Frame& frame, HWND hwnd,
                                        HBITMAP bitmap) const {
    // Fails the check when the handle has no pixels, instead of reading through null. The loops
    // cover the bitmap's size, not the control's, so callers check ClientSize separately.
    const gdi::Surface* pixels = gdi::BitmapPixels(bitmap);
    if (!pixels) return ::testing::AssertionFailure() << "not a live bitmap";
    for (int y = 0; y < pixels->height; ++y) {
      for (int x = 0; x < pixels->width; ++x) {
        POINT pt{x, y};
        // The frame is indexed in screen coordinates, so each client pixel is mapped before it is
        // read.
        ClientToScreen(hwnd, &pt);
        if (frame.at(pt.x, pt.y) != pixels->at(x, y)) {
          return ::testing::AssertionFailure() << "differs at " << x << ", " << y;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(Static, SetImageShowsThePictureOnTheDisplayBeforeItReturns) {
  HWND image = MakePicture(nullptr, nullptr);
  Run();
  EXPECT_EQ(SendMessage(image, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  HBITMAP lit = MakeBitmap(5, 4, 0xFF2000);
  HBITMAP dark = MakeBitmap(7, 3, 0x102030);

  // No pumping in between: the frame is presented inside the call, as a lamp flash needs.
  std::size_t presented = backend.Presented();
  EXPECT_EQ(SendMessage(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(lit)), 0);
  // This has to be an ASSERT: without a new frame the next line would compare an old one, or none.
  ASSERT_GT(backend.Presented(), presented);
  EXPECT_TRUE(FrameShows(*backend.LastFrame(), image, lit));
  EXPECT_EQ(ClientSize(image), (SIZE{5, 4})) << "sized to the picture";

  // The count is read again because the first picture already raised it; the growth checked next
  // must come from this second call.
  presented = backend.Presented();
  EXPECT_EQ(SendMessage(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(dark)),
            reinterpret_cast<LRESULT>(lit));
  ASSERT_GT(backend.Presented(), presented);
  EXPECT_TRUE(FrameShows(*backend.LastFrame(), image, dark));
  EXPECT_EQ(ClientSize(image), (SIZE{7, 3}));
  EXPECT_EQ(SendMessage(image, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(dark));
  // Where the taller picture was, the frame shows the parent again, not its remains.
  POINT below{0, 3};
  // The first picture covered rows 0 to 3 and the second covers 0 to 2, so row 3 lies just below
  // the shrunken control and must have been repainted by the parent.
  ClientToScreen(image, &below);
  EXPECT_EQ(backend.LastFrame()->at(below.x, below.y), FramePixel(GetSysColor(COLOR_WINDOW)));

  // No picture: nothing is shown and the size stays.
  EXPECT_EQ(SendMessage(image, STM_SETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(dark));
  POINT corner{0, 0};
  ClientToScreen(image, &corner);
  EXPECT_EQ(backend.LastFrame()->at(corner.x, corner.y), FramePixel(GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(ClientSize(image), (SIZE{7, 3}));

  // Only bitmaps are taken; the control never deletes what it was given.
  EXPECT_EQ(SendMessage(image, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(lit)), 0);
  // The icon request must leave nothing behind, although the handle sent with it was a live
  // bitmap.
  EXPECT_EQ(SendMessage(image, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  // The picture is set again so that the control holds one when it is destroyed; otherwise the
  // check that it stays alive would prove nothing about destruction.
  SendMessage(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(lit));
  DestroyWindow(image);
  EXPECT_TRUE(gdi::IsLiveObject(lit));
  EXPECT_TRUE(gdi::IsLiveObject(dark));
  DeleteObject(lit);
  DeleteObject(dark);
}

TEST_F(Static, APictureDeletedBehindItsBackIsNotDrawn) {
  HWND image = MakePicture(nullptr, nullptr);
  HBITMAP picture = MakeBitmap(6, 6, 0x00C000);
  SendMessage(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  // The control still holds this handle, so the repaint forced below has to notice that the bitmap
  // is gone.
  DeleteObject(picture);
  InvalidateRect(image, nullptr, TRUE);
  Run();
  // Pixel (2, 2) lies inside the 6 x 6 picture, so finding the background colour there means that
  // nothing was drawn.
  EXPECT_EQ(PixelAt(image, POINT{2, 2}), FramePixel(GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(SendMessage(image, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(picture));
  // Replacing it is still fine, and hands the stale handle back as it is.
  HBITMAP next = MakeBitmap(2, 2, 0x0000C0);
  EXPECT_EQ(SendMessage(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(next)),
            reinterpret_cast<LRESULT>(picture));
  EXPECT_TRUE(FrameShows(*backend.LastFrame(), image, next));
  DestroyWindow(image);
  DeleteObject(next);
}

// One way of naming bitmap 130. The two sources hold different sizes under the same id, so the
// expected size also tells which source was searched.
struct NamedPicture {
  const char* name;
  bool byText;        // "#130" rather than MAKEINTRESOURCE(130)
  bool ownResources;  // the CREATESTRUCT instance, not the program's resources
  SIZE size;
};

// Names the case in test output, rather than its bytes.
void PrintTo(const NamedPicture& c, std::ostream* os) {
  *os << c.name;
}

// Opens a second set of resources for each case and closes it afterwards, so a case can load from
// it by passing m_instance or from the program by passing null.
class TemplatePicture : public Static, public ::testing::WithParamInterface<NamedPicture> {
protected:
  void SetUp() override {
    Static::SetUp();
    // The program's resources hold a 4 x 2 bitmap 130 (StaticTest.rc); this set a 3 x 5 one.
    m_res = ResFileWithBitmap(130, PackedDib(3, 5, [](int, int) { return 0x808000u; }));
    m_instance = resource::OpenResFile(m_res);
    ASSERT_NE(m_instance, nullptr);
  }
  void TearDown() override {
    resource::CloseResFile(m_instance);
    Static::TearDown();
  }
  HWND MakeFromTemplate() {
    const NamedPicture& c = GetParam();
    return MakePicture(c.byText ? u"#130" : MAKEINTRESOURCE(130),
                       c.ownResources ? m_instance : nullptr);
  }

  std::vector<std::uint8_t> m_res;
  HINSTANCE m_instance = nullptr;
};

// A picture the control loaded itself is the control's to delete: the live object count rises by
// one on creation and must return to its start after DestroyWindow.
TEST_P(TemplatePicture, IsSizedToAndDeletedWithTheControl) {
  Run();
  const int before = gdi::LiveObjectCount();
  HWND image = MakeFromTemplate();
  ASSERT_NE(image, nullptr);
  const auto loaded = reinterpret_cast<HBITMAP>(SendMessage(image, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(gdi::LiveObjectCount(), before + 1);
  EXPECT_EQ(ClientSize(image), GetParam().size) << "the template's 33 x 30 do not count";
  Run();
  EXPECT_TRUE(FrameShows(*backend.LastFrame(), image, loaded));
  DestroyWindow(image);
  EXPECT_FALSE(gdi::IsLiveObject(loaded));
  EXPECT_EQ(gdi::LiveObjectCount(), before);
}

// STM_SETIMAGE hands the loaded bitmap back and ownership goes with it. Destroying the control
// then deletes neither picture, which leaves two more live objects than before until the test
// deletes both.
TEST_P(TemplatePicture, OnceReplacedBelongsToTheCaller) {
  const int before = gdi::LiveObjectCount();
  HWND image = MakeFromTemplate();
  const auto loaded = reinterpret_cast<HBITMAP>(SendMessage(image, STM_GETIMAGE, IMAGE_BITMAP, 0));
  HBITMAP given = MakeBitmap(2, 2, 0x400000);
  EXPECT_EQ(SendMessage(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(given)),
            reinterpret_cast<LRESULT>(loaded));
  DestroyWindow(image);
  EXPECT_TRUE(gdi::IsLiveObject(loaded));
  EXPECT_TRUE(gdi::IsLiveObject(given));
  EXPECT_EQ(gdi::LiveObjectCount(), before + 2);
  DeleteObject(loaded);
  DeleteObject(given);
  EXPECT_EQ(gdi::LiveObjectCount(), before);
}

// The four cases cross both forms of the id with both sources.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplatePicture,
    ::testing::Values(NamedPicture{"IdFromTheProgram", false, false, SIZE{4, 2}},
                      NamedPicture{"TextIdFromTheProgram", true, false, SIZE{4, 2}},
                      NamedPicture{"IdFromTheInstance", false, true, SIZE{3, 5}},
                      NamedPicture{"TextIdFromTheInstance", true, true, SIZE{3, 5}}),
    [](const auto& param) { return std::string(param.param.name); });

// A failed load still creates the control: it reports no image, keeps the 33 x 30 it was given and
// leaves no object behind.
TEST_F(Static, AMissingPictureLoadsNothing) {
  const int before = gdi::LiveObjectCount();
  HWND image = MakePicture(MAKEINTRESOURCE(999), nullptr);
  EXPECT_EQ(SendMessage(image, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  EXPECT_EQ(ClientSize(image), (SIZE{33, 30}));
  DestroyWindow(image);
  EXPECT_EQ(gdi::LiveObjectCount(), before);
}

// The bounds of the pixels that differ from the background, in client coordinates.
RECT InkBounds(HWND hwnd, std::uint32_t background) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // Starts inside out, so the first differing pixel replaces all four sides. If none differs,
  // right stays -1 and left stays 1000, which callers use to recognise an empty result.
  RECT ink{1000, 1000, -1, -1};
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      POINT pt{x, y};
      ClientToScreen(hwnd, &pt);
      // Reads the screen as last painted, so callers run the message loop before measuring.
      if (window::Screen().at(pt.x, pt.y) == background) continue;
      // Right and bottom are exclusive, hence the + 1: a single pixel at (3, 4) gives {3, 4, 4,
      // 5}.
      ink = RECT{std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                 std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
    }
  }
  return ink;
}

// A style and where its text should land; IsPlacedAsItsStyleSays turns the two expectations into
// limits on the gaps around the ink.
struct Alignment {
  const char* name;
  DWORD style;
  int horizontal;  // -1 left, 0 centre, 1 right
  bool vcentre;
};

void PrintTo(const Alignment& c, std::ostream* os) {
  *os << c.name;
}

class StaticText : public Static, public ::testing::WithParamInterface<Alignment> {};

TEST_P(StaticText, IsPlacedAsItsStyleSays) {
  const Alignment& c = GetParam();
  HWND text = Make(u"Static", u"Mm", c.style, RECT{20, 20, 100, 60}, kId,
                   WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME);
  Run();
  // The edge styles take room from the window, so the gaps are measured against the real client
  // size and not the 80 x 40 of the outer rectangle.
  const SIZE size = ClientSize(text);
  const RECT ink = InkBounds(text, FramePixel(GetSysColor(COLOR_WINDOW)));
  ASSERT_LT(ink.left, ink.right) << "some text is drawn";
  const int leftGap = ink.left;
  const int rightGap = size.cx - ink.right;
  switch (c.horizontal) {
    case -1:
      EXPECT_LE(leftGap, 2);
      break;
    case 0:
      // The spare width cannot always be halved evenly and glyphs have side bearings of their own,
      // so a small difference is allowed.
      EXPECT_LE(std::abs(leftGap - rightGap), 2);
      break;
    default:
      EXPECT_LE(rightGap, 2);
      break;
  }
  if (c.vcentre) {
    // The line is centred, so its ink sits well away from both edges.
    EXPECT_GT(ink.top, 8);
    EXPECT_GT(size.cy - ink.bottom, 8);
  } else {
    // Ink need not start at row 0, since a line has space above its letters, but it must stay near
    // the top.
    EXPECT_LT(ink.top, 6);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaticText,
    ::testing::Values(Alignment{"Left", SS_LEFT, -1, false},
                      Alignment{"Centre", SS_CENTER, 0, false},
                      Alignment{"Right", SS_RIGHT, 1, false},
                      Alignment{"CentredBothWays", SS_CENTER | SS_CENTERIMAGE, 0, true},
                      Alignment{"LeftCentredVertically", SS_LEFT | SS_CENTERIMAGE, -1, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Static, TheBackgroundIsTheParentsBrushOrWhite) {
  HWND text = Make(u"Static", u"Hi", SS_CENTER, RECT{20, 20, 100, 40}, kId);
  Run();
  EXPECT_EQ(PixelAt(text, POINT{1, 1}), FramePixel(GetSysColor(COLOR_WINDOW)));
  m_staticBrush = CreateSolidBrush(RGB(0, 160, 0));
  // Changing the brush repaints nothing by itself; the control asks for it again only when it is
  // erased.
  InvalidateRect(text, nullptr, TRUE);
  Run();
  EXPECT_EQ(PixelAt(text, POINT{1, 1}), 0x00A000u);
  // The control is 80 x 20, so this pixel and (1, 1) sit at opposite corners, clear of the centred
  // text, and show that the brush fills the whole area.
  EXPECT_EQ(PixelAt(text, POINT{78, 18}), 0x00A000u);
  DeleteObject(m_staticBrush);
  // Cleared along with the deletion so that the fixture does not keep a dead brush.
  m_staticBrush = nullptr;
}

TEST_F(Static, TextFollowsItsFontAndItsWindowText) {
  HWND text = Make(u"Static", u"", SS_CENTER | SS_CENTERIMAGE, RECT{20, 20, 120, 70}, kId);
  Run();
  const std::uint32_t white = FramePixel(GetSysColor(COLOR_WINDOW));
  // Also shows that the background alone leaves no ink, so later bounds measure only text.
  EXPECT_EQ(InkBounds(text, white).right, -1) << "no text, no ink";
  SetWindowText(text, u"- - -");
  Run();
  const RECT small = InkBounds(text, white);
  ASSERT_LT(small.left, small.right);

  // A negative height asks for a character height of 16 pixels, not a cell height.
  LOGFONT lf = LogFont(u"Garamond", -16);
  lf.lfCharSet = DEFAULT_CHARSET;
  HFONT big = CreateFontIndirect(&lf);
  SendMessage(text, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  EXPECT_EQ(SendMessage(text, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(big));
  Run();
  const RECT large = InkBounds(text, white);
  // The text is the same in both measurements, so the wider ink can come only from the new font.
  EXPECT_GT(large.right - large.left, small.right - small.left);

  // A null font is the system font.
  SendMessage(text, WM_SETFONT, 0, TRUE);
  EXPECT_EQ(SendMessage(text, WM_GETFONT, 0, 0), 0);
  Run();
  // Exactly the first bounds must return, which shows that nothing of the larger text or its font
  // remains.
  EXPECT_EQ(InkBounds(text, white), small);
  // Deleted only after the control has been given a null font, because WM_SETFONT leaves the font
  // with the caller and the control must not draw with a deleted one.
  DeleteObject(big);
}

}  // namespace
}  // namespace norvale::test
