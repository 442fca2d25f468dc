// Focus and activation: the messages and their wParam / lParam, activation following the focus,
// the foreground window, capture changes, and the top-level hook the shell listens to.
#include "WindowTestSupport.h"

namespace norvale::test {
namespace {

using FocusTest = WindowManagerTest;

std::vector<std::pair<HWND, UINT>> g_hookEvents;
// RecordHook keeps no state of its own, so what it hears goes into this namespace-scope list. The
// list outlives a single test, so a test that installs the hook must empty it first.
void RecordHook(HWND hwnd, UINT event) {
  g_hookEvents.emplace_back(hwnd, event);
}

TEST_F(FocusTest, MovingTheFocusTellsBothWindowsAboutTheOther) {
  HWND top = TopLevel({0, 0, 100, 100});
  HWND a = Child(top, {0, 0, 10, 10});
  HWND b = Child(top, {20, 0, 30, 10});
  SetFocus(a);
  // Drops what SetFocus(a) caused, so the one kill and one set counted below belong to the move
  // from a to b.
  Rec().calls.clear();
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  const auto kills = CallsOf(WM_KILLFOCUS);
  const auto sets = CallsOf(WM_SETFOCUS);
  ASSERT_EQ(kills.size(), 1u);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(kills[0].hwnd, a);
  // In both messages wParam names the other side: the loser a is told who gains the focus, the
  // gainer b who had it.
  EXPECT_EQ(kills[0].wParam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(sets[0].hwnd, b);
  EXPECT_EQ(sets[0].wParam, reinterpret_cast<WPARAM>(a));
  // Asking again changes nothing.
  Rec().calls.clear();
  // SetFocus answers with the previous holder, so asking for the window that already has the focus
  // returns that window.
  EXPECT_EQ(SetFocus(b), b);
  EXPECT_TRUE(Rec().calls.empty());
}

TEST_F(FocusTest, FocusInAnotherTopLevelActivatesIt) {
  HWND first = TopLevel({0, 0, 100, 100});
  HWND second = TopLevel({0, 0, 100, 100});
  HWND inFirst = Child(first, {0, 0, 10, 10});
  // The focus has to cross from one top level to the other, so the test is meaningless unless
  // `second` is active at the start.
  ASSERT_EQ(GetActiveWindow(), second);
  Rec().calls.clear();
  SetFocus(inFirst);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), inFirst);
  const auto activations = CallsOf(WM_ACTIVATE);
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(activations[0].hwnd, second);
  // The low word of wParam holds the new state, and lParam the other window. The loser hears
  // first.
  EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
  EXPECT_EQ(activations[0].lParam, reinterpret_cast<LPARAM>(first));
  EXPECT_EQ(activations[1].hwnd, first);
  EXPECT_EQ(LOWORD(activations[1].wParam), WA_ACTIVE);
  EXPECT_EQ(activations[1].lParam, reinterpret_cast<LPARAM>(second));
  // The focus ends where it was asked for, whatever activation did on the way.
  const auto sets = CallsOf(WM_SETFOCUS);
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets.back().hwnd, inFirst);
}

TEST_F(FocusTest, ForegroundActivatesRaisesAndAsksTheBackEndToRaise) {
  HWND lower = TopLevel({0, 0, 100, 100});
  Rec().perWindow[lower] = PaintWith(RGB(255, 0, 0));
  HWND upper = TopLevel({0, 0, 100, 100});
  Rec().perWindow[upper] = PaintWith(RGB(0, 0, 255));
  Pump();
  // Both windows cover the same rectangle, so this pixel shows which is on top. Screen pixels are
  // 0xRRGGBB while a COLORREF keeps red in its low byte, so RGB(0, 0, 255) reads back as 0x0000FF.
  EXPECT_EQ(platform::window::Screen().at(50, 50), 0x0000FFu);
  EXPECT_TRUE(SetForegroundWindow(lower));
  EXPECT_EQ(GetForegroundWindow(), lower);
  EXPECT_EQ(backend.RaiseCount(), 1);
  Pump();
  EXPECT_EQ(platform::window::Screen().at(50, 50), 0xFF0000u);
  DestroyWindow(upper);
  EXPECT_FALSE(SetForegroundWindow(upper));
  // A refused call must not reach the back end, so the count stays at the one raise made for
  // `lower`.
  EXPECT_EQ(backend.RaiseCount(), 1);
}

TEST_F(FocusTest, TakingTheCaptureTellsTheWindowThatHadIt) {
  HWND top = TopLevel({0, 0, 100, 100});
  HWND a = Child(top, {0, 0, 10, 10});
  HWND b = Child(top, {20, 0, 30, 10});
  EXPECT_EQ(SetCapture(a), nullptr);
  Rec().calls.clear();
  EXPECT_EQ(SetCapture(b), a);
  const auto changed = CallsOf(WM_CAPTURECHANGED);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].hwnd, a);
  EXPECT_EQ(changed[0].lParam, reinterpret_cast<LPARAM>(b));
  EXPECT_EQ(GetCapture(), b);
}

TEST_F(FocusTest, HidingTheActiveWindowActivatesItsOwner) {
  HWND owner = TopLevel({0, 0, 100, 100});
  // Created after the owner, this window is the rival candidate: activation must go to the owner
  // of the hidden box, not to just another top level.
  HWND unrelated = TopLevel({0, 0, 50, 50});
  HWND box = TopLevel({10, 10, 60, 60}, WS_POPUP | WS_VISIBLE, 0, owner);
  ASSERT_EQ(GetActiveWindow(), box);
  ShowWindow(box, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), owner);
  (void)unrelated;
}

TEST_F(FocusTest, TheHookHearsOfTopLevelsOnly) {
  g_hookEvents.clear();
  platform::window::SetTopLevelHook(&RecordHook);
  HWND top = TopLevel({0, 0, 100, 100});
  HWND child = Child(top, {0, 0, 10, 10});
  SetWindowText(child, u"child text");
  SetWindowText(top, u"caption");
  ShowWindow(top, SW_HIDE);
  DestroyWindow(top);
  // The child's creation and its new text leave no entry. The first WM_SHOWWINDOW comes from
  // creating the window visible, the second from hiding it.
  const std::vector<std::pair<HWND, UINT>> expected{{top, WM_CREATE},     {top, WM_SHOWWINDOW},
                                                    {top, WM_ACTIVATE},   {top, WM_SETTEXT},
                                                    {top, WM_SHOWWINDOW}, {top, WM_DESTROY}};
  EXPECT_EQ(g_hookEvents, expected);
}

}  // namespace
}  // namespace norvale::test
