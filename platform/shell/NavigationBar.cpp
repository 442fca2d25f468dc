// The navigation bar: 26 pixels at the top of the screen with the active program's title at the
// left and, for a dialog that has the Done button, the round "ok" button at the right, which
// sends IDOK to that dialog.
#include <string>

#include "gdi/Gdi.h"
#include "shell/Shell.h"
#include "shell/ShellState.h"
#include "text/Text.h"
#include "window/Window.h"

namespace platform::shell {

namespace {

constexpr const char16_t* kClassName = u"NorvaleNavigationBar";

// The one part of the bar that reacts to the stylus.
constexpr int kOkPart = 0;

PressTracker& OkPress() {
  return State().okPress;
}

// The dialog whose Done button the bar shows: the active window, if the shell gave it one.
HWND DoneTarget() {
  HWND active = ::GetActiveWindow();
  const auto it = State().dialogs.find(active);
  if (it == State().dialogs.end() || !it->second.doneButton || !::IsWindowEnabled(active))
    return nullptr;
  return active;
}

std::u16string Title() {
  HWND source = State().lastCaptionWindow;
  if (source == nullptr || !::IsWindow(source)) source = ::GetActiveWindow();
  if (source == nullptr || source == State().navBar) return {};
  WCHAR buffer[128] = {};
  ::GetWindowText(source, buffer, 128);
  return buffer;
}

void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd, &ps);
  // A dark blue band, lighter at the top, as the device draws it.
  for (int y = 0; y < kNavBarHeight; ++y) {
    const BYTE k = static_cast<BYTE>(y * 100 / kNavBarHeight);
    HBRUSH band = ::CreateSolidBrush(RGB(static_cast<BYTE>(40 - k * 40 / 100),
                                         static_cast<BYTE>(90 - k * 90 / 100),
                                         static_cast<BYTE>(215 - k * 75 / 100)));
    RECT row{0, y, kScreenWidth, y + 1};
    ::FillRect(dc, &row, band);
    ::DeleteObject(band);
  }

  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(255, 255, 255));
  HGDIOBJ oldFont = ::SelectObject(dc, TitleFont());
  const std::u16string title = Title();
  RECT titleRect{6, 0, kScreenWidth - 32, kNavBarHeight};
  ::DrawText(dc, title.c_str(), static_cast<int>(title.size()), &titleRect,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

  if (DoneTarget() != nullptr) {
    const RECT ok = OkButtonRect();
    const bool down = OkPress().IsHeldOver(kOkPart);
    HBRUSH fill = ::CreateSolidBrush(down ? RGB(255, 255, 255) : RGB(0, 40, 150));
    HPEN rim = ::CreatePen(0, 2, RGB(255, 255, 255));
    HGDIOBJ oldBrush = ::SelectObject(dc, fill);
    HGDIOBJ oldPen = ::SelectObject(dc, rim);
    ::Ellipse(dc, ok.left, ok.top, ok.right, ok.bottom);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(rim);
    ::DeleteObject(fill);
    ::SetTextColor(dc, down ? RGB(0, 40, 150) : RGB(255, 255, 255));
    RECT label = ok;
    ::DrawText(dc, u"ok", 2, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  ::SelectObject(dc, oldFont);
  ::EndPaint(hwnd, &ps);
}

// The part under the stylus: the ok button, when the bar shows one, or nothing.
int PartAt(LPARAM lParam) {
  if (DoneTarget() == nullptr) return PressTracker::kNone;
  const RECT ok = OkButtonRect();
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return Contains(ok, pt) ? kOkPart : PressTracker::kNone;
}

void OnLButtonDown(HWND hwnd, LPARAM lParam) {
  OkPress().Press(hwnd, PartAt(lParam));
  if (OkPress().IsPressed()) ::InvalidateRect(hwnd, nullptr, FALSE);
}

void OnMouseMove(HWND hwnd, LPARAM lParam) {
  if (OkPress().Move(PartAt(lParam))) ::InvalidateRect(hwnd, nullptr, FALSE);
}

void OnLButtonUp(HWND hwnd, LPARAM lParam) {
  if (!OkPress().IsPressed()) return;
  const bool click = OkPress().Release(PartAt(lParam));
  ::InvalidateRect(hwnd, nullptr, FALSE);
  if (HWND target = DoneTarget(); click && target != nullptr)
    ::PostMessage(target, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void OnCaptureChanged(HWND hwnd) {
  if (OkPress().Cancel()) ::InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT NavBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      OnPaint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      OnLButtonDown(hwnd, lParam);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(hwnd, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(hwnd, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      OnCaptureChanged(hwnd);
      return 0;
    default:
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterNavigationBarClass() {
  RegisterShellClass(kClassName, &NavBarProc);
}

HWND CreateNavigationBar() {
  return CreateShellWindow(kClassName, true, RECT{0, 0, kScreenWidth, kNavBarHeight}, nullptr);
}

void RefreshNavigationBar() {
  if (State().navBar != nullptr) ::InvalidateRect(State().navBar, nullptr, FALSE);
}

RECT OkButtonRect() {
  if (DoneTarget() == nullptr) return RECT{0, 0, 0, 0};
  return RECT{kScreenWidth - 27, 2, kScreenWidth - 5, 24};
}

}  // namespace platform::shell
