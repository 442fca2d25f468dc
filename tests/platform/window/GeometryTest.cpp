// Geometry: the client area each frame leaves, coordinate mapping, restacking children, and the
// device's metrics, colours and permanent colour brushes.
#include "WindowTestSupport.h"
#include "gdi/GdiInternal.h"

namespace norvale::test {
namespace {

using GeometryTest = WindowManagerTest;

TEST_F(GeometryTest, TheFrameOfEachStyleLeavesItsClientArea) {
  // The parent's client area starts at the screen's origin, so a child at (10, 20) has the same
  // place in screen coordinates and one set of expectations serves children and top levels.
  HWND parent = TopLevel({0, 0, 240, 320});
  struct Case {
    const char* what;
    bool topLevel;
    DWORD style;
    DWORD exStyle;
    RECT client;   // GetClientRect of a 100 x 80 window
    POINT origin;  // where the client starts inside the window
  };
  // Each side loses 1 for a border, 2 for a client edge and 2 for a modal frame, so all three
  // leave 100 - 10 by 80 - 10. The scroll bar takes 13 more from the width: 100 - 4 - 13 = 83.
  // WS_CAPTION contains WS_BORDER, so a child with it loses only the border, while a top level
  // also gives up 20 rows of caption: 80 - 2 - 20 = 58, starting at 1 + 20 = 21.
  const Case cases[] = {
      {"plain", false, 0, 0, {0, 0, 100, 80}, {0, 0}},
      {"border", false, WS_BORDER, 0, {0, 0, 98, 78}, {1, 1}},
      {"client edge", false, 0, WS_EX_CLIENTEDGE, {0, 0, 96, 76}, {2, 2}},
      {"modal frame and edge",
       false,
       0,
       WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE,
       {0, 0, 92, 72},
       {4, 4}},
      {"all three",
       false,
       WS_BORDER,
       WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE,
       {0, 0, 90, 70},
       {5, 5}},
      {"scroll bar in an edge", false, WS_VSCROLL, WS_EX_CLIENTEDGE, {0, 0, 83, 76}, {2, 2}},
      {"caption on a child", false, WS_CAPTION, 0, {0, 0, 98, 78}, {1, 1}},
      {"caption on a top level", true, WS_CAPTION, 0, {0, 0, 98, 58}, {1, 21}},
  };
  for (const Case& c : cases) {
    HWND w = c.topLevel ? TopLevel({10, 20, 110, 100}, WS_POPUP | c.style, c.exStyle)
                        : Child(parent, {10, 20, 110, 100}, 0, WS_CHILD | c.style, c.exStyle);
    ASSERT_NE(w, nullptr) << c.what;
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client, c.client) << c.what;
    // The client's own (0, 0) taken to the screen gives its offset in the window: with a client
    // edge, (10 + 2, 20 + 2) = (12, 22).
    POINT pt{0, 0};
    ClientToScreen(w, &pt);
    EXPECT_EQ(pt, (POINT{10 + c.origin.x, 20 + c.origin.y})) << c.what;
    RECT window;
    GetWindowRect(w, &window);
    EXPECT_EQ(window, (RECT{10, 20, 110, 100})) << c.what;
    DestroyWindow(w);
  }
}

TEST_F(GeometryTest, AShellManagedTopLevelHasNoCaptionOfItsOwn) {
  HWND dialog = TopLevel({0, 26, 240, 294}, WS_POPUP | WS_VISIBLE | WS_CAPTION);
  Rec().calls.clear();
  // Both the caption and its border go. With them the client would be 238 x 246; without them it
  // is the whole window, 240 wide and 294 - 26 = 268 high.
  platform::window::SetShellManaged(dialog, true);
  EXPECT_TRUE(platform::window::IsShellManaged(dialog));
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client, (RECT{0, 0, 240, 268}));
  const auto sizes = CallsOf(WM_SIZE);
  // The window's rectangle stays as it was, yet its client grows, so the procedure must hear of it
  // once, with the width in the low word and the height in the high word.
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(240, 268));
}

TEST_F(GeometryTest, PointsMapBetweenWindowsAndTheScreen) {
  HWND top = TopLevel({5, 6, 105, 106}, WS_POPUP | WS_VISIBLE | WS_BORDER);
  HWND a = Child(top, {10, 10, 30, 30});
  HWND b = Child(top, {50, 20, 70, 40}, 0, WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE);
  POINT pts[2] = {{0, 0}, {3, 4}};
  // The top level's border puts its client at (6, 7). Adding a's place gives (16, 17); adding b's
  // place and its edge of 2 gives (58, 29). Mapping adds the difference, (-42, -12), to each
  // point, so (3, 4) becomes (-39, -8).
  MapWindowPoints(a, b, pts, 2);
  // a's client is at (16, 17) on the screen, b's at (58, 29).
  EXPECT_EQ(pts[0], (POINT{-42, -12}));
  EXPECT_EQ(pts[1], (POINT{-39, -8}));
  POINT s{58, 29};
  ScreenToClient(b, &s);
  EXPECT_EQ(s, (POINT{0, 0}));
  POINT onScreen[1] = {{1, 1}};
  // A null window stands for the screen, so a's client origin is simply added: (1, 1) + (16, 17).
  MapWindowPoints(a, nullptr, onScreen, 1);
  EXPECT_EQ(onScreen[0], (POINT{17, 18}));
}

TEST_F(GeometryTest, RaisingAChildPutsItAboveItsSiblings) {
  HWND top = TopLevel({0, 0, 100, 100});
  HWND first = Child(top, {0, 0, 50, 50}, 1);
  HWND second = Child(top, {0, 0, 50, 50}, 2);
  // The two children cover the same area, so the hit test reveals their stacking order. The one
  // created later starts on top.
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), second);
  // SWP_NOMOVE and SWP_NOSIZE make the four zeros count for nothing; only the order among the
  // siblings changes.
  SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), first);
  SetWindowPos(first, second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // just below `second`
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), second);
}

TEST_F(GeometryTest, MetricsAreTheDevicesOwn) {
  // The frame table above depends on several of these: a change to the caption's 20, the scroll
  // bar's 13, the edge's 2 or the border's 1 has to be carried over to its client sizes.
  const std::pair<int, int> metrics[] = {
      {SM_CXSCREEN, 240}, {SM_CYSCREEN, 320}, {SM_CXVSCROLL, 13}, {SM_CYHSCROLL, 13},
      {SM_CYCAPTION, 20}, {SM_CXBORDER, 1},   {SM_CYBORDER, 1},   {SM_CXEDGE, 2},
      {SM_CYEDGE, 2},     {SM_CXDLGFRAME, 3}, {SM_CYDLGFRAME, 3}, {SM_CXICON, 32},
      {SM_CYICON, 32},    {SM_CXSMICON, 16},  {SM_CYSMICON, 16},
  };
  for (const auto& [index, value] : metrics) EXPECT_EQ(GetSystemMetrics(index), value) << index;
}

TEST_F(GeometryTest, SystemColoursAndTheirPermanentBrushes) {
  const std::pair<int, COLORREF> colours[] = {
      {COLOR_3DFACE, RGB(192, 192, 192)},      {COLOR_3DSHADOW, RGB(128, 128, 128)},
      {COLOR_3DHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_3DLIGHT, RGB(223, 223, 223)},
      {COLOR_3DDKSHADOW, RGB(0, 0, 0)},        {COLOR_BTNTEXT, RGB(0, 0, 0)},
      {COLOR_WINDOW, RGB(255, 255, 255)},      {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_HIGHLIGHT, RGB(0, 0, 128)},       {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
      {COLOR_ACTIVECAPTION, RGB(0, 0, 153)},   {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
      {COLOR_GRAYTEXT, RGB(128, 128, 128)},    {COLOR_STATIC, RGB(255, 255, 255)},
  };
  // The count must end where it began: asking for the brushes may not add live objects, and the
  // device context of each pass is deleted within it.
  const int live = platform::gdi::LiveObjectCount();
  for (const auto& [index, colour] : colours) {
    EXPECT_EQ(GetSysColor(index), colour) << index;
    HBRUSH brush = GetSysColorBrush(index);
    ASSERT_NE(brush, nullptr) << index;
    EXPECT_EQ(GetSysColorBrush(index), brush) << index;
    // Deleting it leaves it alone: the brush still paints its colour.
    DeleteObject(brush);
    EXPECT_TRUE(platform::gdi::IsLiveObject(brush)) << index;
    // 0x123456 is none of the listed colours, so a pixel with the expected value can only have
    // come from the brush.
    platform::gdi::Surface s(2, 2, 0x123456);
    HDC hdc = platform::gdi::CreateSurfaceDC(&s, POINT{0, 0}, RECT{0, 0, 2, 2});
    RECT r{0, 0, 2, 2};
    FillRect(hdc, &r, brush);
    DeleteDC(hdc);
    // A COLORREF has red in the low byte and the surface has it in the third, so the channels are
    // put together again: RGB(0, 0, 153) is expected as 0x000099.
    EXPECT_EQ(s.at(1, 1), (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
                              (static_cast<std::uint32_t>(GetGValue(colour)) << 8) |
                              GetBValue(colour))
        << index;
  }
  EXPECT_EQ(platform::gdi::LiveObjectCount(), live);
}

}  // namespace
}  // namespace norvale::test
