// The default window procedure: window text and icons, background erasing with the class brush,
// the paint that validates, closing, focus on activation, and the wheel passed up to the parent.
#include <algorithm>

#include "gdi/Gdi.h"
#include "window/Geometry.h"
#include "window/Paint.h"
#include "window/Window.h"
#include "window/WindowState.h"

namespace {

using namespace platform::window;
using platform::FromHandle;
using platform::ToHandle;

// A class brush may name a system colour as (COLOR_* + 1) instead of a brush handle.
HBRUSH ClassBrush(const Window& w) {
  HBRUSH brush = w.cls->wc.hbrBackground;
  const auto value = reinterpret_cast<std::uintptr_t>(brush);
  if (value != 0 && value <= 64) return GetSysColorBrush(static_cast<int>(value) - 1);
  return brush;
}

LRESULT OnSetText(Window& w, LPCWSTR text) {
  w.text = text ? std::u16string(text) : std::u16string();
  if (w.IsTopLevel()) {
    if (FramePartsOf(w).caption) w.ncPending = true;
    NotifyTopLevel(w.self, WM_SETTEXT);
  }
  return TRUE;
}

LRESULT OnGetText(const Window& w, WPARAM bufferLength, LPARAM lParam) {
  auto* buffer = reinterpret_cast<LPWSTR>(lParam);
  if (!buffer || bufferLength == 0) return 0;
  const std::size_t n = std::min<std::size_t>(w.text.size(), bufferLength - 1);
  std::copy_n(w.text.data(), n, buffer);
  buffer[n] = 0;
  return static_cast<LRESULT>(n);
}

LRESULT OnEraseBackground(const Window& w, HDC hdc) {
  HBRUSH brush = ClassBrush(w);
  if (!brush) return 0;
  RECT client{};
  GetClientRect(w.self, &client);
  FillRect(hdc, &client, brush);
  return 1;
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_SETTEXT:
      return OnSetText(*w, reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT:
      return OnGetText(*w, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_ERASEBKGND:
      return OnEraseBackground(*w, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETICON: {
      HICON& slot = wParam == ICON_BIG ? w->bigIcon : w->smallIcon;
      const HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->bigIcon : w->smallIcon);
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_ACTIVATE:
      // The activated window takes the focus unless it already holds it somewhere inside.
      if (LOWORD(wParam) != WA_INACTIVE && !IsInside(GetFocus(), hwnd)) SetFocus(hwnd);
      return 0;
    case WM_MOUSEWHEEL:
      if (w->parent) return SendMessage(w->parent, msg, wParam, lParam);
      return 0;
    default:
      return 0;
  }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}
