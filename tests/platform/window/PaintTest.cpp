// Painting: WM_PAINT made only when the queue is empty and never queued, invalid areas merged,
// validation ending the paints, paint order, the background erase, and the clip of paint DCs.
#include "WindowTestSupport.h"

namespace norvale::test {
namespace {

using PaintTest = WindowManagerTest;

// Screen pixels read back as 0xRRGGBB, while RGB() takes red, green, blue in that order: a fill
// with RGB(255, 0, 0) is expected here as 0xFF0000.
std::uint32_t ScreenAt(int x, int y) {
  return platform::window::Screen().at(x, y);
}

TEST_F(PaintTest, PaintComesOnlyWhenTheQueueIsEmptyAndIsNeverQueued) {
  HWND w = TopLevel({0, 0, 20, 20});
  // Drains what creating the window left behind, its first paint included, so that only what the
  // test itself causes is seen below.
  Pump();
  InvalidateRect(w, nullptr, TRUE);
  PostMessage(w, WM_USER, 0, 0);
  // Counts the posted WM_USER alone: the invalid area is state of the window, not an entry in the
  // queue.
  EXPECT_EQ(platform::window::QueueLength(), 1u);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  // The posted message is gone by now, so this peek finds the queue empty and makes the WM_PAINT
  // from the invalid area.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  EXPECT_EQ(msg.hwnd, w);
  EXPECT_EQ(platform::window::QueueLength(), 0u);
  // Taking it out does not validate: it comes again until the window is painted.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  DispatchMessage(&msg);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(PaintTest, InvalidAreasMergeIntoOnePaintOfTheirUnion) {
  HWND w = TopLevel({0, 0, 50, 50});
  Pump();
  std::vector<RECT> painted;
  Rec().perWindow[w] = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT clip;
    GetClipBox(hdc, &clip);
    EXPECT_EQ(clip, ps.rcPaint);  // the DC draws only where it is invalid
    painted.push_back(ps.rcPaint);
    EndPaint(hwnd, &ps);
    return 0;
  };
  const RECT a{2, 3, 10, 12};
  const RECT b{20, 25, 30, 40};
  const RECT outside{45, 45, 90, 90};  // cut to the client area
  // Three separate calls before any pumping, so nothing is painted between them and the areas have
  // to accumulate.
  InvalidateRect(w, &a, FALSE);
  InvalidateRect(w, &b, FALSE);
  InvalidateRect(w, &outside, FALSE);
  Pump();
  ASSERT_EQ(painted.size(), 1u);
  // The union of a and b is {2, 3, 30, 40}; the third area is cut to {45, 45, 50, 50}, which
  // stretches the right and bottom edges to 50.
  EXPECT_EQ(painted[0], (RECT{2, 3, 50, 50}));
}

TEST_F(PaintTest, ValidatingStopsThePaintsAndAPaintLeftUndoneIsValidatedOnce) {
  HWND w = TopLevel({0, 0, 20, 20});
  Pump();
  MSG msg;
  InvalidateRect(w, nullptr, FALSE);
  ValidateRect(w, nullptr);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));

  // A band cut off the invalid area shrinks it; a hole in the middle cannot.
  const RECT all{0, 0, 20, 20};
  const RECT topBand{0, 0, 20, 5};
  InvalidateRect(w, &all, FALSE);
  // The band spans the full width, so what remains is still one rectangle: the top edge moves from
  // 0 to 5.
  ValidateRect(w, &topBand);
  RECT left;
  ASSERT_TRUE(GetUpdateRect(w, &left, FALSE));
  EXPECT_EQ(left, (RECT{0, 5, 20, 20}));
  ValidateRect(w, &all);
  EXPECT_FALSE(GetUpdateRect(w, &left, FALSE));

  // A procedure that ignores WM_PAINT gets it once.
  Rec().perWindow[w] = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Answers without BeginPaint or ValidateRect, so the handler itself leaves the area invalid.
    if (m == WM_PAINT) return 0;
    return std::nullopt;
  };
  InvalidateRect(w, nullptr, FALSE);
  Rec().calls.clear();
  Pump();
  // Since fetching WM_PAINT does not validate, Pump would go on getting it without end if the area
  // were not dropped after the unanswered paint.
  EXPECT_EQ(MessagesOf(w, {WM_PAINT}).size(), 1u);
}

// There is no Pump between creating the windows and recording, so their first paints are still due
// and all fall into the one Pump whose order is checked.
TEST_F(PaintTest, TopLevelsPaintFromTheTopAndParentsBeforeChildren) {
  HWND lower = TopLevel({0, 0, 50, 50});
  HWND lowerChild = Child(lower, {0, 0, 10, 10});
  HWND upper = TopLevel({10, 10, 60, 60});
  HWND upperChild = Child(upper, {0, 0, 10, 10});
  // The style lacks WS_VISIBLE, so even the explicit invalidation below must bring no paint while
  // the window is hidden.
  HWND hiddenChild = Child(upper, {20, 20, 30, 30}, 0, WS_CHILD);
  InvalidateRect(hiddenChild, nullptr, TRUE);
  Rec().calls.clear();
  Pump();
  std::vector<HWND> order;
  for (const Call& c : CallsOf(WM_PAINT)) order.push_back(c.hwnd);
  // upper was created last and so lies on top; its whole tree is painted before lower, which shows
  // that the order goes by tree and not by depth.
  EXPECT_EQ(order, (std::vector<HWND>{upper, upperChild, lower, lowerChild}));
  // A hidden window is painted once it is shown.
  Rec().calls.clear();
  ShowWindow(hiddenChild, SW_SHOW);
  Pump();
  EXPECT_EQ(MessagesOf(hiddenChild, {WM_PAINT}).size(), 1u);
}

TEST_F(PaintTest, TheClassBrushErasesTheBackgroundWhenAskedTo) {
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  WNDCLASS wc{};
  wc.lpfnWndProc = &RecorderProc;
  wc.lpszClassName = u"Brushed";
  wc.hbrBackground = blue;
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND brushed = CreateWindowEx(0, u"Brushed", u"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr,
                                nullptr, nullptr, nullptr);
  // A system colour given as COLOR_* + 1 works as well.
  wc.lpszClassName = u"SysColored";
  // The + 1 keeps colour index 0 distinct from a null brush, which means no background at all.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_HIGHLIGHT + 1));
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND sys = CreateWindowEx(0, u"SysColored", u"", WS_POPUP | WS_VISIBLE, 30, 0, 20, 20, nullptr,
                            nullptr, nullptr, nullptr);
  // The recorder class is registered without a brush, so this window is the one whose background
  // stays unerased.
  HWND bare = TopLevel({60, 0, 80, 20});
  // Both flags start opposite to what is expected, so a handler that never ran would fail the
  // checks.
  BOOL bareErase = FALSE;
  BOOL brushedErase = TRUE;
  // Only WM_PAINT is answered here; WM_ERASEBKGND must pass through, or the class brushes would
  // not get to fill.
  Rec().all = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    (hwnd == bare ? bareErase : brushedErase) = ps.fErase;
    EndPaint(hwnd, &ps);
    return 0;
  };
  Pump();
  EXPECT_EQ(ScreenAt(5, 5), 0x0000FFu);
  EXPECT_EQ(ScreenAt(35, 5), 0x000080u);
  EXPECT_FALSE(brushedErase);
  EXPECT_TRUE(bareErase);  // nobody erased: the procedure is told to
  // Without the erase flag no WM_ERASEBKGND comes.
  Rec().calls.clear();
  InvalidateRect(brushed, nullptr, FALSE);
  Pump();
  EXPECT_TRUE(MessagesOf(brushed, {WM_ERASEBKGND}).empty());
  EXPECT_EQ(MessagesOf(brushed, {WM_PAINT}).size(), 1u);
  // The window goes before the brush its class erases with, so it never outlives that brush.
  DestroyWindow(brushed);
  DestroyWindow(sys);
  DeleteObject(blue);
}

TEST_F(PaintTest, AParentDoesNotPaintOverItsChildrenNorAChildOutsideItsParent) {
  HWND parent = TopLevel({0, 0, 40, 40});
  HWND child = Child(parent, {10, 10, 20, 20});
  HWND sticksOut = Child(parent, {30, 30, 60, 60});
  Rec().perWindow[child] = PaintWith(RGB(0, 255, 0));
  Rec().perWindow[sticksOut] = PaintWith(RGB(0, 0, 255));
  Pump();
  // The parent gets its red only after the children have painted, so its fill runs with their
  // pixels already on the screen and would show if it were not clipped around them.
  Rec().perWindow[parent] = PaintWith(RGB(255, 0, 0));
  InvalidateRect(parent, nullptr, TRUE);
  Pump();
  EXPECT_EQ(ScreenAt(5, 5), 0xFF0000u);
  EXPECT_EQ(ScreenAt(15, 15), 0x00FF00u);
  EXPECT_EQ(ScreenAt(35, 35), 0x0000FFu);
  EXPECT_EQ(ScreenAt(45, 45), 0xFFFFFFu);  // beyond the parent: bare screen
  // GetDC is clipped the same way.
  HDC hdc = GetDC(sticksOut);
  RECT box;
  GetClipBox(hdc, &box);
  // In the child's own coordinates: it starts at 30 and the parent ends at 40, so 10 of its 30
  // pixels remain each way.
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  ReleaseDC(sticksOut, hdc);
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndHidingExposesTheParent) {
  HWND parent = TopLevel({0, 0, 40, 40});
  HWND child = Child(parent, {10, 10, 20, 20});
  Rec().perWindow[parent] = PaintWith(RGB(255, 0, 0));
  Rec().perWindow[child] = PaintWith(RGB(0, 255, 0));
  Pump();
  Rec().calls.clear();
  InvalidateRect(child, nullptr, TRUE);
  // Called on the parent although only the child is invalid: the update reaches down to children,
  // yet sends the parent no paint of its own.
  UpdateWindow(parent);
  EXPECT_EQ(MessagesOf(child, {WM_PAINT}).size(), 1u);  // before any message is fetched
  EXPECT_TRUE(MessagesOf(parent, {WM_PAINT}).empty());

  ShowWindow(child, SW_HIDE);
  RECT invalid;
  ASSERT_TRUE(GetUpdateRect(parent, &invalid, FALSE));
  // Just the place the child covered, in the parent's client coordinates, not the whole parent.
  EXPECT_EQ(invalid, (RECT{10, 10, 20, 20}));
  Pump();
  EXPECT_EQ(ScreenAt(15, 15), 0xFF0000u);
}

TEST_F(PaintTest, MovingAChildRepaintsBothItsOldAndItsNewPlace) {
  HWND parent = TopLevel({0, 0, 60, 60});
  HWND child = Child(parent, {0, 0, 10, 10});
  Rec().perWindow[parent] = PaintWith(RGB(255, 0, 0));
  Rec().perWindow[child] = PaintWith(RGB(0, 255, 0));
  Pump();
  Rec().calls.clear();
  MoveWindow(child, 30, 30, 20, 20, TRUE);
  const auto sizes = CallsOf(WM_SIZE);
  // CallsOf looks at all windows, so this also shows that the parent gets no WM_SIZE.
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(20, 20));
  Pump();
  EXPECT_EQ(ScreenAt(5, 5), 0xFF0000u);
  EXPECT_EQ(ScreenAt(35, 35), 0x00FF00u);
  // The last pixel of the new place, 30 + 20 - 1 = 49; at the old size of 10 the child would end
  // at 40 and leave it red.
  EXPECT_EQ(ScreenAt(49, 49), 0x00FF00u);
}

}  // namespace
}  // namespace norvale::test
