// The single-line edit driven as a user drives it: typed text, keys and the stylus through the
// queue, the clipboard of the back end, and what the parent hears of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "gdi/Gdi.h"
#include "text/Text.h"
#include "window/Window.h"

namespace norvale::test {

namespace {

constexpr int kId = 1000;

class Edit : public ControlFixture {
protected:
  void SetUp() override {
    ControlFixture::SetUp();
    m_edit =
        Make(u"Edit", u"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, RECT{10, 10, 190, 30}, kId);
    SetFocus(m_edit);
    Run();
    m_notes.clear();
  }

  std::pair<DWORD, DWORD> Selection() const {
    DWORD start = 0, end = 0;
    SendMessage(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  int Changes() const { return Count(EN_CHANGE, kId); }

  // The client column where the one-pixel caret stands: the only column black over eleven rows
  // around the middle, taller than any stem of the letters used here.
  int CaretColumn() const {
    RECT client{};
    GetClientRect(m_edit, &client);
    const std::uint32_t black = FramePixel(GetSysColor(COLOR_WINDOWTEXT));
    int found = -1;
    for (int x = 0; x < client.right; ++x) {
      bool solid = true;
      for (int y = client.bottom / 2 - 5; y <= client.bottom / 2 + 5; ++y) {
        solid = solid && PixelAt(m_edit, POINT{x, y}) == black;
      }
      if (solid) {
        EXPECT_EQ(found, -1) << "two caret columns";
        found = x;
      }
    }
    return found;
  }

  // Where the boundary after each unit of the edit's text lies: measured from where the caret
  // stands at the start, in the system font the edit uses.
  std::vector<int> Boundaries(const std::u16string& text) {
    SendMessage(m_edit, EM_SETSEL, 0, 0);
    Run();
    const int origin = CaretColumn();
    EXPECT_GE(origin, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    std::vector<int> xs;
    for (std::size_t units = 0; units <= text.size(); ++units) {
      SIZE size{};
      GetTextExtentPoint32(dc, text.data(), static_cast<int>(units), &size);
      xs.push_back(origin + size.cx);
    }
    DeleteDC(dc);
    return xs;
  }

  HWND m_edit = nullptr;
};

TEST_F(Edit, EveryChangeOfTheTextIsReported) {
  Type(u"abc");
  Run();
  EXPECT_EQ(TextOf(m_edit), u"abc");
  EXPECT_EQ(Changes(), 3);

  Key(VK_BACK);  // translated into WM_CHAR 8
  Run();
  EXPECT_EQ(TextOf(m_edit), u"ab");
  EXPECT_EQ(Changes(), 4);

  Key(VK_HOME);
  Key(VK_RIGHT);
  Run();
  EXPECT_EQ(Changes(), 4) << "moving the caret changes nothing";
  Key(VK_DELETE);
  Run();
  EXPECT_EQ(TextOf(m_edit), u"a");
  EXPECT_EQ(Changes(), 5);

  backend.SetClipboardText(u"xy");
  Key('V', false, true);
  Run();
  EXPECT_EQ(TextOf(m_edit), u"axy");
  EXPECT_EQ(Changes(), 6);

  SetWindowText(m_edit, u"set");
  EXPECT_EQ(TextOf(m_edit), u"set");
  EXPECT_EQ(Changes(), 7);

  // Deleting where there is nothing to delete is no change.
  Key(VK_END);
  Key(VK_DELETE);
  Run();
  SendMessage(m_edit, EM_SETSEL, 0, 0);
  Key(VK_BACK);
  Run();
  EXPECT_EQ(Changes(), 7);
}

TEST_F(Edit, TypingStopsAtTheLimit) {
  EXPECT_EQ(SendMessage(m_edit, EM_GETLIMITTEXT, 0, 0), 30000);
  SetWindowText(m_edit, std::u16string(29999, u'x').c_str());
  m_notes.clear();
  Key(VK_END);
  Type(u"ab");
  Run();
  EXPECT_EQ(GetWindowTextLength(m_edit), 30000);
  EXPECT_EQ(TextOf(m_edit).substr(29998), u"xa");
  EXPECT_EQ(Changes(), 1);
  EXPECT_EQ(Count(EN_MAXTEXT, kId), 1);

  // Typing over a selection still fits: the selection goes first.
  Key(VK_LEFT, true);
  Type(u"Z");
  Run();
  EXPECT_EQ(GetWindowTextLength(m_edit), 30000);
  EXPECT_EQ(TextOf(m_edit).back(), u'Z');
}

TEST_F(Edit, APasteIsCutAtTheLimit) {
  SetWindowText(m_edit, std::u16string(29995, u'x').c_str());
  m_notes.clear();
  Key(VK_END);
  backend.SetClipboardText(u"0123456789");
  Key('V', false, true);
  Run();
  EXPECT_EQ(GetWindowTextLength(m_edit), 30000);
  EXPECT_EQ(TextOf(m_edit).substr(29995), u"01234");
  EXPECT_EQ(Count(EN_MAXTEXT, kId), 1);
  EXPECT_EQ(Changes(), 1);
  EXPECT_EQ(Selection(), std::make_pair(DWORD{30000}, DWORD{30000}));

  // Full: a further paste is refused and changes nothing.
  SendMessage(m_edit, WM_PASTE, 0, 0);
  EXPECT_EQ(GetWindowTextLength(m_edit), 30000);
  EXPECT_EQ(Count(EN_MAXTEXT, kId), 2);
  EXPECT_EQ(Changes(), 1);
}

// However large the clipboard, a paste into an empty edit inserts as much as fits.
TEST_F(Edit, APasteOfAnySizeFillsTheEditToItsLimit) {
  for (const std::size_t size : {std::size_t{30001}, std::size_t{1} << 20, std::size_t{5} << 20}) {
    SCOPED_TRACE(size);
    SetWindowText(m_edit, u"");
    m_notes.clear();
    std::u16string clipboard(size, u'p');
    clipboard[29999] = u'q';
    backend.SetClipboardText(clipboard);
    Key('V', false, true);
    Run();
    ASSERT_EQ(GetWindowTextLength(m_edit), 30000);
    EXPECT_EQ(TextOf(m_edit).back(), u'q');
    EXPECT_EQ(Count(EN_MAXTEXT, kId), 1);
    EXPECT_EQ(Changes(), 1);
  }
}

TEST_F(Edit, SetTextIsNotHeldToTheLimit) {
  SendMessage(m_edit, EM_LIMITTEXT, 5, 0);
  SetWindowText(m_edit, u"longer than five");
  EXPECT_EQ(TextOf(m_edit), u"longer than five");
  EXPECT_EQ(Count(EN_MAXTEXT, kId), 0);
  SetWindowText(m_edit, std::u16string(40000, u'y').c_str());
  EXPECT_EQ(GetWindowTextLength(m_edit), 40000);

  SetWindowText(m_edit, u"abc");
  Key(VK_END);
  Type(u"defg");
  Run();
  EXPECT_EQ(TextOf(m_edit), u"abcde");
  EXPECT_EQ(SendMessage(m_edit, EM_GETLIMITTEXT, 0, 0), 5);
}

TEST_F(Edit, APasteKeepsTheFirstLineWithoutNulls) {
  SetWindowText(m_edit, u"[]");
  SendMessage(m_edit, EM_SETSEL, 1, 1);
  backend.SetClipboardText(std::u16string(u"a\0b\0c\r\nsecond line", 18));
  Key('V', false, true);
  Run();
  EXPECT_EQ(TextOf(m_edit), u"[abc]");
  EXPECT_EQ(GetWindowTextLength(m_edit), 5);

  // A paste that keeps nothing changes nothing, not even the selection.
  SendMessage(m_edit, EM_SETSEL, 0, 5);
  m_notes.clear();
  backend.SetClipboardText(u"\r\nonly after the break");
  SendMessage(m_edit, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(m_edit), u"[abc]");
  EXPECT_EQ(Changes(), 0);
}

TEST_F(Edit, ShiftArrowsSelectFromTheAnchor) {
  SetWindowText(m_edit, u"hello");
  Key(VK_HOME);
  Key(VK_RIGHT, true);
  Key(VK_RIGHT, true);
  Key(VK_RIGHT, true);
  Run();
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{3}));
  Key(VK_LEFT, true);
  Run();
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{2}));
  Key(VK_RIGHT);  // without Shift the selection collapses onto its end
  Run();
  EXPECT_EQ(Selection(), std::make_pair(DWORD{2}, DWORD{2}));
  Key(VK_END);
  Key(VK_HOME, true);
  Run();
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{5}));
  Type(u"X");
  Run();
  EXPECT_EQ(TextOf(m_edit), u"X");
}

TEST_F(Edit, TheStylusPlacesTheCaretAndDragsASelection) {
  const std::u16string text = u"WiWiWiWi";
  SetWindowText(m_edit, text.c_str());
  Run();
  const std::vector<int> x = Boundaries(text);
  const int y = 8;
  Click(m_edit, POINT{x[3] + 1, y});
  Run();
  EXPECT_EQ(Selection(), std::make_pair(DWORD{3}, DWORD{3}));

  Down(m_edit, POINT{x[1], y});
  Move(m_edit, POINT{x[2], y});
  Move(m_edit, POINT{x[5] - 1, y});
  Up(m_edit, POINT{x[5] - 1, y});
  Run();
  EXPECT_EQ(Selection(), std::make_pair(DWORD{1}, DWORD{5}));
  EXPECT_EQ(GetCapture(), nullptr);

  // A move after the release selects nothing more; Shift+click extends from the anchor.
  Move(m_edit, POINT{x[7], y});
  Run();
  EXPECT_EQ(Selection(), std::make_pair(DWORD{1}, DWORD{5}));
  Click(m_edit, POINT{x[6], y}, true);
  Run();
  EXPECT_EQ(Selection(), std::make_pair(DWORD{1}, DWORD{6}));

  // Past the end of the text is the end.
  Click(m_edit, POINT{170, y});
  Run();
  EXPECT_EQ(Selection(), std::make_pair(DWORD{8}, DWORD{8}));
}

TEST_F(Edit, ControlKeysSelectAllCopyCutAndPaste) {
  SetWindowText(m_edit, u"copy me");
  m_notes.clear();
  Key('A', false, true);
  Run();
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{7}));
  EXPECT_EQ(TextOf(m_edit), u"copy me") << "Ctrl+A inserts no control character";

  SendMessage(m_edit, EM_SETSEL, 5, 7);
  Key('C', false, true);
  Run();
  EXPECT_EQ(backend.GetClipboardText(), u"me");
  EXPECT_EQ(TextOf(m_edit), u"copy me");
  EXPECT_EQ(Changes(), 0);

  SendMessage(m_edit, EM_SETSEL, 0, 5);
  Key('X', false, true);
  Run();
  EXPECT_EQ(backend.GetClipboardText(), u"copy ");
  EXPECT_EQ(TextOf(m_edit), u"me");
  EXPECT_EQ(Changes(), 1);

  Key(VK_END);
  Key('V', false, true);
  Run();
  EXPECT_EQ(TextOf(m_edit), u"mecopy ");
  EXPECT_EQ(Changes(), 2);

  // Copy with nothing selected leaves the clipboard alone.
  backend.SetClipboardText(u"kept");
  Key('C', false, true);
  Run();
  EXPECT_EQ(backend.GetClipboardText(), u"kept");

  // The messages do what the keys do.
  SendMessage(m_edit, EM_SETSEL, 0, 2);
  SendMessage(m_edit, WM_CUT, 0, 0);
  EXPECT_EQ(backend.GetClipboardText(), u"me");
  SendMessage(m_edit, EM_SETSEL, 0, 1);
  SendMessage(m_edit, WM_CLEAR, 0, 0);
  EXPECT_EQ(TextOf(m_edit), u"opy ");
  SendMessage(m_edit, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(m_edit), u"meopy ");
  SendMessage(m_edit, EM_SETSEL, 0, -1);
  SendMessage(m_edit, WM_COPY, 0, 0);
  EXPECT_EQ(backend.GetClipboardText(), u"meopy ");
}

TEST_F(Edit, ControlCharactersInsertNothing) {
  SetWindowText(m_edit, u"ab");
  m_notes.clear();
  for (const WPARAM unit : {1, 3, 9, 10, 13, 22, 24, 27, 0x7F}) {
    SendMessage(m_edit, WM_CHAR, unit, 1);
    EXPECT_EQ(TextOf(m_edit), u"ab") << "unit " << unit;
  }
  EXPECT_EQ(Changes(), 0);
  SendMessage(m_edit, WM_CHAR, 0x20, 1);
  SendMessage(m_edit, WM_CHAR, 0xE9, 1);
  EXPECT_EQ(TextOf(m_edit), u" \u00E9ab");
}

TEST_F(Edit, SelectionMessages) {
  SetWindowText(m_edit, u"abcdef");
  SendMessage(m_edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{6}));
  EXPECT_EQ(SendMessage(m_edit, EM_GETSEL, 0, 0), MAKELPARAM(0, 6));
  // Start -1 deselects and leaves the caret where it was (at the end of the selection).
  SendMessage(m_edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(Selection(), std::make_pair(DWORD{6}, DWORD{6}));
  // A backward selection keeps its caret at the start: Shift+Left grows it from the anchor.
  SendMessage(m_edit, EM_SETSEL, 4, 1);
  EXPECT_EQ(Selection(), std::make_pair(DWORD{1}, DWORD{4}));
  Key(VK_LEFT, true);
  Run();
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{4}));
  SendMessage(m_edit, EM_SETSEL, 2, 99);
  EXPECT_EQ(Selection(), std::make_pair(DWORD{2}, DWORD{6}));

  m_notes.clear();
  SendMessage(m_edit, EM_SETSEL, 1, 3);
  SendMessage(m_edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"XY\nZ"));
  EXPECT_EQ(TextOf(m_edit), u"aXYdef");
  EXPECT_EQ(Selection(), std::make_pair(DWORD{3}, DWORD{3}));
  EXPECT_EQ(Changes(), 1);
}

TEST_F(Edit, FocusIsReportedAndShownByTheCaret) {
  HWND other = Make(u"Edit", u"", WS_BORDER, RECT{10, 40, 190, 60}, kId + 1);
  SetWindowText(m_edit, u"text");
  Run();
  EXPECT_GE(CaretColumn(), 0);
  SetFocus(other);
  Run();
  EXPECT_EQ(Count(EN_KILLFOCUS, kId), 1);
  EXPECT_EQ(Count(EN_SETFOCUS, kId + 1), 1);
  EXPECT_EQ(CaretColumn(), -1) << "no caret without the focus";
  SetFocus(m_edit);
  EXPECT_EQ(Count(EN_SETFOCUS, kId), 1);
  EXPECT_EQ(SendMessage(m_edit, WM_GETDLGCODE, 0, 0),
            DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL);
}

TEST_F(Edit, ALongTextScrollsToKeepTheCaretInView) {
  RECT client{};
  GetClientRect(m_edit, &client);
  std::u16string text(30000, u'm');
  text.replace(29997, 3, u"END");
  SetWindowText(m_edit, text.c_str());
  Run();
  const int start = CaretColumn();
  ASSERT_GE(start, 0);
  ASSERT_LT(start, 5);

  Key(VK_END);
  Run();
  // The caret sits at the right edge, the text scrolled so the last units lead up to it.
  const int end = CaretColumn();
  EXPECT_GT(end, client.right - 15);
  EXPECT_LT(end, client.right);
  EXPECT_EQ(Selection(), std::make_pair(DWORD{30000}, DWORD{30000}));

  // Shift+Home from there selects everything and brings the start back into view.
  Key(VK_HOME, true);
  Run();
  EXPECT_EQ(Selection(), std::make_pair(DWORD{0}, DWORD{30000}));
  EXPECT_EQ(CaretColumn(), start);
  // The visible part of the selection is highlighted.
  EXPECT_EQ(PixelAt(m_edit, POINT{client.right - 10, 3}), FramePixel(GetSysColor(COLOR_HIGHLIGHT)));

  // Typing at the end of a full text scrolls, and a click there lands on the end.
  Key(VK_END);
  Key(VK_BACK);
  Key(VK_BACK);
  Run();
  EXPECT_EQ(GetWindowTextLength(m_edit), 29998);
  Click(m_edit, POINT{client.right - 3, 8});
  Run();
  EXPECT_EQ(Selection(), std::make_pair(DWORD{29998}, DWORD{29998}));
}

}  // namespace
}  // namespace norvale::test
