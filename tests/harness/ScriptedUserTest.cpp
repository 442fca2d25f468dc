// The scripted user drives a real message loop: its steps arrive at their virtual times in the
// order given, idle actions run when the program waits, and the screen reads back per time.
#include "ScriptedUser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "WindowSystemTest.h"
#include "gdi/Gdi.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

using namespace norvale::test;

namespace {

struct Seen {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  std::uint64_t atMs;
};
std::vector<Seen> g_seen;
COLORREF g_fill = RGB(255, 255, 255);

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(g_fill);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_CHAR || msg == WM_KEYDOWN ||
      msg == WM_KEYUP || msg == WM_CLOSE) {
    g_seen.push_back(Seen{msg, wParam, lParam, platform::CurrentClock().NowMs()});
  }
  if (msg == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ScriptedUserTest : public WindowSystemTest {
protected:
  void SetUp() override {
    g_seen.clear();
    g_fill = RGB(255, 255, 255);
    WindowSystemTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = u"HarnessTarget";
    RegisterClass(&wc);
    window = CreateWindowEx(0, u"HarnessTarget", u"Target", WS_POPUP | WS_VISIBLE, 20, 30, 100, 80,
                            nullptr, nullptr, nullptr, nullptr);
    SetFocus(window);
  }
  void Run() {
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  HWND window = nullptr;
};

TEST_F(ScriptedUserTest, StepsArriveAtTheirTimesInTheOrderGiven) {
  user.At(100).ClickAt(30, 40).After(50).Type(u"ab").Key(VK_RETURN).At(400).Close();
  Run();
  const std::vector<UINT> order{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_CHAR,  WM_CHAR,
                                WM_KEYDOWN,     WM_CHAR,      WM_KEYUP, WM_CLOSE};
  ASSERT_EQ(g_seen.size(), order.size());
  const std::uint64_t times[] = {100, 100, 150, 150, 150, 150, 150, 400};
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(g_seen[i].msg, order[i]) << i;
    EXPECT_EQ(g_seen[i].atMs, times[i]) << i;
  }
  // The click lands in client coordinates of the window at (20, 30).
  EXPECT_EQ(GET_X_LPARAM(g_seen[0].lParam), 10);
  EXPECT_EQ(GET_Y_LPARAM(g_seen[0].lParam), 10);
  EXPECT_EQ(g_seen[2].wParam, u'a');
  EXPECT_EQ(g_seen[5].wParam, 0x0Du);  // the key's character, made by TranslateMessage
}

// Shift held at a press is what extends a selection in the controls; the release carries what
// the keyboard holds then, which the script did not change.
TEST_F(ScriptedUserTest, AShiftedClickHoldsShiftAtThePressOnly) {
  user.At(10).ClickAt(30, 40, true).At(20).ClickAt(30, 40).At(30).Close();
  Run();
  ASSERT_EQ(g_seen.size(), 5u);
  EXPECT_EQ(g_seen[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_NE(g_seen[0].wParam & MK_SHIFT, 0u);
  EXPECT_EQ(g_seen[1].msg, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(g_seen[1].wParam & MK_SHIFT, 0u);
  EXPECT_EQ(g_seen[2].wParam & MK_SHIFT, 0u);  // a plain click
}

TEST_F(ScriptedUserTest, IdleActionsRunWhenTheProgramWaitsBeforeTimeMovesOn) {
  std::vector<std::uint64_t> idleAt;
  user.OnIdle([&] {
    idleAt.push_back(clock.NowMs());
    if (clock.NowMs() < 500) return false;
    PostMessage(window, WM_CLOSE, 0, 0);
    return true;
  });
  user.At(500).Type(u"x");
  Run();
  // Idle at 0 (nothing due yet: time moves to 500), then at 500 once "x" is handled.
  EXPECT_EQ(idleAt, (std::vector<std::uint64_t>{0, 500}));
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[1].msg, WM_CLOSE);
}

TEST_F(ScriptedUserTest, TheScreenReadsBackAsItWasAtEachTime) {
  user.OnIdle([&] {
    if (clock.NowMs() == 0) {
      // Repaint green after 200 ms of sleeping.
      clock.Sleep(200);
      g_fill = RGB(0, 255, 0);
      InvalidateRect(window, nullptr, FALSE);
      return true;
    }
    PostQuitMessage(0);
    return true;
  });
  Run();
  EXPECT_EQ(user.PixelAt(0, 25, 35), 0xFFFFFFu);
  EXPECT_EQ(user.PixelAt(199, 25, 35), 0xFFFFFFu);
  EXPECT_EQ(user.PixelAt(200, 25, 35), FramePixel(RGB(0, 255, 0)));
  EXPECT_EQ(user.CountColor(200, RECT{20, 30, 120, 110}, 0x00FF00u), 100 * 80);
  EXPECT_EQ(user.CountColor(200, RECT{0, 0, 20, 30}, 0x00FF00u), 0);

  const std::string dir = ScriptedUser::ArtifactsDir() + "/harness-dump-check";
  std::filesystem::remove_all(dir);
  EXPECT_EQ(user.DumpFrames(dir), static_cast<int>(backend.Frames().size()));
  EXPECT_TRUE(std::filesystem::exists(dir + "/frame-0000-0ms.png"));
  std::filesystem::remove_all(dir);
}

TEST_F(ScriptedUserTest, AnEmptyScriptFailsTheWaitWithWhatTheProgramWaitedIn) {
  try {
    Run();
    FAIL() << "the run should have failed";
  } catch (const platform::headless::ScriptExhausted& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("\"Target\""), std::string::npos) << what;
    EXPECT_NE(what.find("at virtual time 0 ms"), std::string::npos) << what;
    EXPECT_NE(what.find("1 frames"), std::string::npos) << what;
  }
}

}  // namespace
