// Composition of the screen: windows' pixels at their places, stacking (topmost band, owned
// above owner), presenting only what changed, presenting at once, and the non-client frame.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "WindowTestSupport.h"

namespace norvale::test {
namespace {

using CompositionTest = WindowManagerTest;

// Reads the window system's composed screen, not a frame handed to the back end. Tests pump first,
// so that pending painting is included.
std::uint32_t ScreenAt(int x, int y) {
  return platform::window::Screen().at(x, y);
}

// Compares by position, so the same rectangles in another order do not match.
bool SameRects(const std::vector<platform::ScreenRect>& a,
               const std::vector<platform::ScreenRect>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right ||
        a[i].bottom != b[i].bottom) {
      return false;
    }
  }
  return true;
}

TEST_F(CompositionTest, AChildPaintingRedShowsAtItsPlaceOnTheScreen) {
  HWND top = TopLevel({20, 30, 120, 130});
  HWND child = Child(top, {10, 5, 30, 15});
  // Set before the first Pump, because that is when the child gets its first WM_PAINT.
  Rec().perWindow[child] = PaintWith(RGB(255, 0, 0));
  Pump();
  const platform::headless::Frame* frame = backend.LastFrame();
  ASSERT_NE(frame, nullptr);
  // The child's {10,5,30,15} inside a parent at (20,30) lands on {30,35,50,45}. So (49,44) is its
  // last red pixel, and x 50 and x 29 already show the white parent.
  EXPECT_EQ(frame->at(30, 35), 0xFF0000u);
  EXPECT_EQ(frame->at(49, 44), 0xFF0000u);
  EXPECT_EQ(frame->at(50, 44), 0xFFFFFFu);
  EXPECT_EQ(frame->at(29, 35), 0xFFFFFFu);
  EXPECT_EQ(ScreenAt(30, 35), 0xFF0000u);
  // The first frame covers the whole screen.
  EXPECT_TRUE(SameRects(backend.Frames().front().changed, {{0, 0, 240, 320}}));
}

TEST_F(CompositionTest, OnlyWhatChangedIsPresentedAndNothingWhenNothingDid) {
  HWND top = TopLevel({0, 0, 100, 100});
  HWND child = Child(top, {10, 10, 20, 30});
  COLORREF color = RGB(0, 0, 255);
  // Captures color by reference, so assigning a new colour below changes what the next WM_PAINT
  // draws without replacing the handler.
  Rec().perWindow[child] = [&](HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    return PaintWith(color)(hwnd, msg, w, l);
  };
  Pump();
  const std::size_t presented = backend.Presented();
  color = RGB(0, 255, 0);
  InvalidateRect(child, nullptr, FALSE);
  Pump();
  ASSERT_EQ(backend.Presented(), presented + 1);
  // The parent sits at the origin, so the child's own rectangle is also its place on the screen.
  EXPECT_TRUE(SameRects(backend.LastFrame()->changed, {{10, 10, 20, 30}}));
  // Painting the same pixels again changes nothing on the screen: no frame.
  InvalidateRect(child, nullptr, FALSE);
  Pump();
  EXPECT_EQ(backend.Presented(), presented + 1);
  // Only the pixels that differ are reported, not the whole area drawn.
  Rec().perWindow[child] = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    // Client point (3,4) of a child at (10,10) is screen pixel (13,14), which as a rectangle with
    // exclusive edges is {13,14,14,15}.
    SetPixel(hdc, 3, 4, RGB(0, 0, 0));
    EndPaint(hwnd, &ps);
    return 0;
  };
  InvalidateRect(child, nullptr, FALSE);
  Pump();
  EXPECT_TRUE(SameRects(backend.LastFrame()->changed, {{13, 14, 14, 15}}));
}

TEST_F(CompositionTest, StackingPutsTheTopmostBandAboveAndOwnedWindowsAboveTheirOwner) {
  HWND bar = TopLevel({0, 0, 240, 26}, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST | WS_EX_NOACTIVATE);
  Rec().perWindow[bar] = PaintWith(RGB(0, 0, 153));
  HWND owner = TopLevel({0, 0, 100, 100});
  Rec().perWindow[owner] = PaintWith(RGB(255, 0, 0));
  HWND owned = TopLevel({50, 50, 150, 150}, WS_POPUP | WS_VISIBLE, 0, owner);
  Rec().perWindow[owned] = PaintWith(RGB(0, 255, 0));
  HWND other = TopLevel({80, 80, 200, 200});
  Rec().perWindow[other] = PaintWith(RGB(0, 0, 255));
  Pump();
  EXPECT_EQ(ScreenAt(10, 10), 0x000099u);  // the bar, though made first
  EXPECT_EQ(ScreenAt(60, 60), 0x00FF00u);  // owned over owner
  EXPECT_EQ(ScreenAt(90, 90), 0x0000FFu);  // the newest over both
  // Only the owner is named here, yet (90,90) lies in all three ordinary windows. It can turn
  // green only if the owned window rises past the blue one as well.
  SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump();
  EXPECT_EQ(ScreenAt(90, 90), 0x00FF00u);  // the owned window came up with its owner
  EXPECT_EQ(ScreenAt(60, 60), 0x00FF00u);
  EXPECT_EQ(ScreenAt(10, 10), 0x000099u);
  // Moving and hiding show what is beneath.
  SetWindowPos(owned, nullptr, 150, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  // The owned window now starts at (150,150) and the blue one at (80,80), so only the owner is
  // left at this point.
  EXPECT_EQ(ScreenAt(60, 60), 0xFF0000u);
  EXPECT_EQ(ScreenAt(160, 160), 0x00FF00u);
  ShowWindow(owned, SW_HIDE);
  Pump();
  EXPECT_EQ(ScreenAt(160, 160), 0x0000FFu);
  DestroyWindow(other);
  Pump();
  // The owner ends at 100 and the owned window is hidden, so the bare white background shows here.
  EXPECT_EQ(ScreenAt(160, 160), 0xFFFFFFu);
}

TEST_F(CompositionTest, PresentNowShowsADrawingAtOnceInsideAHandler) {
  HWND top = TopLevel({0, 0, 50, 50});
  Pump();
  const std::size_t presented = backend.Presented();
  // SendMessage runs this handler directly and no Pump follows, so the two new frames can come
  // only from PresentNow.
  Rec().perWindow[top] = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_USER) return std::nullopt;
    for (COLORREF c : {RGB(255, 0, 0), RGB(0, 0, 0)}) {
      HDC hdc = GetDC(hwnd);
      HBRUSH brush = CreateSolidBrush(c);
      RECT r{0, 0, 10, 10};
      FillRect(hdc, &r, brush);
      DeleteObject(brush);
      ReleaseDC(hwnd, hdc);
      platform::window::PresentNow();
      // Moves the virtual clock on, so the red frame is stamped 0 and the black one 100.
      Sleep(100);
    }
    return 0;
  };
  SendMessage(top, WM_USER, 0, 0);
  ASSERT_EQ(backend.Presented(), presented + 2);
  // Looks up the frame showing at a given time: at 50 ms that is still the red one from 0, at 150
  // ms the black one from 100.
  EXPECT_EQ(backend.FrameAt(50)->at(5, 5), 0xFF0000u);
  EXPECT_EQ(backend.FrameAt(150)->at(5, 5), 0x000000u);
  EXPECT_EQ(backend.FrameAt(100)->timeMs, 100u);
  platform::window::PresentNow();  // nothing changed since
  EXPECT_EQ(backend.Presented(), presented + 2);
}

TEST_F(CompositionTest, NothingIsPresentedWhileAHoldLivesAndEverythingAfterIt) {
  HWND top = TopLevel({0, 0, 50, 50});
  Pump();
  const std::size_t presented = backend.Presented();
  // Draws straight through GetDC without invalidating, so no WM_PAINT is needed for the change to
  // be due for presenting.
  auto fill = [&](COLORREF c, RECT r) {
    HDC hdc = GetDC(top);
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(top, hdc);
  };
  {
    // Holds until the end of this block. Neither an explicit PresentNow nor a Pump may bring out a
    // frame before then.
    const platform::window::PresentHold hold;
    fill(RGB(255, 0, 0), RECT{0, 0, 10, 10});
    platform::window::PresentNow();
    Pump();
    {
      // When the inner hold ends the outer one must still count, which the fill and Pump after it
      // check.
      const platform::window::PresentHold inner;  // holds nest
    }
    fill(RGB(0, 0, 255), RECT{20, 20, 30, 30});
    Pump();
    EXPECT_EQ(backend.Presented(), presented);
  }
  Pump();
  // Both fills arrive in a single frame, so what was drawn under the hold is gathered rather than
  // queued frame by frame.
  ASSERT_EQ(backend.Presented(), presented + 1);
  EXPECT_EQ(backend.LastFrame()->at(5, 5), 0xFF0000u);
  EXPECT_EQ(backend.LastFrame()->at(25, 25), 0x0000FFu);
}

TEST_F(CompositionTest, TheFrameHashLogHasALineForEveryFramePresented) {
  HWND top = TopLevel({0, 0, 50, 50});
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The log goes into the pipe's write end and is read only after both frames are out, so it has
  // to fit in the pipe's buffer. Two short lines do.
  platform::window::LogFrameHashes(fds[1]);
  Pump();
  HDC hdc = GetDC(top);
  HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
  RECT r{0, 0, 10, 10};
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
  ReleaseDC(top, hdc);
  Pump();
  // Logging is switched off before the descriptor is closed, or a later frame would be written to
  // a closed one.
  platform::window::LogFrameHashes(-1);
  ::close(fds[1]);
  std::string log;
  char buffer[256];
  // read returns 0 only once the write end is closed, so without the close above this loop would
  // wait forever.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) log.append(buffer, n);
  ::close(fds[0]);
  // The same hash, computed here from each frame the back end was given.
  std::string expected;
  int number = 0;
  for (const auto& frame : backend.Frames()) {
    // Starts afresh for each frame and takes in one pixel at a time, row by row, with the top byte
    // masked off. Another pixel order would give another hash.
    std::uint64_t hash = 14695981039346656037ULL;
    for (int y = 0; y < platform::kScreenHeight; ++y)
      for (int x = 0; x < platform::kScreenWidth; ++x)
        hash = (hash ^ (frame.at(x, y) & 0x00FFFFFFu)) * 1099511628211ULL;
    char line[64];
    std::snprintf(line, sizeof line, "frame %d %016llx\n", ++number,
                  static_cast<unsigned long long>(hash));
    expected += line;
  }
  // One frame from the first Pump and one from the green fill. The count also keeps two empty logs
  // from passing as equal.
  EXPECT_EQ(number, 2);
  EXPECT_EQ(log, expected);
}

TEST_F(CompositionTest, TheFrameIsDrawnBeforeTheClientIsPainted) {
  // Static so that the painter can reach them without capturing anything. They outlive the test
  // body, hence the reset before use.
  static RECT painterBar;
  static HWND painterWindow;
  painterBar = RECT{};
  painterWindow = nullptr;
  platform::window::SetCaptionPainter([](HWND hwnd, HDC, const RECT& bar) {
    painterWindow = hwnd;
    painterBar = bar;
  });
  HWND captioned =
      TopLevel({0, 0, 100, 80}, WS_POPUP | WS_VISIBLE | WS_CAPTION, WS_EX_DLGMODALFRAME);
  Rec().perWindow[captioned] = PaintWith(RGB(255, 255, 0));
  HWND parent = TopLevel({120, 0, 220, 80});
  HWND bordered = Child(parent, {0, 0, 20, 20}, 0, WS_CHILD | WS_VISIBLE | WS_BORDER);
  HWND edged = Child(parent, {30, 0, 50, 20}, 0, WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE);
  Pump();
  // The painter is set for the whole window system, so it is taken out again once the frame has
  // been drawn.
  platform::window::SetCaptionPainter(nullptr);
  // Outside in: black border, raised modal frame (2), the caption bar.
  EXPECT_EQ(ScreenAt(0, 0), 0x000000u);
  EXPECT_EQ(ScreenAt(1, 1), 0xDFDFDFu);  // the raised edge's light outer side
  // The painter above only records its arguments, so this blue is filled in by the frame drawing
  // itself.
  EXPECT_EQ(ScreenAt(50, 10), 0x000099u);
  EXPECT_EQ(painterWindow, captioned);
  // One pixel of border and two of raised edge inset the bar by 3, so 100 wide becomes 3 to 97.
  // The bar is 20 high, which makes row 23 the first of the client.
  EXPECT_EQ(painterBar, (RECT{3, 3, 97, 23}));
  EXPECT_EQ(ScreenAt(50, 23), 0xFFFF00u);  // the client below the bar
  // A bordered child's 1-px black frame; a client edge's sunken shadow above its client.
  EXPECT_EQ(ScreenAt(120, 10), 0x000000u);
  EXPECT_EQ(ScreenAt(121, 10), 0xFFFFFFu);
  // The edged child spans x 150 to 170 on the screen, so x 160 is clear of its side edges. Rows 0
  // and 1 are the edge and row 2 is client.
  EXPECT_EQ(ScreenAt(160, 0), 0x808080u);
  EXPECT_EQ(ScreenAt(160, 1), 0x000000u);
  EXPECT_EQ(ScreenAt(160, 2), 0xFFFFFFu);
  // The shell takes the caption over: no frame of ours is left, the client fills the window.
  platform::window::SetShellManaged(captioned, true);
  Pump();
  // These two points were border and caption bar before. Both now show the client's yellow, so the
  // client area starts at the window's own corner.
  EXPECT_EQ(ScreenAt(0, 0), 0xFFFF00u);
  EXPECT_EQ(ScreenAt(50, 10), 0xFFFF00u);
  (void)bordered;
  (void)edged;
}

}  // namespace
}  // namespace norvale::test
