// Input from the back end: hit-testing into the right child with client coordinates, capture,
// disabled windows, click activation, keys, text, the wheel and the close button; key state and
// TranslateMessage; and input made while the program sleeps arriving only afterwards.
#include "WindowTestSupport.h"

namespace norvale::test {
namespace {

class InputTest : public WindowManagerTest {
protected:
  // The mouse messages each window got, with their client coordinates.
  std::vector<std::tuple<HWND, UINT, int, int>> Mouse() const {
    std::vector<std::tuple<HWND, UINT, int, int>> out;
    for (const Call& c : Rec().calls) {
      if (c.msg >= WM_MOUSEMOVE && c.msg <= WM_LBUTTONUP) {
        out.emplace_back(c.hwnd, c.msg, GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
      }
    }
    return out;
  }
};

TEST_F(InputTest, AClickGoesToTheTopmostDeepestWindowInItsClientCoordinates) {
  HWND top = TopLevel({10, 20, 110, 120}, WS_POPUP | WS_VISIBLE | WS_BORDER);
  HWND under = Child(top, {0, 0, 50, 50});
  HWND over = Child(top, {20, 20, 60, 60});  // created later: above `under`
  HWND inner = Child(over, {5, 5, 15, 15});
  HWND hidden = Child(top, {70, 70, 90, 90}, 0, WS_CHILD);
  Pump();
  Rec().calls.clear();
  struct Case {
    int x, y;
    HWND target;
    int cx, cy;
  };
  // The top level's client starts at (11, 21) inside its border; `over` at (31, 41) on the
  // screen, `inner` at (36, 46); the hidden child does not take its clicks.
  const Case cases[] = {
      {12, 22, under, 1, 1}, {45, 45, over, 14, 4}, {36, 46, inner, 0, 0},
      {85, 95, top, 74, 74}, {10, 20, top, -1, -1},  // on the border itself
  };
  for (const Case& c : cases) Now().MouseDown(c.x, c.y);
  Pump();
  const auto seen = Mouse();
  ASSERT_EQ(seen.size(), std::size(cases));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(seen[i], std::make_tuple(c.target, WM_LBUTTONDOWN, c.cx, c.cy)) << i;
  }
  EXPECT_EQ(WindowFromPoint(POINT{85, 95}), top);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{74, 74}), hidden);  // hidden ones count here
  const auto downs = CallsOf(WM_LBUTTONDOWN);
  EXPECT_EQ(downs[0].wParam & MK_LBUTTON, MK_LBUTTON);
}

TEST_F(InputTest, CaptureTakesEveryMouseMessageUntilReleased) {
  HWND top = TopLevel({0, 0, 100, 100});
  HWND a = Child(top, {0, 0, 20, 20});
  HWND b = Child(top, {50, 50, 70, 70});
  Rec().perWindow[a] = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_LBUTTONDOWN) SetCapture(hwnd);
    if (msg == WM_LBUTTONUP) ReleaseCapture();
    return std::nullopt;
  };
  Pump();
  Rec().calls.clear();
  Now().MouseDown(5, 5);
  Pump();
  Now().MouseMove(60, 60);
  Now().MouseUp(60, 60);
  Pump();
  Now().MouseMove(61, 61);
  Pump();
  const std::vector<std::tuple<HWND, UINT, int, int>> expected{{a, WM_LBUTTONDOWN, 5, 5},
                                                               {a, WM_MOUSEMOVE, 60, 60},
                                                               {a, WM_LBUTTONUP, 60, 60},
                                                               {b, WM_MOUSEMOVE, 11, 11}};
  EXPECT_EQ(Mouse(), expected);
  ASSERT_EQ(CallsOf(WM_CAPTURECHANGED).size(), 1u);
  EXPECT_EQ(CallsOf(WM_CAPTURECHANGED)[0].hwnd, a);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, DisabledWindowsSwallowClicksAndAClickActivatesAnotherTopLevel) {
  HWND owner = TopLevel({0, 0, 100, 100});
  HWND control = Child(owner, {0, 0, 20, 20});
  HWND disabled = Child(owner, {30, 0, 50, 20}, 0, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  HWND other = TopLevel({150, 150, 200, 200});
  ASSERT_EQ(GetActiveWindow(), other);
  Pump();
  Rec().calls.clear();
  Now().MouseDown(35, 5);  // the disabled control
  Pump();
  EXPECT_TRUE(Mouse().empty());
  EXPECT_EQ(GetActiveWindow(), other);
  Now().MouseDown(5, 5);
  Pump();
  EXPECT_EQ(GetActiveWindow(), owner);
  ASSERT_EQ(Mouse().size(), 1u);
  EXPECT_EQ(std::get<0>(Mouse()[0]), control);
  // A modal box disables its owner: nothing inside it gets the stylus any more.
  EnableWindow(owner, FALSE);
  Rec().calls.clear();
  Now().MouseDown(5, 5);
  Now().MouseUp(5, 5);
  Pump();
  EXPECT_TRUE(Mouse().empty());
  (void)disabled;
}

TEST_F(InputTest, KeysTextAndWheelGoToTheFocusAndCloseToTheActiveWindow) {
  HWND top = TopLevel({0, 0, 100, 100});
  HWND edit = Child(top, {0, 0, 50, 20});
  SetFocus(edit);
  Pump();
  Rec().calls.clear();
  Now().KeyDown('A', true);
  Now().KeyUp('A', true);
  user.At(0).Type(u"h\U0001F600");  // a surrogate pair: two code units
  user.At(0).Wheel(7, 8, -2);
  Now().Close();
  Pump();
  std::vector<std::tuple<HWND, UINT, WPARAM>> seen;
  for (const Call& c : Rec().calls) {
    if (c.msg == WM_KEYDOWN || c.msg == WM_KEYUP || c.msg == WM_CHAR || c.msg == WM_MOUSEWHEEL ||
        c.msg == WM_CLOSE) {
      seen.emplace_back(c.hwnd, c.msg, c.msg == WM_MOUSEWHEEL ? HIWORD(c.wParam) : c.wParam);
    }
  }
  const std::vector<std::tuple<HWND, UINT, WPARAM>> expected{
      {edit, WM_KEYDOWN, 'A'},
      {edit, WM_KEYUP, 'A'},
      {edit, WM_CHAR, u'h'},
      {edit, WM_CHAR, 0xD83D},
      {edit, WM_CHAR, 0xDE00},
      {edit, WM_MOUSEWHEEL, static_cast<WORD>(-240)},
      {top, WM_MOUSEWHEEL, static_cast<WORD>(-240)},  // passed up by the default procedure
      {top, WM_CLOSE, 0}};
  EXPECT_EQ(seen, expected);
  const auto keys = CallsOf(WM_KEYDOWN);
  EXPECT_EQ(keys[0].lParam & 0xFFFF, 1);  // repeat count
  const auto wheels = CallsOf(WM_MOUSEWHEEL);
  EXPECT_EQ(GET_X_LPARAM(wheels[0].lParam), 7);  // screen coordinates
  EXPECT_FALSE(IsWindow(top));                   // the default WM_CLOSE destroys
}

TEST_F(InputTest, CloseRequestGoesToTheWindowThatOwnsTheActiveOne) {
  HWND main = TopLevel({0, 0, 200, 200});
  HWND other = TopLevel({150, 150, 240, 240});
  HWND box = TopLevel({20, 20, 120, 120}, WS_POPUP | WS_VISIBLE, 0, main);
  HWND inner = TopLevel({40, 40, 100, 100}, WS_POPUP | WS_VISIBLE, 0, box);
  EnableWindow(main, FALSE);  // as under a modal box
  SetActiveWindow(inner);
  Pump();
  Rec().calls.clear();
  Now().Close();
  Pump();
  std::vector<HWND> closed;
  for (const Call& c : Rec().calls) {
    if (c.msg == WM_CLOSE) closed.push_back(c.hwnd);
  }
  EXPECT_EQ(closed, (std::vector<HWND>{main}));  // the default WM_CLOSE destroys all three
  EXPECT_TRUE(IsWindow(other)) << "a window outside the chain is left alone";
}

TEST_F(InputTest, CtrlQIsTheCloseRequestWhateverHasTheFocus) {
  struct Case {
    unsigned vk;
    bool shift;
    bool ctrl;
    bool closes;
  };
  const Case cases[] = {
      {'Q', false, true, true},  {'Q', true, true, true},   {'Q', false, false, false},
      {'Q', true, false, false}, {'W', false, true, false}, {VK_ESCAPE, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vk << " shift " << c.shift << " ctrl " << c.ctrl);
    // The focus in a box over a disabled main window, as in a message box.
    HWND main = TopLevel({0, 0, 200, 200});
    HWND box = TopLevel({20, 20, 120, 120}, WS_POPUP | WS_VISIBLE, 0, main);
    HWND field = Child(box, {5, 5, 50, 20});
    EnableWindow(main, FALSE);
    SetActiveWindow(box);
    SetFocus(field);
    Pump();
    Rec().calls.clear();
    Now().KeyDown(c.vk, c.shift, c.ctrl);
    Pump();
    std::vector<HWND> closed;
    bool keyDown = false;
    for (const Call& call : Rec().calls) {
      if (call.msg == WM_CLOSE) closed.push_back(call.hwnd);
      if (call.msg == WM_KEYDOWN && call.wParam == c.vk) keyDown = true;
    }
    if (c.closes) {
      EXPECT_EQ(closed, (std::vector<HWND>{main})) << "the same close as the close button's";
      EXPECT_FALSE(keyDown) << "the focus never sees the key";
    } else {
      EXPECT_TRUE(closed.empty());
      EXPECT_TRUE(keyDown);
    }
    if (IsWindow(main)) DestroyWindow(main);
  }
}

TEST_F(InputTest, KeyStateFollowsTheKeysTakenOutOfTheQueue) {
  HWND top = TopLevel({0, 0, 100, 100});
  SetFocus(top);
  Pump();
  Now().KeyDown(VK_SHIFT, true);
  Now().KeyDown('B', true, false);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetKeyState('B'), 0);  // still queued
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_LT(GetKeyState('B'), 0);
  Now().KeyUp('B', false, false);
  Pump();
  EXPECT_EQ(GetKeyState('B'), 0);
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
}

TEST_F(InputTest, TranslateMessagePostsTheControlCharactersOfKeys) {
  HWND top = TopLevel({0, 0, 100, 100});
  SetFocus(top);
  Pump();
  struct Case {
    unsigned vk;
    bool ctrl;
    WPARAM ch;  // 0: no character
  };
  const Case cases[] = {
      {VK_BACK, false, 0x08},   {VK_TAB, false, 0x09}, {VK_RETURN, false, 0x0D},
      {VK_ESCAPE, false, 0x1B}, {'A', true, 0x01},     {'Z', true, 0x1A},
      {'A', false, 0},          {VK_LEFT, false, 0},   {VK_DELETE, true, 0},
  };
  for (const Case& c : cases) {
    Rec().calls.clear();
    Now().KeyDown(c.vk, false, c.ctrl);
    Now().KeyUp(c.vk, false, c.ctrl);
    Pump();
    const auto chars = CallsOf(WM_CHAR);
    if (c.ch == 0) {
      EXPECT_TRUE(chars.empty()) << c.vk;
    } else {
      ASSERT_EQ(chars.size(), 1u) << c.vk;
      EXPECT_EQ(chars[0].wParam, c.ch) << c.vk;
      // The character comes right after its key down, before the key up.
      EXPECT_EQ(MessagesOf(top, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
                (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    }
  }
}

TEST_F(InputTest, InputMadeDuringSleepArrivesOnlyAtTheNextPeek) {
  HWND top = TopLevel({0, 0, 100, 100});
  SetFocus(top);
  Pump();
  user.At(50).Type(u"x");
  Rec().calls.clear();
  Sleep(100);  // the key is pressed while the program sleeps
  EXPECT_EQ(backend.PendingEvents(), 1u);
  EXPECT_EQ(platform::window::QueueLength(), 0u);
  EXPECT_TRUE(CallsOf(WM_CHAR).empty());
  ASSERT_EQ(clock.Sleeps().size(), 1u);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_CHAR);
  EXPECT_EQ(msg.time, 100u);  // stamped when it reached the queue
}

}  // namespace
}  // namespace norvale::test
