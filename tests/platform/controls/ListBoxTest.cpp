// The list box: rows and selection through its messages, selection by the stylus and keys with
// LBN_SELCHANGE, its scroll bar (which shows only while rows are out of view, unless
// LBS_DISABLENOSCROLL keeps it), and drawing a list of 30,000 rows at the top index.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "ControlFixture.h"
#include "controls/ControlPaint.h"
#include "gdi/Gdi.h"
#include "text/Text.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace norvale::test {

using namespace platform;
using namespace platform::controls;

namespace {

constexpr int kId = 1001;
constexpr DWORD kStyle = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
// The client width of the fixture's list without and with its scroll bar.
constexpr int kFullWidth = 98, kNarrowWidth = 85;

LRESULT Add(HWND list, const std::u16string& text) {
  return SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::u16string RowText(HWND list, int row) {
  const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  if (length == LB_ERR) return u"<LB_ERR>";
  std::u16string text(static_cast<std::size_t>(length) + 1, u'?');
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(row),
                        reinterpret_cast<LPARAM>(text.data())),
            length);
  EXPECT_EQ(text.back(), u'\0');
  text.pop_back();
  return text;
}

class ListBox : public ControlFixture {
protected:
  void SetUp() override {
    ControlFixture::SetUp();
    // 100 x 60 with a border: a client of 98 x 58, or 85 x 58 beside the 13-pixel scroll bar.
    m_list = Make(u"ListBox", u"", Style(), RECT{10, 40, 110, 100}, kId);
    m_rowHeight = static_cast<int>(SendMessage(m_list, LB_GETITEMHEIGHT, 0, 0));
    m_page = Client().bottom / m_rowHeight;
  }
  virtual DWORD Style() const { return kStyle; }
  RECT Client() const { return ClientOf(m_list); }
  static RECT ClientOf(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return client;
  }
  void Fill(int count) {
    for (int i = 0; i < count; ++i)
      Add(m_list, u"Row " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
  }
  int Selected() const { return static_cast<int>(SendMessage(m_list, LB_GETCURSEL, 0, 0)); }
  int Top() const { return static_cast<int>(SendMessage(m_list, LB_GETTOPINDEX, 0, 0)); }
  int SelChanges() const { return Count(LBN_SELCHANGE, kId); }
  POINT RowPoint(int visibleRow) const {
    return POINT{20, visibleRow * m_rowHeight + m_rowHeight / 2};
  }
  // A point in the scroll bar strip, at `y` from its top, in client coordinates: the strip lies
  // at the right of the box, beyond the narrowed client area while the bar shows.
  POINT BarPoint(int y) const { return POINT{kNarrowWidth + 6, y}; }

  HWND m_list = nullptr;
  int m_rowHeight = 0;
  int m_page = 0;
};

TEST_F(ListBox, RowsAreAddedInsertedAndDeletedInOrder) {
  EXPECT_EQ(Add(m_list, u"one"), 0);
  EXPECT_EQ(Add(m_list, u"three"), 1);
  EXPECT_EQ(SendMessage(m_list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"two")), 1);
  EXPECT_EQ(SendMessage(m_list, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(u"four")),
            3);
  EXPECT_EQ(SendMessage(m_list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"x")), LB_ERR);
  EXPECT_EQ(SendMessage(m_list, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(RowText(m_list, 0), u"one");
  EXPECT_EQ(RowText(m_list, 1), u"two");
  EXPECT_EQ(RowText(m_list, 2), u"three");
  EXPECT_EQ(RowText(m_list, 3), u"four");
  EXPECT_EQ(RowText(m_list, 4), u"<LB_ERR>");
  EXPECT_EQ(RowText(m_list, -1), u"<LB_ERR>");

  // The selection follows its row when rows come and go before it.
  EXPECT_EQ(SendMessage(m_list, LB_SETCURSEL, 2, 0), 2);
  SendMessage(m_list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"zero"));
  EXPECT_EQ(Selected(), 3);
  EXPECT_EQ(SendMessage(m_list, LB_DELETESTRING, 0, 0), 4);
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(RowText(m_list, Selected()), u"three");
  EXPECT_EQ(SendMessage(m_list, LB_DELETESTRING, 2, 0), 3);
  EXPECT_EQ(Selected(), LB_ERR) << "deleting the selected row leaves no selection";
  EXPECT_EQ(SendMessage(m_list, LB_DELETESTRING, 3, 0), LB_ERR);

  Fill(20);
  SendMessage(m_list, LB_SETCURSEL, 15, 0);
  EXPECT_GT(Top(), 0);
  EXPECT_EQ(SendMessage(m_list, LB_RESETCONTENT, 0, 0), LB_OKAY);
  EXPECT_EQ(SendMessage(m_list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(Selected(), LB_ERR);
  EXPECT_EQ(Top(), 0);
}

TEST_F(ListBox, SetCurSelSelectsWithoutNotifying) {
  EXPECT_EQ(Selected(), LB_ERR) << "an empty list has no selection";
  EXPECT_EQ(SendMessage(m_list, LB_SETCURSEL, 0, 0), LB_ERR);
  Fill(5);
  EXPECT_EQ(Selected(), LB_ERR);
  EXPECT_EQ(SendMessage(m_list, LB_SETCURSEL, 3, 0), 3);
  EXPECT_EQ(Selected(), 3);
  EXPECT_EQ(SendMessage(m_list, LB_SETCURSEL, 5, 0), LB_ERR);
  EXPECT_EQ(Selected(), 3) << "an index out of range changes nothing";
  // -1 clears the selection and answers LB_ERR all the same.
  EXPECT_EQ(SendMessage(m_list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
  EXPECT_EQ(Selected(), LB_ERR);
  Run();
  EXPECT_EQ(SelChanges(), 0);
}

TEST_F(ListBox, AClickSelectsTheRowUnderTheStylus) {
  Fill(3);
  Click(m_list, RowPoint(1));
  Run();
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(SelChanges(), 1);
  EXPECT_EQ(GetFocus(), m_list);
  EXPECT_EQ(GetCapture(), nullptr);

  // Below the last row there is no row: nothing changes and nothing is reported.
  Click(m_list, RowPoint(3));
  Run();
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(SelChanges(), 1);

  // Dragging moves the selection from row to row.
  Down(m_list, RowPoint(0));
  Move(m_list, RowPoint(2));
  Up(m_list, RowPoint(2));
  Run();
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(SelChanges(), 3);
}

TEST_F(ListBox, WithoutNotifyAClickSelectsSilently) {
  HWND quiet = Make(u"ListBox", u"", WS_BORDER | WS_VSCROLL, RECT{120, 40, 220, 100}, kId + 1);
  Add(quiet, u"a");
  Add(quiet, u"b");
  Click(quiet, RowPoint(1));
  Key(VK_UP);
  Run();
  EXPECT_EQ(SendMessage(quiet, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Count(LBN_SELCHANGE, kId + 1), 0);
}

struct KeyCase {
  const char* name;
  int selected;  // before; -1: none
  int top;       // asked for before; the selection scrolls it into view
  UINT key;
  // The row selected afterwards, from the rows wholly in view and the top row before the key.
  int (*expected)(int page, int top);
};

// Names the case in test output, rather than its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class ListBoxKeys : public ListBox, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListBoxKeys, MoveTheSelectionKeepItInViewAndNotify) {
  const KeyCase& c = GetParam();
  Fill(40);
  SendMessage(m_list, LB_SETTOPINDEX, static_cast<WPARAM>(c.top), 0);
  SendMessage(m_list, LB_SETCURSEL, static_cast<WPARAM>(c.selected), 0);
  const int top = Top();
  SetFocus(m_list);
  Run();
  m_notes.clear();
  Key(c.key);
  Run();
  const int expected = c.expected(m_page, top);
  EXPECT_EQ(Selected(), expected);
  EXPECT_EQ(SelChanges(), expected == c.selected ? 0 : 1);
  EXPECT_LE(Top(), expected);
  EXPECT_GT(Top() + m_page, expected) << "the selection is wholly in view";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListBoxKeys,
    ::testing::Values(KeyCase{"DownFromNone", -1, 0, VK_DOWN, [](int, int) { return 0; }},
                      KeyCase{"Down", 1, 0, VK_DOWN, [](int, int) { return 2; }},
                      KeyCase{"UpFromNone", -1, 0, VK_UP, [](int, int) { return 0; }},
                      KeyCase{"Up", 2, 0, VK_UP, [](int, int) { return 1; }},
                      KeyCase{"UpAtTheTop", 0, 0, VK_UP, [](int, int) { return 0; }},
                      KeyCase{"DownAtTheBottom", 39, 39, VK_DOWN, [](int, int) { return 39; }},
                      // Selecting row 20 with the top at 0 leaves it as the last row in view.
                      KeyCase{"DownOffTheLastInView", 20, 0, VK_DOWN, [](int, int) { return 21; }},
                      KeyCase{"UpOffTheFirstInView", 10, 10, VK_UP, [](int, int) { return 9; }},
                      KeyCase{"Home", 20, 19, VK_HOME, [](int, int) { return 0; }},
                      KeyCase{"End", 2, 0, VK_END, [](int, int) { return 39; }},
                      // Page keys go to the last (first) row in view, and from there a page on.
                      KeyCase{"PageDownToTheLastInView", 10, 10, VK_NEXT,
                              [](int page, int top) { return top + page - 1; }},
                      KeyCase{"PageDownFromTheLastInView", 20, 0, VK_NEXT,
                              [](int page, int) { return 20 + page - 1; }},
                      KeyCase{"PageUpToTheFirstInView", 11, 10, VK_PRIOR,
                              [](int, int top) { return top; }},
                      KeyCase{"PageUpFromTheFirstInView", 20, 20, VK_PRIOR,
                              [](int page, int) { return 20 - (page - 1); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ListBox, TheScrollBarScrollsByRowPageAndThumb) {
  Fill(40);
  ASSERT_GE(m_page, 2);
  const int barHeight = Client().bottom;
  Click(m_list, BarPoint(barHeight - 3));  // the down arrow
  Run();
  EXPECT_EQ(Top(), 1);
  Click(m_list, BarPoint(3));  // the up arrow
  Click(m_list, BarPoint(3));
  Run();
  EXPECT_EQ(Top(), 0);
  Click(m_list, BarPoint(barHeight - 15));  // the track below the thumb
  Run();
  EXPECT_EQ(Top(), m_page);
  EXPECT_EQ(Selected(), LB_ERR) << "scrolling selects nothing";
  EXPECT_EQ(SelChanges(), 0);

  // Dragging the thumb to the bottom of the track shows the last rows, and back to the top the
  // first. The thumb is found where the bar's own layout puts it.
  const auto thumbMiddle = [&] {
    const RECT bar{0, 0, GetSystemMetrics(SM_CXVSCROLL), barHeight};
    const RECT thumb = LayoutScrollBar(bar, 40, m_page, Top()).thumb;
    return (thumb.top + thumb.bottom) / 2;
  };
  Down(m_list, BarPoint(thumbMiddle()));
  Move(m_list, BarPoint(barHeight / 2));
  Run();
  const int halfway = Top();
  EXPECT_GT(halfway, m_page);
  EXPECT_LT(halfway, 40 - m_page);
  Move(m_list, BarPoint(barHeight + 50));
  Up(m_list, BarPoint(barHeight + 50));
  Run();
  EXPECT_EQ(Top(), 40 - m_page);
  Down(m_list, BarPoint(thumbMiddle()));
  Move(m_list, BarPoint(-100));
  Up(m_list, BarPoint(-100));
  Run();
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListBox, TheWheelScrollsThreeRowsANotch) {
  Fill(40);
  SetFocus(m_list);
  Wheel(-2);
  Run();
  EXPECT_EQ(Top(), 6);
  Wheel(1);
  Run();
  EXPECT_EQ(Top(), 3);
  Wheel(5);
  Run();
  EXPECT_EQ(Top(), 0);
  SendMessage(m_list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
  EXPECT_EQ(Top(), 0) << "half a notch waits for the other half";
  SendMessage(m_list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
  EXPECT_EQ(Top(), 3);
}

TEST_F(ListBox, TopIndexStaysWithinTheRows) {
  EXPECT_EQ(SendMessage(m_list, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  Fill(40);
  EXPECT_EQ(SendMessage(m_list, LB_SETTOPINDEX, 10, 0), LB_OKAY);
  EXPECT_EQ(Top(), 10);
  EXPECT_EQ(SendMessage(m_list, LB_SETTOPINDEX, 39, 0), LB_OKAY);
  EXPECT_EQ(Top(), 40 - m_page) << "the last page stays full";
  EXPECT_EQ(SendMessage(m_list, LB_SETTOPINDEX, 40, 0), LB_ERR);
  EXPECT_EQ(Top(), 40 - m_page);
}

TEST_F(ListBox, ItemHeightIsTheFontHeight) {
  TEXTMETRIC tm{};
  HDC dc = CreateCompatibleDC(nullptr);
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(m_rowHeight, tm.tmHeight);

  LOGFONT lf{};
  lf.lfHeight = -20;
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"Tahoma", 7);
  HFONT big = CreateFontIndirect(&lf);
  SelectObject(dc, big);
  GetTextMetrics(dc, &tm);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteDC(dc);
  SendMessage(m_list, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  EXPECT_EQ(SendMessage(m_list, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(big));
  EXPECT_EQ(SendMessage(m_list, LB_GETITEMHEIGHT, 0, 0), tm.tmHeight);
  EXPECT_GT(tm.tmHeight, m_rowHeight);
  SendMessage(m_list, WM_SETFONT, 0, FALSE);
  EXPECT_EQ(SendMessage(m_list, LB_GETITEMHEIGHT, 0, 0), m_rowHeight);
  DeleteObject(big);
}

// The pixels of one row of a list as shown on the screen.
std::vector<std::uint32_t> RowPixels(HWND list, int visibleRow, int height, int width) {
  std::vector<std::uint32_t> pixels;
  for (int y = visibleRow * height; y < (visibleRow + 1) * height; ++y) {
    for (int x = 0; x < width; ++x) {
      POINT pt{x, y};
      ClientToScreen(list, &pt);
      pixels.push_back(window::Screen().at(pt.x, pt.y));
    }
  }
  return pixels;
}

std::u16string Numbered(int i) {
  const std::string digits = std::to_string(i);
  return u"Row " + std::u16string(digits.begin(), digits.end());
}

TEST_F(ListBox, ThirtyThousandRowsShowTheRowsAtTheTopIndex) {
  for (int i = 0; i < 30000; ++i) {
    ASSERT_EQ(Add(m_list, Numbered(i)), i);
  }
  SendMessage(m_list, LB_SETTOPINDEX, 20000, 0);
  SendMessage(m_list, LB_SETCURSEL, 20001, 0);
  // A second list holding only the rows expected in view, at the top: the same pixels.
  HWND reference = Make(u"ListBox", u"", kStyle, RECT{120, 40, 220, 100}, kId + 1);
  for (int i = 20000; i < 20000 + m_page + 1; ++i) {
    Add(reference, Numbered(i));
  }
  SendMessage(reference, LB_SETCURSEL, 1, 0);
  Run();
  EXPECT_EQ(Top(), 20000);
  // Both hold more rows than fit, so both show their bar beside the rows.
  ASSERT_EQ(Client().right, kNarrowWidth);
  ASSERT_EQ(ClientOf(reference).right, kNarrowWidth);
  for (int row = 0; row <= m_page; ++row) {
    EXPECT_EQ(RowPixels(m_list, row, m_rowHeight, kNarrowWidth),
              RowPixels(reference, row, m_rowHeight, kNarrowWidth))
        << "row " << row << " in view";
  }
  // The selected row is the second in view, dark blue; the first is white.
  const std::uint32_t highlight = FramePixel(GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(PixelAt(m_list, POINT{kNarrowWidth - 3, m_rowHeight + 1}), highlight);
  EXPECT_EQ(PixelAt(m_list, POINT{kNarrowWidth - 3, 1}), FramePixel(GetSysColor(COLOR_WINDOW)));
  // Its text is light on the dark blue (smoothed glyphs leave few pixels purely white).
  int light = 0;
  for (int x = 0; x < 40; ++x) {
    for (int y = m_rowHeight; y < 2 * m_rowHeight; ++y) {
      light += (PixelAt(m_list, POINT{x, y}) >> 16) > 0xC0 ? 1 : 0;
    }
  }
  EXPECT_GT(light, 20) << "the selected row's text is drawn in the highlight text colour";
}

// Counts the pixels of a colour in a rectangle given in the list's client coordinates; the
// rectangle may reach into the scroll bar's strip.
int CountIn(HWND list, RECT box, std::uint32_t colour) {
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      POINT pt{x, y};
      ClientToScreen(list, &pt);
      n += window::Screen().at(pt.x, pt.y) == colour ? 1 : 0;
    }
  }
  return n;
}

// A rectangle of the strip where the bar shows, from the strip's left edge.
RECT InStrip(int left, int top, int right, int bottom) {
  return RECT{kNarrowWidth + left, top, kNarrowWidth + right, bottom};
}

std::uint32_t Sys(int index) {
  return FramePixel(GetSysColor(index));
}

enum class Bar { Hidden, Disabled, Enabled };

// The bar as the style, the client width and the strip's pixels show it. Inside the up arrow's
// edges there is only its glyph and the face; under where the thumb would be at the top, the
// plain track.
void ExpectBar(HWND list, Bar bar) {
  const RECT upArrow = InStrip(2, 2, 11, 11);
  const RECT underThumb = InStrip(3, 15, 10, 18);
  const auto style = static_cast<DWORD>(GetWindowLong(list, GWL_STYLE));
  RECT client{};
  GetClientRect(list, &client);
  switch (bar) {
    case Bar::Hidden:
      EXPECT_EQ(style & WS_VSCROLL, 0u);
      EXPECT_EQ(client.right, kFullWidth) << "the rows take the full width";
      EXPECT_EQ(CountIn(list, upArrow, Sys(COLOR_WINDOW)), 81) << "the strip shows the ground";
      break;
    case Bar::Disabled:
      EXPECT_EQ(style & WS_VSCROLL, WS_VSCROLL);
      EXPECT_EQ(client.right, kNarrowWidth);
      EXPECT_EQ(CountIn(list, upArrow, Sys(COLOR_BTNTEXT)), 0);
      EXPECT_GT(CountIn(list, upArrow, Sys(COLOR_GRAYTEXT)), 0) << "a greyed arrow";
      EXPECT_EQ(CountIn(list, underThumb, Sys(COLOR_BTNFACE)), 0) << "no thumb";
      break;
    case Bar::Enabled:
      EXPECT_EQ(style & WS_VSCROLL, WS_VSCROLL);
      EXPECT_EQ(client.right, kNarrowWidth);
      EXPECT_GT(CountIn(list, upArrow, Sys(COLOR_BTNTEXT)), 0) << "a black arrow";
      EXPECT_EQ(CountIn(list, upArrow, Sys(COLOR_GRAYTEXT)), 0);
      break;
  }
}

// A list that keeps a disabled bar while everything fits.
class ListBoxKeepingItsBar : public ListBox {
protected:
  DWORD Style() const override { return kStyle | LBS_DISABLENOSCROLL; }
};

TEST_F(ListBoxKeepingItsBar, ItsBarLooksDisabledWhileEverythingFits) {
  Fill(2);
  Run();
  ExpectBar(m_list, Bar::Disabled);
  Fill(40);
  Run();
  ExpectBar(m_list, Bar::Enabled);
  EXPECT_EQ(CountIn(m_list, InStrip(3, 15, 10, 18), Sys(COLOR_BTNFACE)), 21)
      << "the thumb at the top";
}

// Both styles: WS_VSCROLL alone, and with LBS_DISABLENOSCROLL.
class ListBoxBar : public ListBox, public ::testing::WithParamInterface<DWORD> {
protected:
  DWORD Style() const override { return kStyle | GetParam(); }
  bool Keeps() const { return (GetParam() & LBS_DISABLENOSCROLL) != 0; }
  // The bar expected with rows out of view or not.
  Bar Expected(bool outOfView) const {
    return outOfView ? Bar::Enabled : Keeps() ? Bar::Disabled : Bar::Hidden;
  }
};

TEST_P(ListBoxBar, ComesAndGoesWithTheRowsTheSizeAndTheFont) {
  const auto expect = [&](bool outOfView, const char* after) {
    SCOPED_TRACE(after);
    Run();
    ExpectBar(m_list, Expected(outOfView));
  };
  expect(false, "created empty");
  Fill(m_page);
  expect(false, "as many rows as fit");
  Add(m_list, u"one more");
  expect(true, "one row more than fit");
  SendMessage(m_list, LB_DELETESTRING, 0, 0);
  expect(false, "a row deleted");
  SendMessage(m_list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"first"));
  expect(true, "a row inserted");
  // One row taller, everything fits; back to the old height, one row does not.
  SetWindowPos(m_list, nullptr, 0, 0, 100, 60 + m_rowHeight, SWP_NOMOVE | SWP_NOZORDER);
  expect(false, "the box made a row taller");
  MoveWindow(m_list, 10, 40, 100, 60, TRUE);
  expect(true, "the box made shorter again");
  SendMessage(m_list, LB_RESETCONTENT, 0, 0);
  expect(false, "the content reset");
  Fill(m_page);
  expect(false, "filled again");

  // Taller rows put some of the same rows out of view.
  LOGFONT lf{};
  lf.lfHeight = -20;
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"Tahoma", 7);
  HFONT big = CreateFontIndirect(&lf);
  SendMessage(m_list, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  const auto bigRow = static_cast<int>(SendMessage(m_list, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_LT(Client().bottom / bigRow, m_page);
  expect(true, "a bigger font");
  SendMessage(m_list, WM_SETFONT, 0, TRUE);
  expect(false, "the font back");
  DeleteObject(big);
}

// A press in the strip works the bar while the bar is there; once it has gone the rows run under
// that point and the press selects (a disabled bar takes the press and does nothing). The
// selection's highlight spans the rows' width either way, and stops short of the bar.
TEST_P(ListBoxBar, APressInTheStripScrollsOrSelectsAsTheBarComesAndGoes) {
  const RECT highlightInStrip = InStrip(1, 1, 12, 3);
  // Short of the last column, where the focus mark runs down the edge of the row.
  const RECT rowsRightEnd{kNarrowWidth - 5, 1, kNarrowWidth - 1, 3};
  const POINT upArrow = BarPoint(3);  // beside the first row
  const POINT downArrow = BarPoint(Client().bottom - 3);
  const std::uint32_t highlight = Sys(COLOR_HIGHLIGHT);

  Fill(m_page + 1);
  SendMessage(m_list, LB_SETTOPINDEX, 1, 0);
  SendMessage(m_list, LB_SETCURSEL, 1, 0);
  Run();
  EXPECT_EQ(CountIn(m_list, rowsRightEnd, highlight), 8);
  EXPECT_EQ(CountIn(m_list, highlightInStrip, highlight), 0) << "the highlight stops at the bar";
  Click(m_list, upArrow);
  Run();
  EXPECT_EQ(Top(), 0) << "the up arrow scrolls";
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(SelChanges(), 0);

  SendMessage(m_list, LB_DELETESTRING, static_cast<WPARAM>(m_page), 0);
  Run();
  ExpectBar(m_list, Expected(false));
  Click(m_list, upArrow);
  Run();
  EXPECT_EQ(GetCapture(), nullptr);
  if (Keeps()) {
    EXPECT_EQ(Selected(), 1) << "the disabled bar does nothing";
    EXPECT_EQ(SelChanges(), 0);
    SendMessage(m_list, LB_SETCURSEL, 0, 0);
    Run();
    EXPECT_EQ(CountIn(m_list, highlightInStrip, highlight), 0);
  } else {
    EXPECT_EQ(Selected(), 0) << "the first row lies where the bar was";
    EXPECT_EQ(SelChanges(), 1);
    EXPECT_EQ(CountIn(m_list, highlightInStrip, highlight), 22) << "the highlight spans the strip";
  }
  EXPECT_EQ(CountIn(m_list, rowsRightEnd, highlight), 8);

  Add(m_list, u"back");
  Run();
  ExpectBar(m_list, Bar::Enabled);
  EXPECT_EQ(CountIn(m_list, highlightInStrip, highlight), 0) << "the bar covers the strip again";
  EXPECT_EQ(CountIn(m_list, rowsRightEnd, highlight), 8);
  const int changes = SelChanges();
  Click(m_list, downArrow);
  Run();
  EXPECT_EQ(Top(), 1) << "the down arrow scrolls";
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(SelChanges(), changes);
}

INSTANTIATE_TEST_SUITE_P(Styles, ListBoxBar, ::testing::Values(DWORD{0}, LBS_DISABLENOSCROLL),
                         [](const auto& param) {
                           return std::string(param.param == 0 ? "ShownWhileNeeded"
                                                               : "DisableNoScroll");
                         });

TEST_F(ListBox, TheFocusedRowCarriesTheFocusMark) {
  Fill(3);
  SendMessage(m_list, LB_SETCURSEL, 1, 0);
  Run();
  const std::vector<std::uint32_t> unfocused = RowPixels(m_list, 1, m_rowHeight, Client().right);
  SetFocus(m_list);
  Run();
  EXPECT_NE(RowPixels(m_list, 1, m_rowHeight, Client().right), unfocused);
  EXPECT_EQ(Count(LBN_SETFOCUS, kId), 1);
}

}  // namespace
}  // namespace norvale::test
