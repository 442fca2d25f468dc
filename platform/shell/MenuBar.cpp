// The menu bar: 26 pixels at the bottom of the screen, owned by its dialog and gone with it. Its
// buttons come from a menu bar record; the input-panel button at its right end (a keyboard with a
// small up-arrow) raises and lowers the input panel.
#include "gdi/Gdi.h"
#include "shell/Shell.h"
#include "shell/ShellState.h"
#include "window/Window.h"

namespace platform::shell {

namespace {

constexpr const char16_t* kClassName = u"NorvaleMenuBar";
constexpr int kSipButtonWidth = 36;

// The one part of a bar that reacts to the stylus.
constexpr int kSipPart = 0;

MenuBarData& Data(HWND bar) {
  return State().menuBarData[bar];
}

int PartAt(HWND bar, LPARAM lParam) {
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ::ClientToScreen(bar, &pt);
  return Contains(InputPanelButtonRect(bar), pt) ? kSipPart : PressTracker::kNone;
}

void DrawKeyboardGlyph(HDC dc, int x, int y, bool up) {
  // A small keyboard: a frame with three rows of keys, and an arrow showing where it goes.
  HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  RECT frame{x, y, x + 20, y + 13};
  ::FrameRect(dc, &frame, black);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < (row == 2 ? 1 : 4); ++col) {
      RECT key = row == 2
                     ? RECT{x + 5, y + 9, x + 15, y + 11}
                     : RECT{x + 2 + col * 4, y + 2 + row * 3, x + 5 + col * 4, y + 4 + row * 3};
      ::FillRect(dc, &key, black);
    }
  }
  // The arrow beside it: up while the panel is down, down while it is up.
  const int ax = x + 25;
  const int ay = y + 6;
  POINT arrow[3];
  if (up) {
    arrow[0] = {ax - 3, ay + 2};
    arrow[1] = {ax + 3, ay + 2};
    arrow[2] = {ax, ay - 2};
  } else {
    arrow[0] = {ax - 3, ay - 2};
    arrow[1] = {ax + 3, ay - 2};
    arrow[2] = {ax, ay + 2};
  }
  HGDIOBJ oldBrush = ::SelectObject(dc, black);
  HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
  ::Polygon(dc, arrow, 3);
  ::SelectObject(dc, oldPen);
  ::SelectObject(dc, oldBrush);
}

void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd, &ps);
  for (int y = 0; y < kMenuBarHeight; ++y) {
    const BYTE k = static_cast<BYTE>(y * 40 / kMenuBarHeight);
    HBRUSH band = ::CreateSolidBrush(RGB(static_cast<BYTE>(222 - k), static_cast<BYTE>(230 - k),
                                         static_cast<BYTE>(246 - k / 2)));
    RECT row{0, y, kScreenWidth, y + 1};
    ::FillRect(dc, &row, band);
    ::DeleteObject(band);
  }
  RECT line{0, 0, kScreenWidth, 1};
  HBRUSH edge = ::CreateSolidBrush(RGB(100, 120, 170));
  ::FillRect(dc, &line, edge);
  ::DeleteObject(edge);

  RECT button{kScreenWidth - kSipButtonWidth, 1, kScreenWidth, kMenuBarHeight};
  // The button stays sunken for as long as the stylus is held, on it or not.
  if (Data(hwnd).sipPress.IsPressed()) ::DrawEdge(dc, &button, EDGE_SUNKEN, BF_RECT);
  DrawKeyboardGlyph(dc, button.left + 3, 7, !SHSipIsUp());
  ::EndPaint(hwnd, &ps);
}

BOOL OnDeleteButton(HWND hwnd, WPARAM index) {
  MenuBarData& data = Data(hwnd);
  if (static_cast<int>(index) < 0 || static_cast<int>(index) >= data.buttons) return FALSE;
  --data.buttons;
  ::InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

void OnLButtonDown(HWND hwnd, LPARAM lParam) {
  PressTracker& press = Data(hwnd).sipPress;
  press.Press(hwnd, PartAt(hwnd, lParam));
  if (press.IsPressed()) ::InvalidateRect(hwnd, nullptr, FALSE);
}

void OnLButtonUp(HWND hwnd, LPARAM lParam) {
  PressTracker& press = Data(hwnd).sipPress;
  if (!press.IsPressed()) return;
  const bool click = press.Release(PartAt(hwnd, lParam));
  ::InvalidateRect(hwnd, nullptr, FALSE);
  if (click) SHSipShow(!SHSipIsUp());
}

void OnCaptureChanged(HWND hwnd) {
  if (Data(hwnd).sipPress.Cancel()) ::InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT MenuBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      OnPaint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case TB_BUTTONCOUNT:
      return Data(hwnd).buttons;
    case TB_DELETEBUTTON:
      return OnDeleteButton(hwnd, wParam);
    case WM_LBUTTONDOWN:
      OnLButtonDown(hwnd, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(hwnd, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      OnCaptureChanged(hwnd);
      return 0;
    case WM_DESTROY:
      State().menuBarData.erase(hwnd);
      return 0;
    default:
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterMenuBarClass() {
  RegisterShellClass(kClassName, &MenuBarProc);
}

HWND CreateMenuBarWindow(HWND owner, int buttonCount) {
  HWND bar = CreateShellWindow(kClassName, true,
                               RECT{0, kScreenHeight - kMenuBarHeight, kScreenWidth, kScreenHeight},
                               owner);
  if (bar != nullptr) Data(bar).buttons = buttonCount;
  return bar;
}

RECT InputPanelButtonRect(HWND menuBar) {
  RECT r{};
  if (!::GetWindowRect(menuBar, &r)) return RECT{0, 0, 0, 0};
  r.left = r.right - kSipButtonWidth;
  return r;
}

}  // namespace platform::shell
