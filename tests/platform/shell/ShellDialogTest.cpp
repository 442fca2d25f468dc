// A dialog run with CDialog::DoModal in the shell: between the navigation bar and its empty
// menu bar, ended by the round ok with IDOK, and its menu bar gone with it.
#include <vector>

#include "ShellTestSupport.h"

namespace {

using namespace norvale::test;

using ShellDialog = ShellTest;

constexpr std::uint32_t kBlack = 0x000000;

int CountColour(const platform::gdi::Surface& screen, const RECT& r, std::uint32_t rgb) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) n += (screen.at(x, y) & 0xFFFFFF) == rgb ? 1 : 0;
  }
  return n;
}

TEST_F(ShellDialog, FillsTheScreenBetweenTheNavigationBarAndAnEmptyMenuBar) {
  CShellTestDlg dialog;
  Then([&] {
    HWND nav = platform::shell::NavigationBar();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(WindowRect(nav), (RECT{0, 0, 240, 26}));
    EXPECT_TRUE(::IsWindowVisible(nav));

    EXPECT_EQ(WindowRect(dialog.m_hWnd), (RECT{0, 26, 240, 294}));
    EXPECT_EQ(::GetActiveWindow(), dialog.m_hWnd);

    HWND bar = platform::shell::MenuBarOf(dialog.m_hWnd);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(WindowRect(bar), (RECT{0, 294, 240, 320}));
    EXPECT_TRUE(::IsWindowVisible(bar));
    EXPECT_EQ(::SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 0) << "the placeholder button is deleted";

    // Only the input-panel button shows, at the right end: its keyboard is the bar's only ink.
    const RECT sip = platform::shell::InputPanelButtonRect(bar);
    EXPECT_EQ(sip.right, 240);
    EXPECT_EQ(sip.top, 294);
    EXPECT_EQ(sip.bottom, 320);
    EXPECT_GT(sip.left, 120);
    const auto& screen = platform::window::Screen();
    EXPECT_GT(CountColour(screen, sip, kBlack), 20);
    EXPECT_EQ(CountColour(screen, RECT{0, 294, sip.left, 320}, kBlack), 0);

    EXPECT_FALSE(SHSipIsUp());
    EXPECT_FALSE(::IsWindowVisible(platform::shell::InputPanel()));
    EXPECT_FALSE(IsEmpty(platform::shell::OkButtonRect()));
    TapOk();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.okCount, 1);
  EXPECT_EQ(StepsLeft(), 0u);
}

TEST_F(ShellDialog, TheOkCountsOnlyWhenTheStylusIsLiftedOverIt) {
  CShellTestDlg dialog;
  bool openAfterSlide = false;
  Then([&] {
    const POINT ok = Centre(platform::shell::OkButtonRect());
    // Down on the ok, away and up elsewhere: no click.
    Now().MouseDown(ok.x, ok.y).MouseMove(120, 13).MouseUp(120, 13);
    // Down beside it and up on it: no click either.
    Now().MouseDown(120, 13).MouseMove(ok.x, ok.y).MouseUp(ok.x, ok.y);
  });
  Then([&] {
    openAfterSlide = ::IsWindowVisible(dialog.m_hWnd) && dialog.okCount == 0;
    TapOk();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(openAfterSlide);
  EXPECT_EQ(dialog.okCount, 1);
}

TEST_F(ShellDialog, TheMenuBarGoesWithTheDialog) {
  CShellTestDlg dialog;
  HWND dlg = nullptr;
  HWND bar = nullptr;
  Then([&] {
    dlg = dialog.m_hWnd;
    bar = platform::shell::MenuBarOf(dlg);
    TapOk();
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(::IsWindow(bar));
  EXPECT_FALSE(::IsWindow(dlg));
  EXPECT_EQ(platform::shell::MenuBarOf(dlg), nullptr);
  EXPECT_TRUE(IsEmpty(platform::shell::OkButtonRect())) << "no dialog left to take an ok";
  EXPECT_TRUE(::IsWindow(platform::shell::NavigationBar())) << "the shell's own bar stays";
}

TEST_F(ShellDialog, TheNextDialogGetsItsOwnBarAndThePanelDown) {
  // The first dialog ends with the input panel up.
  CShellTestDlg first;
  HWND firstBar = nullptr;
  Then([&] {
    firstBar = platform::shell::MenuBarOf(first.m_hWnd);
    TapInputPanelButton(first);
  });
  Then([&] {
    EXPECT_TRUE(SHSipIsUp());
    TapOk();
  });
  ASSERT_EQ(first.DoModal(), IDOK);

  CShellTestDlg second;
  Then([&] {
    HWND bar = platform::shell::MenuBarOf(second.m_hWnd);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar, firstBar);
    EXPECT_EQ(::SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 0);
    EXPECT_FALSE(SHSipIsUp());
    EXPECT_FALSE(::IsWindowVisible(platform::shell::InputPanel()));
    EXPECT_EQ(WindowRect(second.m_hWnd), (RECT{0, 26, 240, 294}));
    TapOk();
  });
  EXPECT_EQ(second.DoModal(), IDOK);
  EXPECT_EQ(StepsLeft(), 0u);
}

}  // namespace
