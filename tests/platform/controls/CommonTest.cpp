// What all four controls share: registration under names and atoms, the window text and font
// messages, greying when disabled, and surviving a parent that destroys them in a notification.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>

#include "ControlFixture.h"
#include "controls/Controls.h"
#include "gdi/Gdi.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace norvale::test {

using namespace platform;
using namespace platform::controls;

namespace {

struct ControlClass {
  const char16_t* name;
  ATOM atom;
  DWORD style;
};

constexpr ControlClass kClasses[] = {
    {u"Button", 0x0080, BS_PUSHBUTTON},
    {u"Edit", 0x0081, WS_BORDER | ES_AUTOHSCROLL},
    {u"Static", 0x0082, SS_LEFT},
    {u"ListBox", 0x0083, WS_BORDER | WS_VSCROLL | LBS_NOTIFY},
};

// Names the class in test output: its bytes would hold an address that changes between builds.
void PrintTo(const ControlClass& c, std::ostream* os) {
  for (const char16_t* p = c.name; *p; ++p) *os << static_cast<char>(*p);
}

class EachControl : public ControlFixture, public ::testing::WithParamInterface<ControlClass> {
protected:
  HWND MakeIt(LPCWSTR text) {
    return Make(GetParam().name, text, GetParam().style, RECT{10, 10, 110, 40}, 7);
  }
};

TEST_P(EachControl, AnswersToItsNameAndItsAtom) {
  RegisterControlClasses();  // again: harmless
  HWND byAtom =
      CreateWindowEx(0, MAKEINTRESOURCE(GetParam().atom), u"", WS_CHILD | GetParam().style, 0, 0,
                     50, 20, m_parent, nullptr, nullptr, nullptr);
  ASSERT_NE(byAtom, nullptr);
  std::u16string upper(GetParam().name);
  // Only a to z are shifted, so "ListBox" becomes "LISTBOX"; the lookup must ignore case, yet
  // GetClassName below must give back the registered spelling, not the one used here.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; });
  HWND byName = CreateWindowEx(0, upper.c_str(), u"", WS_CHILD | GetParam().style, 0, 0, 50, 20,
                               m_parent, nullptr, nullptr, nullptr);
  ASSERT_NE(byName, nullptr);
  WCHAR name[16] = {};
  GetClassName(byName, name, 16);
  EXPECT_EQ(std::u16string(name), GetParam().name);
}

TEST_P(EachControl, GetTextCopiesWhatFitsWithANull) {
  HWND control = MakeIt(u"hello");
  EXPECT_EQ(GetWindowTextLength(control), 5);
  // bufferLength counts the null, copied does not: with room for 3, "hello" gives "he" plus a null
  // and returns 2, and with room for 1 just the null is written.
  struct Case {
    int bufferLength;
    LRESULT copied;
    std::u16string text;
  };
  for (const Case& c :
       {Case{1, 0, u""}, Case{3, 2, u"he"}, Case{6, 5, u"hello"}, Case{50, 5, u"hello"}}) {
    // The filler shows where writing stopped, and 60 characters exceed the largest length passed,
    // 50, so even a control that padded its whole buffer would stay inside.
    std::u16string buffer(60, u'#');
    EXPECT_EQ(SendMessage(control, WM_GETTEXT, static_cast<WPARAM>(c.bufferLength),
                          reinterpret_cast<LPARAM>(buffer.data())),
              c.copied);
    EXPECT_EQ(buffer.substr(0, c.text.size() + 1), c.text + u'\0') << c.bufferLength;
    EXPECT_EQ(buffer[c.text.size() + 1], u'#') << "nothing written past the null";
  }
  std::u16string untouched(4, u'#');
  EXPECT_EQ(SendMessage(control, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(untouched.data())), 0);
  EXPECT_EQ(untouched, u"####");
  EXPECT_TRUE(SetWindowText(control, u"new text"));
  EXPECT_EQ(TextOf(control), u"new text");
  SetWindowText(control, nullptr);
  EXPECT_EQ(GetWindowTextLength(control), 0);
}

TEST_P(EachControl, KeepsTheFontItIsGiven) {
  HWND control = MakeIt(u"x");
  EXPECT_EQ(SendMessage(control, WM_GETFONT, 0, 0), 0) << "the system font";
  LOGFONT lf{};
  lf.lfHeight = -15;
  HFONT font = CreateFontIndirect(&lf);
  SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  EXPECT_EQ(SendMessage(control, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
  // The control goes back to the system font before DeleteObject, so it is not left holding a
  // deleted font's handle.
  SendMessage(control, WM_SETFONT, 0, TRUE);
  EXPECT_EQ(SendMessage(control, WM_GETFONT, 0, 0), 0);
  DeleteObject(font);
}

// Gives the lowest channel average, 0 to 255, over the control's client area on the presented
// screen, so Run must come first. The 2 pixel margin keeps a drawn edge from passing for dark
// text. A client area too small to sample gives 255.
int DarkestIn(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  int darkest = 255;
  for (int y = 2; y < client.bottom - 2; ++y) {
    for (int x = 2; x < std::min<int>(client.right, 60); ++x) {
      POINT pt{x, y};
      ClientToScreen(control, &pt);
      const std::uint32_t p = window::Screen().at(pt.x, pt.y);
      darkest = std::min<int>(
          darkest, static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3);
    }
  }
  return darkest;
}

TEST_P(EachControl, IsGreyedWhenDisabled) {
  HWND control = MakeIt(u"Mmmm");
  // A list box draws its items, not its window text, so it needs a row to have any ink to measure.
  if (GetParam().atom == 0x0083) {
    SendMessage(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Mmmm"));
  }
  Run();
  EXPECT_LT(DarkestIn(control), 64) << "black text when enabled";
  EnableWindow(control, FALSE);
  Run();
  // Black averages 0 and a grey of 128 in each channel averages 128, so the limits 64 and 100
  // leave room on both sides for the exact shades.
  EXPECT_GE(DarkestIn(control), 100) << "grey text when disabled";
}

INSTANTIATE_TEST_SUITE_P(Classes, EachControl, ::testing::ValuesIn(kClasses),
                         [](const auto& param) {
                           // GoogleTest wants ASCII letters, digits and underscores in these
                           // names, which the class names satisfy; each test then ends in one,
                           // such as /ListBox.
                           const std::u16string name(param.param.name);
                           return std::string(name.begin(), name.end());
                         });

// A parent may destroy the control from inside the control's own notification; the control must
// not touch its state afterwards.
class DestroyedInNotification : public ControlFixture {};

TEST_F(DestroyedInNotification, ButtonClick) {
  HWND button = Make(u"Button", u"Go", 0, RECT{10, 10, 80, 30}, 1);
  m_destroyOn = BN_CLICKED;
  Click(button, POINT{5, 5});
  Run();
  EXPECT_FALSE(IsWindow(button));
  EXPECT_EQ(Count(BN_CLICKED, 1), 1);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DestroyedInNotification, EditChange) {
  HWND edit = Make(u"Edit", u"", WS_BORDER, RECT{10, 10, 110, 30}, 2);
  SetFocus(edit);
  // Set just before typing, so that the "a" destroys the edit; "b" and "c" then find no control to
  // change, hence a count of 1 and not 3.
  m_destroyOn = EN_CHANGE;
  Type(u"abc");
  Run();
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(Count(EN_CHANGE, 2), 1);
}

TEST_F(DestroyedInNotification, ListSelection) {
  HWND list = Make(u"ListBox", u"", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, RECT{10, 10, 110, 60}, 3);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"one"));
  m_destroyOn = LBN_SELCHANGE;
  // The point lies in the first row, so the click selects "one"; without LBS_NOTIFY in the style
  // above, the parent would hear of no selection and destroy nothing.
  Click(list, POINT{5, 3});
  Run();
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(Count(LBN_SELCHANGE, 3), 1);
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace norvale::test
