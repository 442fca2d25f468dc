// The navigation bar: the dialog's caption as the title at its left, kept in step with the
// caption; the round ok at its right for the active dialog only, so a message box over the
// dialog hides it until the box is closed.
#include <algorithm>
#include <climits>
#include <vector>

#include "ShellTestSupport.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "shell/ShellState.h"
#include "text/Text.h"

namespace {

using namespace norvale::test;

using NavigationBar = ShellTest;

// The title's pixels as a mask: which ones are text, cut to the box around the text so that
// two masks compare however far from the bar's edge the title starts.
struct Ink {
  RECT box{0, 0, 0, 0};  // empty: no text at all
  std::vector<bool> mask;
};

// How many pixels two masks of the same size differ in; INT_MAX when the sizes differ. Text
// drawn over the bar's band and over black may differ in a pixel or two at the glyphs' edges.
int Differences(const Ink& a, const Ink& b) {
  if (a.box.right - a.box.left != b.box.right - b.box.left ||
      a.box.bottom - a.box.top != b.box.bottom - b.box.top) {
    return INT_MAX;
  }
  int n = 0;
  for (std::size_t i = 0; i < a.mask.size(); ++i) n += a.mask[i] != b.mask[i] ? 1 : 0;
  return n;
}
constexpr int kEdgePixels = 4;

// `brightness(x, y)` tells how far a pixel is from the background towards white, 0 to 1.
template <typename Brightness>
Ink InkOf(int width, int height, Brightness brightness) {
  Ink ink;
  ink.box = RECT{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (brightness(x, y) <= 0.5) continue;
      ink.box.left = std::min<LONG>(ink.box.left, x);
      ink.box.top = std::min<LONG>(ink.box.top, y);
      ink.box.right = std::max<LONG>(ink.box.right, x + 1);
      ink.box.bottom = std::max<LONG>(ink.box.bottom, y + 1);
    }
  }
  if (IsEmpty(ink.box)) return Ink{};
  for (int y = ink.box.top; y < ink.box.bottom; ++y) {
    for (int x = ink.box.left; x < ink.box.right; ++x) ink.mask.push_back(brightness(x, y) > 0.5);
  }
  return ink;
}

// The title as the bar shows it: the left part of the bar, left of the ok; the bar's blue band
// behind it is read at its right end, where nothing is drawn.
Ink ShownTitle() {
  const auto& screen = platform::window::Screen();
  constexpr int kTitleWidth = 200;
  return InkOf(kTitleWidth, platform::shell::kNavBarHeight, [&](int x, int y) {
    const double back = screen.at(239, y) >> 16 & 0xFF;
    const double red = screen.at(x, y) >> 16 & 0xFF;
    return (red - back) / (255.0 - back);
  });
}

// `text` as the shell's title font writes it, white on black.
Ink WrittenTitle(const std::u16string& text) {
  constexpr int kWidth = 200;
  const int height = platform::shell::kNavBarHeight;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(dc, kWidth, height);
  HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
  HGDIOBJ oldFont = ::SelectObject(dc, platform::shell::TitleFont());
  RECT all{0, 0, kWidth, height};
  ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(255, 255, 255));
  ::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &all,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(dc, oldFont);
  ::SelectObject(dc, oldBitmap);
  const platform::gdi::Surface pixels = *platform::gdi::BitmapPixels(bitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  return InkOf(kWidth, height,
               [&](int x, int y) { return (pixels.at(x, y) >> 16 & 0xFF) / 255.0; });
}

TEST_F(NavigationBar, ShowsTheDialogsCaptionAsTheTitle) {
  CShellTestDlg dialog;
  Ink shown;
  Ink renamed;
  Then([&] {
    shown = ShownTitle();
    ::SetWindowText(dialog.m_hWnd, u"Renamed");
  });
  Then([&] {
    renamed = ShownTitle();
    TapOk();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);

  const Ink expected = WrittenTitle(u"Shell test");
  ASSERT_FALSE(IsEmpty(expected.box));
  EXPECT_LE(Differences(shown, expected), kEdgePixels) << "the caption, in the title font";
  EXPECT_LT(shown.box.left, 12) << "at the left of the bar";
  EXPECT_EQ(shown.box.top, expected.box.top) << "as high as the font sets it in the bar";
  EXPECT_GT(Differences(shown, WrittenTitle(u"Renamed")), kEdgePixels);
  EXPECT_LE(Differences(renamed, WrittenTitle(u"Renamed")), kEdgePixels)
      << "a new caption is shown at once";
}

TEST_F(NavigationBar, ADialogWithoutACaptionHasNoTitle) {
  CShellTestDlg dialog(IDD_SHELL_UNTITLED);
  Ink shown;
  shown.box = RECT{0, 0, 1, 1};
  Then([&] {
    shown = ShownTitle();
    TapOk();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(IsEmpty(shown.box));
}

TEST_F(NavigationBar, AMessageBoxOverTheDialogHidesTheOkUntilItCloses) {
  CShellTestDlg dialog;
  RECT okBefore{};
  Then([&] {
    okBefore = platform::shell::OkButtonRect();
    Tap(::GetDlgItem(dialog.m_hWnd, IDC_BOX));
  });
  Then([&] {
    ASSERT_EQ(platform::dialog::OpenMessageBoxes().size(), 1u);
    EXPECT_TRUE(IsEmpty(platform::shell::OkButtonRect()));
    // The ok's place shows the bar's band only, and a tap there does nothing.
    const auto& screen = platform::window::Screen();
    const POINT centre = Centre(okBefore);
    EXPECT_EQ(screen.at(centre.x, centre.y), screen.at(239, centre.y));
    TapAt(centre);
  });
  Then([&] {
    const auto boxes = platform::dialog::OpenMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "the tap on the bar neither closed the box nor the dialog";
    EXPECT_EQ(dialog.okCount, 0);
    Tap(::GetDlgItem(boxes[0].hwnd, IDOK));
  });
  Then([&] {
    EXPECT_TRUE(platform::dialog::OpenMessageBoxes().empty());
    EXPECT_EQ(platform::shell::OkButtonRect(), okBefore);
    const auto& screen = platform::window::Screen();
    const POINT centre = Centre(okBefore);
    EXPECT_NE(screen.at(centre.x, centre.y), screen.at(239, centre.y)) << "the ok is drawn again";
    TapOk();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.okCount, 1);
  EXPECT_EQ(StepsLeft(), 0u);
}

}  // namespace
