// The push button: what the stylus and Space do to it, its sunken and raised look, the default
// button's border, the focus mark, its label in the font it is given, and greying.
#include <gtest/gtest.h>

#include <algorithm>

#include "ControlFixture.h"
#include "Fonts.h"
#include "gdi/Gdi.h"
#include "window/Window.h"

namespace norvale::test {

namespace {

constexpr int kId = 1002;

int Brightness(std::uint32_t pixel) {
  return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
}

class Button : public ControlFixture {
protected:
  void SetUp() override {
    ControlFixture::SetUp();
    m_button = Make(u"Button", u"Phonetic", WS_TABSTOP | BS_PUSHBUTTON, RECT{10, 10, 90, 34}, kId);
    Run();
  }
  int Clicks() const { return Count(BN_CLICKED, kId); }
  bool Pushed() const { return (SendMessage(m_button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }

  // The darkest pixel and the bounds of the label's ink (pixels darker than the face).
  struct Ink {
    int darkest = 255;
    RECT bounds{1000, 1000, -1, -1};
  };
  Ink LabelInk() const {
    RECT client{};
    GetClientRect(m_button, &client);
    Ink ink;
    for (int y = 4; y < client.bottom - 4; ++y) {
      for (int x = 4; x < client.right - 4; ++x) {
        const int b = Brightness(PixelAt(m_button, POINT{x, y}));
        if (b >= 150) continue;  // the face, and the dots of the focus mark stay outside
        ink.darkest = std::min(ink.darkest, b);
        ink.bounds =
            RECT{std::min<LONG>(ink.bounds.left, x), std::min<LONG>(ink.bounds.top, y),
                 std::max<LONG>(ink.bounds.right, x + 1), std::max<LONG>(ink.bounds.bottom, y + 1)};
      }
    }
    return ink;
  }

  HWND m_button = nullptr;
};

TEST_F(Button, ClicksOnlyOnAReleaseInside) {
  Down(m_button, POINT{20, 10});
  Run();
  EXPECT_TRUE(Pushed());
  EXPECT_EQ(GetCapture(), m_button);
  EXPECT_EQ(Clicks(), 0) << "a press alone is no click";
  Up(m_button, POINT{25, 12});
  Run();
  EXPECT_FALSE(Pushed());
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(GetCapture(), nullptr);

  // Dragged off, the button comes up again, and a release outside does not click.
  Down(m_button, POINT{20, 10});
  Move(m_button, POINT{150, 10});
  Run();
  EXPECT_FALSE(Pushed());
  Up(m_button, POINT{150, 10});
  Run();
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(GetCapture(), nullptr);

  // Off and back on: sunken again, and then the release clicks.
  Down(m_button, POINT{20, 10});
  Run();
  Move(m_button, POINT{-30, 10});
  Run();
  Move(m_button, POINT{40, 10});
  Run();
  EXPECT_TRUE(Pushed());
  Up(m_button, POINT{40, 10});
  Run();
  EXPECT_EQ(Clicks(), 2);

  // A press that began elsewhere is not a click of the button it is released on.
  Down(m_button, POINT{-5, 10});
  Run();
  Up(m_button, POINT{20, 10});
  Run();
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(Button, SunkenWhilePressedRaisedOtherwise) {
  const int face = Brightness(FramePixel(GetSysColor(COLOR_BTNFACE)));
  RECT client{};
  GetClientRect(m_button, &client);
  const POINT topLeft{0, 0};
  const POINT bottomRight{client.right - 1, client.bottom - 1};
  EXPECT_GT(Brightness(PixelAt(m_button, topLeft)), face);
  EXPECT_LT(Brightness(PixelAt(m_button, bottomRight)), face);
  SendMessage(m_button, BM_SETSTATE, TRUE, 0);
  EXPECT_TRUE(Pushed());
  Run();
  EXPECT_LT(Brightness(PixelAt(m_button, topLeft)), face);
  EXPECT_GT(Brightness(PixelAt(m_button, bottomRight)), face);
  SendMessage(m_button, BM_SETSTATE, FALSE, 0);
  Run();
  EXPECT_GT(Brightness(PixelAt(m_button, topLeft)), face);
  EXPECT_EQ(Clicks(), 0) << "the look alone clicks nothing";
}

TEST_F(Button, SpaceClicksTheFocusedButtonOnRelease) {
  SetFocus(m_button);
  KeyDown(VK_SPACE);
  KeyDown(VK_SPACE);  // a held key repeats
  Run();
  EXPECT_TRUE(Pushed());
  EXPECT_EQ(Clicks(), 0);
  KeyUp(VK_SPACE);
  Run();
  EXPECT_FALSE(Pushed());
  EXPECT_EQ(Clicks(), 1);

  // Losing the focus while Space is down lets the button go without a click.
  HWND other = Make(u"Button", u"Other", WS_TABSTOP, RECT{100, 10, 180, 34}, kId + 1);
  KeyDown(VK_SPACE);
  Run();
  SetFocus(other);
  EXPECT_FALSE(Pushed());
  SendMessage(m_button, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(Button, ClickMessageAndDialogCodes) {
  SendMessage(m_button, BM_CLICK, 0, 0);
  EXPECT_EQ(Clicks(), 1);
  ASSERT_EQ(m_notes.size(), 1u);
  EXPECT_EQ(m_notes[0].from, m_button);
  EnableWindow(m_button, FALSE);
  SendMessage(m_button, BM_CLICK, 0, 0);
  EXPECT_EQ(Clicks(), 1) << "a disabled button does not click";
  EnableWindow(m_button, TRUE);

  EXPECT_EQ(SendMessage(m_button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  SendMessage(m_button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessage(m_button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLong(m_button, GWL_STYLE) & WS_TABSTOP, static_cast<LONG>(WS_TABSTOP));
}

TEST_F(Button, TheDefaultButtonHasAHeavyBorder) {
  HWND def = Make(u"Button", u"OK", BS_DEFPUSHBUTTON, RECT{100, 10, 180, 34}, kId + 1);
  Run();
  const std::uint32_t black = FramePixel(GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(PixelAt(def, POINT{0, 0}), black);
  EXPECT_EQ(PixelAt(def, POINT{40, 0}), black);
  EXPECT_NE(PixelAt(m_button, POINT{0, 0}), black);
  EXPECT_NE(PixelAt(m_button, POINT{40, 0}), black);
}

TEST_F(Button, FocusShowsAMarkInside) {
  RECT client{};
  GetClientRect(m_button, &client);
  const auto row = [&] {
    std::vector<std::uint32_t> pixels;
    for (int x = 0; x < client.right; ++x) pixels.push_back(PixelAt(m_button, POINT{x, 3}));
    return pixels;
  };
  const std::vector<std::uint32_t> unfocused = row();
  SetFocus(m_button);
  Run();
  EXPECT_NE(row(), unfocused);
  EXPECT_NE(SendMessage(m_button, BM_GETSTATE, 0, 0) & BST_FOCUS, 0);
  SetFocus(m_parent);
  Run();
  EXPECT_EQ(row(), unfocused);
}

TEST_F(Button, TheLabelIsCentredInItsFont) {
  RECT client{};
  GetClientRect(m_button, &client);
  const Ink small = LabelInk();
  ASSERT_LT(small.darkest, 64) << "black text";
  EXPECT_LE(std::abs((small.bounds.left - 0) - (client.right - small.bounds.right)), 2);

  const LOGFONT lf = LogFont(u"Tahoma", -16, FW_BOLD);
  HFONT big = CreateFontIndirect(&lf);
  SendMessage(m_button, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  EXPECT_EQ(SendMessage(m_button, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(big));
  Run();
  const Ink large = LabelInk();
  EXPECT_GT(large.bounds.right - large.bounds.left, small.bounds.right - small.bounds.left);
  EXPECT_GT(large.bounds.bottom - large.bounds.top, small.bounds.bottom - small.bounds.top);
  EXPECT_LE(std::abs(large.bounds.left - (client.right - large.bounds.right)), 2);
  EXPECT_LE(std::abs(large.bounds.top - (client.bottom - large.bounds.bottom)), 3);

  // A null font is the system font again.
  SendMessage(m_button, WM_SETFONT, 0, TRUE);
  Run();
  EXPECT_EQ(LabelInk().bounds, small.bounds);
  DeleteObject(big);
}

TEST_F(Button, ADisabledButtonIsGreyedAndIgnoresTheStylus) {
  EnableWindow(m_button, FALSE);
  Run();
  EXPECT_GE(LabelInk().darkest, 100) << "grey text, no black";
  Click(m_button, POINT{20, 10});
  Run();
  EXPECT_EQ(Clicks(), 0);
  EnableWindow(m_button, TRUE);
  Run();
  EXPECT_LT(LabelInk().darkest, 64);
}

}  // namespace
}  // namespace norvale::test
