// The input panel: the menu bar's button raises it just above the bar and the dialog shrinks to
// end above it, and lowers it again; its keys type into the focused control without ever taking
// the focus or the activation.
#include <string>
#include <vector>

#include "ShellTestSupport.h"

namespace {

using namespace norvale::test;

using InputPanel = ShellTest;

constexpr std::uint32_t kPanelFace = 0xC0C0C0;  // between the keys
constexpr std::uint32_t kDialogFace = 0xFFFFFF;

TEST_F(InputPanel, TheMenuBarButtonRaisesAndLowersItAndTheDialogFollows) {
  CShellTestDlg dialog;
  Then([&] { TapInputPanelButton(dialog); });
  Then([&] {
    HWND panel = platform::shell::InputPanel();
    EXPECT_TRUE(SHSipIsUp());
    EXPECT_TRUE(::IsWindowVisible(panel));
    EXPECT_EQ(WindowRect(panel), (RECT{0, 214, 240, 294}));
    EXPECT_EQ(WindowRect(dialog.m_hWnd), (RECT{0, 26, 240, 214}));
    EXPECT_EQ(WindowRect(platform::shell::MenuBarOf(dialog.m_hWnd)), (RECT{0, 294, 240, 320}));
    // On the screen: the panel's face at its top left corner, the dialog just above it.
    EXPECT_EQ(ScreenAt(0, 214), kPanelFace);
    EXPECT_EQ(ScreenAt(120, 212), kDialogFace);
    TapInputPanelButton(dialog);
  });
  Then([&] {
    EXPECT_FALSE(SHSipIsUp());
    EXPECT_FALSE(::IsWindowVisible(platform::shell::InputPanel()));
    EXPECT_EQ(WindowRect(dialog.m_hWnd), (RECT{0, 26, 240, 294}));
    EXPECT_EQ(ScreenAt(0, 214), kDialogFace);
    TapOk();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(StepsLeft(), 0u);
}

TEST_F(InputPanel, ATapOnAKeyTypesIntoTheFocusedEdit) {
  struct Case {
    std::u16string taps;
    std::vector<std::u16string> changes;  // the edit's text at each EN_CHANGE
  };
  const std::u16string shift(1, kShiftKey);
  const std::u16string back(1, kBackKey);
  const std::vector<Case> cases = {
      {u"hi", {u"h", u"hi"}},
      {shift + u"hi", {u"H", u"Hi"}},  // shift holds for one key only
      {u"a1 /", {u"a", u"a1", u"a1 ", u"a1 /"}},
      {shift + u"1", {u"!"}},
      {u"ab" + back, {u"a", u"ab", u"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()));
    CShellTestDlg dialog;
    HWND edit = nullptr;
    HWND dlg = nullptr;
    HWND focusAfter = nullptr;
    HWND activeAfter = nullptr;
    Then([&] {
      edit = dialog.Edit();
      dlg = dialog.m_hWnd;
      ASSERT_EQ(::GetFocus(), edit);
      TapInputPanelButton(dialog);
    });
    for (char16_t key : c.taps) Then([&, key] { TapKey(key); });
    Then([&] {
      focusAfter = ::GetFocus();
      activeAfter = ::GetActiveWindow();
      TapOk();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.changes, c.changes);
    EXPECT_EQ(focusAfter, edit);
    EXPECT_EQ(activeAfter, dlg);
    EXPECT_EQ(StepsLeft(), 0u);
  }
}

TEST_F(InputPanel, NeverTakesTheFocusAndTypesIntoWhateverHasIt) {
  CShellTestDlg dialog;
  HWND edit = nullptr;
  HWND box = nullptr;
  Then([&] {
    edit = dialog.Edit();
    box = ::GetDlgItem(dialog.m_hWnd, IDC_BOX);
    TapInputPanelButton(dialog);
  });
  // The stylus held down on a key, and taps between the keys.
  Then([&] {
    const POINT key = KeyCentre(u'q');
    Now().MouseDown(key.x, key.y);
  });
  Then([&] {
    EXPECT_EQ(::GetFocus(), edit);
    EXPECT_EQ(::GetActiveWindow(), dialog.m_hWnd);
    const POINT key = KeyCentre(u'q');
    Now().MouseUp(key.x, key.y);
  });
  Then([&] { TapAt(POINT{2, 244}); });  // left of the first key of the second row
  Then([&] {
    EXPECT_EQ(::GetFocus(), edit);
    EXPECT_EQ(::GetActiveWindow(), dialog.m_hWnd);
    EXPECT_EQ(TextOf(edit), u"q");
    Key(VK_TAB);
  });
  // With the focus on the button, a key goes to the button and not to the edit.
  Then([&] {
    ASSERT_EQ(::GetFocus(), box);
    TapKey(u'z');
  });
  Then([&] {
    EXPECT_EQ(::GetFocus(), box);
    EXPECT_EQ(TextOf(edit), u"q");
    TapOk();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.changes, std::vector<std::u16string>{u"q"});
  EXPECT_EQ(StepsLeft(), 0u);
}

TEST_F(InputPanel, ItsEnterKeyActsLikeTheKeyboardsEnter) {
  CShellTestDlg dialog;
  Then([&] { TapInputPanelButton(dialog); });
  Then([&] { TapKey(u'k'); });
  Then([&] { TapKey(kEnterKey); });
  // Enter in the edit presses the dialog's default: with no default button, IDOK.
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.okCount, 1);
  EXPECT_EQ(dialog.changes, std::vector<std::u16string>{u"k"});
  EXPECT_EQ(StepsLeft(), 0u);
}

TEST_F(InputPanel, AKeyLeftBeforeTheStylusIsLiftedTypesNothing) {
  CShellTestDlg dialog;
  Then([&] { TapInputPanelButton(dialog); });
  Then([&] {
    const POINT from = KeyCentre(u'a');
    const POINT to = KeyCentre(u's');
    Now().MouseDown(from.x, from.y).MouseMove(to.x, to.y).MouseUp(to.x, to.y);
  });
  Then([&] { TapOk(); });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.changes.empty());
}

}  // namespace
