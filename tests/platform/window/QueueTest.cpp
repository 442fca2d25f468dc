// The queue: FIFO posting, filters, WM_QUIT, dead windows' messages, SendMessage at once and
// nested pumping, GetMessage waiting on the back end, and time stamps.
#include "WindowTestSupport.h"
#include "window/StackRoom.h"

#include <algorithm>

namespace norvale::test {
namespace {

using QueueTest = WindowManagerTest;

TEST_F(QueueTest, PostedMessagesComeOutFirstInFirstOut) {
  HWND a = TopLevel({0, 0, 10, 10});
  HWND b = TopLevel({0, 0, 10, 10});
  Pump();
  PostMessage(a, WM_USER + 1, 1, 0);
  PostMessage(b, WM_USER + 2, 2, 0);
  PostMessage(nullptr, WM_USER + 3, 3, 0);  // a thread message
  PostMessage(a, WM_USER + 4, 4, 0);
  std::vector<std::pair<HWND, UINT>> seen;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) seen.emplace_back(msg.hwnd, msg.message);
  const std::vector<std::pair<HWND, UINT>> expected{
      {a, WM_USER + 1}, {b, WM_USER + 2}, {nullptr, WM_USER + 3}, {a, WM_USER + 4}};
  EXPECT_EQ(seen, expected);
}

TEST_F(QueueTest, PeekOnAnEmptyQueueReturnsAtOnceWithoutWaiting) {
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(clock.NowMs(), 0u);
  EXPECT_EQ(backend.WaitCount(), 0);
}

TEST_F(QueueTest, NoRemoveLeavesTheMessageAndFiltersSelect) {
  HWND a = TopLevel({0, 0, 10, 10});
  HWND child = Child(a, {0, 0, 5, 5});
  HWND b = TopLevel({0, 0, 10, 10});
  Pump();
  PostMessage(b, WM_USER + 1, 0, 0);
  PostMessage(child, WM_USER + 2, 0, 0);
  PostMessage(a, WM_USER + 3, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1);
  EXPECT_EQ(platform::window::QueueLength(), 3u);

  struct Case {
    HWND filter;
    UINT min, max;
    UINT expected;
  };
  // A window filter takes the window and its children; a range is inclusive.
  const Case cases[] = {
      {a, 0, 0, WM_USER + 2},
      {nullptr, WM_USER + 3, WM_USER + 3, WM_USER + 3},
      {b, WM_USER + 2, WM_USER + 9, 0},  // b's only message is below the range
  };
  for (const Case& c : cases) {
    const BOOL found = PeekMessage(&msg, c.filter, c.min, c.max, PM_NOREMOVE);
    EXPECT_EQ(found ? msg.message : 0u, c.expected);
  }
  ASSERT_TRUE(PeekMessage(&msg, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2);
  EXPECT_EQ(platform::window::QueueLength(), 2u);
}

TEST_F(QueueTest, QuitComesAfterEveryPostedMessageAndEndsGetMessage) {
  HWND a = TopLevel({0, 0, 10, 10});
  Pump();
  PostQuitMessage(7);
  PostMessage(a, WM_USER, 0, 0);
  MSG msg;
  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_USER);
  // Peeking without removing leaves the quit pending.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, MessagesForDestroyedWindowsAreDroppedAndStaleHandlesRefused) {
  HWND a = TopLevel({0, 0, 10, 10});
  Pump();
  PostMessage(a, WM_USER, 0, 0);
  DestroyWindow(a);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(platform::window::QueueLength(), 0u);
  EXPECT_FALSE(PostMessage(a, WM_USER, 0, 0));
  const std::size_t before = Rec().calls.size();
  EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 0);
  EXPECT_EQ(Rec().calls.size(), before);
}

TEST_F(QueueTest, SendMessageRunsAtOnceAndAHandlerMayPumpInside) {
  HWND a = TopLevel({0, 0, 10, 10});
  Pump();
  std::vector<UINT> order;
  Rec().perWindow[a] = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg < WM_USER) return std::nullopt;
    order.push_back(msg);
    if (msg == WM_USER) {
      // Like a long action draining the queue midway: posted messages run nested.
      PostMessage(hwnd, WM_USER + 1, 0, 0);
      PostMessage(hwnd, WM_USER + 2, 0, 0);
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
      order.push_back(WM_USER + 99);
      return 42;
    }
    return 0;
  };
  EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 42);
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER + 1, WM_USER + 2, WM_USER + 99}));
}

// A handler that pumps runs the next waiting message inside itself, as deep as the messages
// waiting ask for, beyond what the thread's own stack holds (the rest runs on fresh segments):
// every message is handled once, in order, each inside the one before it, and what a handler
// does after its pump comes after everything its pump took, at any depth.
TEST_F(QueueTest, PumpsInsideHandlersNestAsDeepAsMessagesWait) {
  for (const int messages : {10, 1000, 1001, 5000, 30000}) {
    SCOPED_TRACE(messages);
    HWND a = TopLevel({0, 0, 10, 10});
    Pump();
    std::vector<int> order;  // i on entering message i, -1 - i once its pump is done
    int depth = 0;
    int deepest = 0;
    int segmentsAtTheBottom = 0;
    bool refusedWithMessagesWaiting = false;
    Rec().perWindow[a] = [&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (msg != WM_USER) return std::nullopt;
      const int i = static_cast<int>(wParam);
      order.push_back(i);
      deepest = std::max(deepest, ++depth);
      if (depth == messages) segmentsAtTheBottom = platform::window::StackSegmentsInUse();
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
      if (platform::window::QueueLength() > 0) refusedWithMessagesWaiting = true;
      order.push_back(-1 - i);
      --depth;
      return 0;
    };
    for (int i = 0; i < messages; ++i) PostMessage(a, WM_USER, static_cast<WPARAM>(i), 0);
    Pump();
    ASSERT_EQ(order.size(), 2 * static_cast<std::size_t>(messages));
    for (int i = 0; i < messages; ++i) {
      ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
      ASSERT_EQ(order[static_cast<std::size_t>(2 * messages - 1 - i)], -1 - i);
    }
    EXPECT_EQ(deepest, messages);
    EXPECT_FALSE(refusedWithMessagesWaiting);
    EXPECT_EQ(platform::window::QueueLength(), 0u);
    // Thirty thousand levels are more than an 8 MB stack holds: the deepest ran on segments,
    // and none is left in use.
    if (messages == 30000) {
      EXPECT_GT(segmentsAtTheBottom, 0);
    }
    EXPECT_EQ(platform::window::StackSegmentsInUse(), 0);
    Rec().perWindow.erase(a);
    DestroyWindow(a);
  }
}

TEST_F(QueueTest, GetMessageWaitsByAdvancingToTheNextScriptedEvent) {
  HWND a = TopLevel({0, 0, 50, 50});
  SetFocus(a);
  Pump();
  user.At(250).KeyDown('Q');
  MSG msg;
  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_KEYDOWN);
  EXPECT_EQ(msg.hwnd, a);
  EXPECT_EQ(clock.NowMs(), 250u);
  EXPECT_EQ(msg.time, 250u);
}

TEST_F(QueueTest, GetMessageWithNothingLeftInTheScriptFailsTheRun) {
  TopLevel({0, 0, 50, 50});
  Pump();
  MSG msg;
  EXPECT_THROW(GetMessage(&msg, nullptr, 0, 0), platform::headless::ScriptExhausted);
}

TEST_F(QueueTest, TheTimeOfAMessageIsTheTickWhenItWasPosted) {
  HWND a = TopLevel({0, 0, 10, 10});
  Pump();
  clock.Sleep(30);
  PostMessage(a, WM_USER, 0, 0);
  clock.Sleep(40);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.time, 30u);
  EXPECT_EQ(GetMessageTime(), 30);
}

}  // namespace
}  // namespace norvale::test
