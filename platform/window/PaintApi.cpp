// The painting API: invalidating and validating, WM_PAINT on demand, BeginPaint / EndPaint
// with the background erase, and GetDC / GetWindowDC / ReleaseDC.
#include "gdi/GdiInternal.h"
#include "win/Rect.h"
#include "window/Paint.h"
#include "window/Window.h"
#include "window/WindowState.h"
#include "window/ZOrder.h"

namespace {

using namespace platform::window;
using platform::FromHandle;
using platform::ToHandle;

// What GetDC(null) draws on: a desktop of the screen's size that is never shown. Programs ask
// for it to measure text and read device capabilities.
platform::gdi::Surface& Desktop() {
  static platform::gdi::Surface desktop(platform::kScreenWidth, platform::kScreenHeight);
  return desktop;
}

HDC DesktopDc() {
  HDC hdc = platform::gdi::CreateSurfaceDC(
      &Desktop(), POINT{0, 0}, RECT{0, 0, platform::kScreenWidth, platform::kScreenHeight});
  if (hdc) Sys().dcs[platform::FromHandle(hdc)] = WindowDc{};
  return hdc;
}

void UpdateTree(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !IsShown(*w)) return;
  if (NeedsPaint(*w)) {
    SendMessage(hwnd, WM_PAINT, 0, 0);
    if ((w = Find(hwnd)) && NeedsPaint(*w)) {
      // A procedure that did not paint: stop asking it, as DispatchMessage does.
      if (w->ncPending) PaintFrame(*w);
      ValidateWhole(*w);
    }
  }
  if (!(w = Find(hwnd))) return;
  const std::vector<HWND> children = w->children;
  for (HWND child : children) UpdateTree(child);
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    // The whole screen: every top level again, frames included.
    for (HWND h : Sys().topLevels) {
      if (Window* w = Find(h)) InvalidateTree(*w);
    }
    return TRUE;
  }
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  InvalidateClientArea(*w, rect, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (!rect) {
    ValidateWhole(*w);
    return TRUE;
  }
  if (!w->hasInvalid) return TRUE;
  w->invalid = platform::SubtractBounds(w->invalid, *rect);
  if (platform::IsEmpty(w->invalid)) ValidateWhole(*w);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!Find(hwnd)) return FALSE;
  UpdateTree(hwnd);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = Find(hwnd);
  if (!w || !ps) return nullptr;
  *ps = PAINTSTRUCT{};
  if (w->ncPending) PaintFrame(*w);
  if (!(w = Find(hwnd))) return nullptr;
  const RECT paint = w->hasInvalid ? w->invalid : RECT{0, 0, 0, 0};
  const bool erase = w->erase;
  // Validated before the erase, so what a handler invalidates while painting stays invalid.
  ValidateWhole(*w);
  HDC hdc = MakeWindowDc(*w, false, &paint);
  ps->hdc = hdc;
  ps->rcPaint = paint;
  if (hdc && erase) {
    ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
  }
  return hdc;
}

BOOL EndPaint(HWND /*hwnd*/, const PAINTSTRUCT* ps) {
  if (!ps || !ps->hdc) return FALSE;
  return ReleaseWindowDc(ps->hdc) ? TRUE : FALSE;
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) return DesktopDc();
  Window* w = Find(hwnd);
  return w ? MakeWindowDc(*w, false) : nullptr;
}

HDC GetWindowDC(HWND hwnd) {
  if (!hwnd) return DesktopDc();
  Window* w = Find(hwnd);
  return w ? MakeWindowDc(*w, true) : nullptr;
}

int ReleaseDC(HWND /*hwnd*/, HDC hdc) {
  return ReleaseWindowDc(hdc) ? 1 : 0;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  const bool invalid = w->hasInvalid;
  if (rect) *rect = invalid ? w->invalid : RECT{0, 0, 0, 0};
  if (invalid && erase && w->erase) {
    w->erase = false;
    const RECT area = w->invalid;
    if (HDC hdc = MakeWindowDc(*w, false, &area)) {
      SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
      ReleaseWindowDc(hdc);
    }
  }
  return invalid ? TRUE : FALSE;
}
