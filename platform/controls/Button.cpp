// The push button: pressed by the stylus or by Space, BN_CLICKED on a release inside it, its
// raised and sunken look, the default button's heavy border and the focus mark.
#include <memory>

#include "controls/ControlCommon.h"
#include "controls/ControlPaint.h"
#include "controls/ControlProcs.h"
#include "gdi/Gdi.h"
#include "text/Text.h"
#include "window/RunState.h"
#include "window/Window.h"

namespace platform::controls {

namespace {

struct ButtonState {
  std::u16string text;
  FontSlot font;
  bool pushed = false;     // drawn sunken; BST_PUSHED
  bool tracking = false;   // the stylus went down on the button and holds the capture
  bool spaceDown = false;  // Space went down while the button had the focus
};

StateTable<ButtonState>& States() {
  return window::RunState<StateTable<ButtonState>>();
}

bool IsDefault(HWND hwnd) {
  return (StyleOf(hwnd) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

void SetPushed(HWND hwnd, ButtonState& state, bool pushed) {
  if (state.pushed == pushed) return;
  state.pushed = pushed;
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Drops a press in progress without clicking (focus lost, disabled, capture taken away).
void CancelPress(HWND hwnd, ButtonState& state) {
  state.spaceDown = false;
  if (state.tracking) {
    state.tracking = false;
    ReleaseCapture();
  }
  SetPushed(hwnd, state, false);
}

void OnLButtonDown(HWND hwnd, ButtonState& state) {
  if (!HasFocus(hwnd)) SetFocus(hwnd);
  state.tracking = true;
  SetCapture(hwnd);
  SetPushed(hwnd, state, true);
}

// Sunken only while the stylus is still over the button.
void OnMouseMove(HWND hwnd, ButtonState& state, LPARAM lParam) {
  if (!state.tracking) return;
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  SetPushed(hwnd, state, Contains(ClientRectOf(hwnd), pt));
}

// A click is a release inside the button; a release elsewhere only lets the button go.
void OnLButtonUp(HWND hwnd, ButtonState& state, LPARAM lParam) {
  if (!state.tracking) return;
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const bool inside = Contains(ClientRectOf(hwnd), pt);
  state.tracking = false;
  SetPushed(hwnd, state, false);
  ReleaseCapture();
  if (inside) Notify(hwnd, BN_CLICKED);
}

void OnKeyDown(HWND hwnd, ButtonState& state, WPARAM key) {
  // Repeats of a held Space, and Space during a stylus press, change nothing.
  if (key != VK_SPACE || state.spaceDown || state.tracking) return;
  state.spaceDown = true;
  SetPushed(hwnd, state, true);
}

void OnKeyUp(HWND hwnd, ButtonState& state, WPARAM key) {
  if (key != VK_SPACE || !state.spaceDown) return;
  state.spaceDown = false;
  SetPushed(hwnd, state, false);
  Notify(hwnd, BN_CLICKED);
}

void OnSetStyle(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const DWORD style = (StyleOf(hwnd) & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
  SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
  if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT OnGetState(HWND hwnd, const ButtonState& state) {
  return (state.pushed ? BST_PUSHED : 0) | (HasFocus(hwnd) ? BST_FOCUS : 0);
}

void PaintContent(HWND hwnd, const ButtonState& state, HDC hdc) {
  const RECT inner = PaintButtonFrame(hdc, ClientRectOf(hwnd), state.pushed, IsDefault(hwnd));
  SelectFont select(hdc, state.font.font);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  // A pressed label moves down and right with the sunken face.
  const int shift = state.pushed ? 1 : 0;
  RECT label{inner.left + shift, inner.top + shift, inner.right + shift, inner.bottom + shift};
  DrawText(hdc, state.text.c_str(), -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (HasFocus(hwnd)) PaintFocusMark(hdc, Inset(inner, 1));
}

void OnPaint(HWND hwnd, const ButtonState& state) {
  PAINTSTRUCT ps{};
  const HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc) PaintContent(hwnd, state, hdc);
  EndPaint(hwnd, &ps);
}

LRESULT Dispatch(HWND hwnd, ButtonState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (const auto answer = OnFontOrTextMessage(hwnd, state.text, state.font, msg, wParam, lParam)) {
    return *answer;
  }
  switch (msg) {
    case WM_CREATE:
      state.text = CreationText(lParam);
      return 0;
    case WM_PAINT:
      OnPaint(hwnd, state);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_GETDLGCODE:
      return DLGC_BUTTON | (IsDefault(hwnd) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_ENABLE:
      if (!wParam) CancelPress(hwnd, state);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KILLFOCUS:
      CancelPress(hwnd, state);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnLButtonDown(hwnd, state);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(hwnd, state, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(hwnd, state, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      if (state.tracking) {
        state.tracking = false;
        SetPushed(hwnd, state, false);
      }
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, state, wParam);
      return 0;
    case WM_KEYUP:
      OnKeyUp(hwnd, state, wParam);
      return 0;
    case BM_CLICK:
      if (IsWindowEnabled(hwnd)) Notify(hwnd, BN_CLICKED);
      return 0;
    case BM_GETSTATE:
      return OnGetState(hwnd, state);
    case BM_SETSTATE:
      SetPushed(hwnd, state, wParam != 0);
      return 0;
    case BM_SETSTYLE:
      OnSetStyle(hwnd, wParam, lParam);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return RunWithState(States(), hwnd, msg, wParam, lParam, Dispatch);
}

}  // namespace platform::controls
