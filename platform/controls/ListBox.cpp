// The list box (single selection, unsorted): its rows, the selection by stylus and keys, the
// vertical scroll bar in its non-client strip (shown only while rows are out of view, unless
// LBS_DISABLENOSCROLL keeps it), and drawing only the rows in view.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "controls/ControlCommon.h"
#include "controls/ControlPaint.h"
#include "controls/ControlProcs.h"
#include "gdi/Gdi.h"
#include "text/Text.h"
#include "window/RunState.h"
#include "window/Window.h"

namespace platform::controls {

namespace {

// Blank pixels left of a row's text.
constexpr int kRowMargin = 2;
// Rows scrolled by one notch of the wheel.
constexpr int kWheelRows = 3;

enum class Drag {
  None,
  Rows,   // the stylus went down on a row: moving it moves the selection
  Thumb,  // the thumb is being dragged
  Bar     // an arrow or the track was pressed: nothing more happens until the release
};

struct ListState {
  std::vector<std::u16string> rows;
  int selected = -1;
  int top = 0;
  int caret = 0;  // the row that carries the focus mark
  int itemHeight = 1;
  int wheelRest = 0;  // wheel movement short of a notch, kept for the next one
  std::u16string text;
  FontSlot font;
  Drag drag = Drag::None;
  ScrollPart pressed = ScrollPart::None;
  int thumbGrab = 0;      // where on the thumb the stylus holds it
  bool wantsBar = false;  // created with WS_VSCROLL
};

StateTable<ListState>& States() {
  return window::RunState<StateTable<ListState>>();
}

int Count(const ListState& state) {
  return static_cast<int>(state.rows.size());
}

// ---------------------------------------------------------------------------------------------
// Geometry

// Rows wholly in view; the last one may show in part (LBS_NOINTEGRALHEIGHT).
int PageRows(HWND hwnd, const ListState& state) {
  return std::max<int>(ClientRectOf(hwnd).bottom / state.itemHeight, 1);
}

int MaxTop(HWND hwnd, const ListState& state) {
  return std::max(Count(state) - PageRows(hwnd, state), 0);
}

bool HasScrollBar(HWND hwnd) {
  return (StyleOf(hwnd) & WS_VSCROLL) != 0;
}

// With WS_VSCROLL the bar shows only while some rows are out of view, and the rows take the full
// width otherwise; LBS_DISABLENOSCROLL keeps it, disabled, when everything fits. Whether it shows
// is the WS_VSCROLL bit itself, which the window's frame reads, so the client area widens and
// narrows with it. The page does not depend on the width, so the decision cannot flip back.
void UpdateScrollBar(HWND hwnd, const ListState& state) {
  if (!state.wantsBar) return;
  const DWORD style = StyleOf(hwnd);
  const bool show = (style & LBS_DISABLENOSCROLL) != 0 || MaxTop(hwnd, state) > 0;
  if (show == ((style & WS_VSCROLL) != 0)) return;
  SetWindowLong(hwnd, GWL_STYLE,
                static_cast<LONG>(show ? style | WS_VSCROLL : style & ~WS_VSCROLL));
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The scroll bar sits right of the client area, in client coordinates, so the stylus positions
// that reach the procedure (x at or beyond the client width) hit-test against it directly.
ScrollBarLayout ScrollBar(HWND hwnd, const ListState& state) {
  const RECT client = ClientRectOf(hwnd);
  const RECT bar{client.right, 0, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
  return LayoutScrollBar(bar, Count(state), PageRows(hwnd, state), state.top);
}

// The row under client y, or -1 below the last row.
int RowAt(const ListState& state, int y) {
  if (y < 0) return -1;
  const int row = state.top + y / state.itemHeight;
  return row < Count(state) ? row : -1;
}

// ---------------------------------------------------------------------------------------------
// Selection and scrolling

void SetTop(HWND hwnd, ListState& state, int top) {
  top = std::clamp(top, 0, MaxTop(hwnd, state));
  if (top == state.top) return;
  state.top = top;
  InvalidateRect(hwnd, nullptr, TRUE);
}

void EnsureVisible(HWND hwnd, ListState& state, int row) {
  const int page = PageRows(hwnd, state);
  if (row < state.top) {
    SetTop(hwnd, state, row);
  } else if (row >= state.top + page) {
    SetTop(hwnd, state, row - page + 1);
  }
}

void Select(HWND hwnd, ListState& state, int row) {
  state.selected = row;
  if (row >= 0) {
    state.caret = row;
    EnsureVisible(hwnd, state, row);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

// A selection the user made: reported with LBN_SELCHANGE when the list asks for notifications.
void SelectByUser(HWND hwnd, ListState& state, int row) {
  Select(hwnd, state, row);
  if (StyleOf(hwnd) & LBS_NOTIFY) Notify(hwnd, LBN_SELCHANGE);
}

void OnVScroll(HWND hwnd, ListState& state, WORD request, int position) {
  const int page = PageRows(hwnd, state);
  switch (request) {
    case SB_LINEUP:
      SetTop(hwnd, state, state.top - 1);
      break;
    case SB_LINEDOWN:
      SetTop(hwnd, state, state.top + 1);
      break;
    case SB_PAGEUP:
      SetTop(hwnd, state, state.top - page);
      break;
    case SB_PAGEDOWN:
      SetTop(hwnd, state, state.top + page);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      SetTop(hwnd, state, position);
      break;
    case SB_TOP:
      SetTop(hwnd, state, 0);
      break;
    case SB_BOTTOM:
      SetTop(hwnd, state, Count(state));
      break;
    default:
      break;
  }
}

void OnMouseWheel(HWND hwnd, ListState& state, WPARAM wParam) {
  state.wheelRest += static_cast<short>(HIWORD(wParam));
  const int notches = state.wheelRest / WHEEL_DELTA;
  state.wheelRest %= WHEEL_DELTA;
  // Turning the wheel away from the user shows earlier rows.
  if (notches != 0) SetTop(hwnd, state, state.top - notches * kWheelRows);
}

// ---------------------------------------------------------------------------------------------
// Keyboard

// Where a navigation key takes the selection; -2 for keys that do not navigate. Page keys go
// to the last (first) row in view, and from there on by a page.
int KeyTarget(HWND hwnd, const ListState& state, UINT key) {
  const int from = std::max(state.selected, 0);
  const int page = PageRows(hwnd, state);
  const int step = std::max(page - 1, 1);
  const int bottom = state.top + page - 1;
  switch (key) {
    case VK_UP:
      return state.selected < 0 ? 0 : from - 1;
    case VK_DOWN:
      return state.selected < 0 ? 0 : from + 1;
    case VK_HOME:
      return 0;
    case VK_END:
      return Count(state) - 1;
    case VK_PRIOR:
      return from > state.top ? state.top : from - step;
    case VK_NEXT:
      return from < bottom ? bottom : from + step;
    default:
      return -2;
  }
}

void OnKeyDown(HWND hwnd, ListState& state, UINT key) {
  if (state.rows.empty()) return;
  const int target = KeyTarget(hwnd, state, key);
  if (target == -2) return;
  const int row = std::clamp(target, 0, Count(state) - 1);
  if (row != state.selected) SelectByUser(hwnd, state, row);
}

// ---------------------------------------------------------------------------------------------
// Stylus

void StartDrag(HWND hwnd, ListState& state, Drag drag) {
  state.drag = drag;
  SetCapture(hwnd);
}

void OnScrollBarDown(HWND hwnd, ListState& state, POINT pt) {
  const ScrollBarLayout layout = ScrollBar(hwnd, state);
  const ScrollPart part = HitScrollBar(layout, pt);
  switch (part) {
    case ScrollPart::LineUp:
      OnVScroll(hwnd, state, SB_LINEUP, 0);
      break;
    case ScrollPart::LineDown:
      OnVScroll(hwnd, state, SB_LINEDOWN, 0);
      break;
    case ScrollPart::PageUp:
      OnVScroll(hwnd, state, SB_PAGEUP, 0);
      break;
    case ScrollPart::PageDown:
      OnVScroll(hwnd, state, SB_PAGEDOWN, 0);
      break;
    case ScrollPart::Thumb:
      state.thumbGrab = pt.y - layout.thumb.top;
      StartDrag(hwnd, state, Drag::Thumb);
      return;
    case ScrollPart::None:
      return;
  }
  // Only an enabled arrow looks pressed.
  if ((part == ScrollPart::LineUp || part == ScrollPart::LineDown) && layout.enabled) {
    state.pressed = part;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  StartDrag(hwnd, state, Drag::Bar);
}

void OnLButtonDown(HWND hwnd, ListState& state, LPARAM lParam) {
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (HasScrollBar(hwnd) && pt.x >= ClientRectOf(hwnd).right) {
    OnScrollBarDown(hwnd, state, pt);
    return;
  }
  if (!HasFocus(hwnd)) SetFocus(hwnd);
  // Space below the last row is not a row: the selection stays as it is.
  const int row = RowAt(state, pt.y);
  if (row < 0) return;
  SelectByUser(hwnd, state, row);
  StartDrag(hwnd, state, Drag::Rows);
}

void OnMouseMove(HWND hwnd, ListState& state, LPARAM lParam) {
  const int y = GET_Y_LPARAM(lParam);
  if (state.drag == Drag::Thumb) {
    const ScrollBarLayout layout = ScrollBar(hwnd, state);
    SetTop(hwnd, state, TopForThumb(layout, y - state.thumbGrab));
  } else if (state.drag == Drag::Rows && !state.rows.empty()) {
    // Above or below the list the row beyond the edge is taken, scrolling one row per move.
    const int offset = y < 0 ? -1 : y / state.itemHeight;
    const int row = std::clamp(state.top + offset, 0, Count(state) - 1);
    if (row != state.selected) SelectByUser(hwnd, state, row);
  }
}

void EndDrag(HWND hwnd, ListState& state) {
  if (state.pressed != ScrollPart::None) InvalidateRect(hwnd, nullptr, TRUE);
  state.pressed = ScrollPart::None;
  state.drag = Drag::None;
}

void OnLButtonUp(HWND hwnd, ListState& state) {
  if (state.drag == Drag::None) return;
  EndDrag(hwnd, state);
  ReleaseCapture();
}

// ---------------------------------------------------------------------------------------------
// Rows

bool InRange(const ListState& state, WPARAM index) {
  const int row = static_cast<int>(index);
  return row >= 0 && row < Count(state);
}

const std::u16string& Row(const ListState& state, WPARAM index) {
  return state.rows[static_cast<std::size_t>(static_cast<int>(index))];
}

// A list that cannot store the row says so with LB_ERRSPACE and stays as it was; this is the
// one place a failed allocation is answered rather than left to the dispatcher.
LRESULT InsertRow(HWND hwnd, ListState& state, int index, LPARAM text) {
  try {
    state.rows.emplace(state.rows.begin() + index, ViewOf(reinterpret_cast<LPCWSTR>(text)));
  } catch (const std::bad_alloc&) {
    return LB_ERRSPACE;
  }
  if (state.selected >= index) ++state.selected;
  if (state.caret >= index && Count(state) > 1) ++state.caret;
  UpdateScrollBar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
  return index;
}

LRESULT OnInsertString(HWND hwnd, ListState& state, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  if (index == -1) index = Count(state);
  if (index < 0 || index > Count(state)) return LB_ERR;
  return InsertRow(hwnd, state, index, lParam);
}

LRESULT OnDeleteString(HWND hwnd, ListState& state, WPARAM wParam) {
  if (!InRange(state, wParam)) return LB_ERR;
  const int index = static_cast<int>(wParam);
  state.rows.erase(state.rows.begin() + index);
  if (state.selected == index) {
    state.selected = -1;
  } else if (state.selected > index) {
    --state.selected;
  }
  if (state.caret > index || state.caret >= Count(state))
    state.caret = std::max(state.caret - 1, 0);
  state.top = std::min(state.top, MaxTop(hwnd, state));
  UpdateScrollBar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
  return Count(state);
}

LRESULT OnResetContent(HWND hwnd, ListState& state) {
  state.rows.clear();
  state.rows.shrink_to_fit();
  state.selected = -1;
  state.top = 0;
  state.caret = 0;
  UpdateScrollBar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
  return LB_OKAY;
}

// No notification: only the user's own selections are reported. -1 clears the selection and,
// as on the device, answers LB_ERR all the same.
LRESULT OnSetCurSel(HWND hwnd, ListState& state, WPARAM wParam) {
  const int index = static_cast<int>(wParam);
  if (index == -1) {
    Select(hwnd, state, -1);
    return LB_ERR;
  }
  if (!InRange(state, wParam)) return LB_ERR;
  Select(hwnd, state, index);
  return index;
}

LRESULT OnGetText(const ListState& state, WPARAM wParam, LPARAM lParam) {
  auto* out = reinterpret_cast<WCHAR*>(lParam);
  if (!InRange(state, wParam) || !out) return LB_ERR;
  const std::u16string& row = Row(state, wParam);
  std::copy(row.begin(), row.end(), out);
  out[row.size()] = u'\0';
  return static_cast<LRESULT>(row.size());
}

LRESULT OnSetTopIndex(HWND hwnd, ListState& state, WPARAM wParam) {
  const int index = static_cast<int>(wParam);
  if (!InRange(state, wParam) && !(index == 0 && state.rows.empty())) return LB_ERR;
  SetTop(hwnd, state, index);
  return LB_OKAY;
}

void OnSetFont(HWND hwnd, ListState& state, WPARAM wParam, LPARAM lParam) {
  state.font.Set(hwnd, wParam, lParam);
  state.itemHeight = FontHeight(state.font.font);
  state.top = std::min(state.top, MaxTop(hwnd, state));
  UpdateScrollBar(hwnd, state);
}

// ---------------------------------------------------------------------------------------------
// Painting

void PaintRows(HWND hwnd, const ListState& state, HDC hdc) {
  const RECT client = ClientRectOf(hwnd);
  FillSys(hdc, client, COLOR_WINDOW);
  SelectFont select(hdc, state.font.font);
  SetBkMode(hdc, TRANSPARENT);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  // Only the rows in view are drawn, so the cost does not grow with the list.
  const int shown = (client.bottom + state.itemHeight - 1) / state.itemHeight;
  const int last = std::min(Count(state), state.top + shown);
  for (int row = state.top; row < last; ++row) {
    const int y = (row - state.top) * state.itemHeight;
    const RECT box{0, y, client.right, y + state.itemHeight};
    if (row == state.selected) {
      PaintHighlight(hdc, box);
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(hdc, TextColor(enabled));
    }
    const std::u16string& text = state.rows[static_cast<std::size_t>(row)];
    TextOut(hdc, kRowMargin, y, text.data(), static_cast<int>(text.size()));
  }
  if (HasFocus(hwnd) && state.caret >= state.top && state.caret < last) {
    const int y = (state.caret - state.top) * state.itemHeight;
    PaintFocusMark(hdc, RECT{0, y, client.right, y + state.itemHeight});
  }
}

// The scroll bar lies outside the client area, so it is drawn through the window DC with the
// origin moved to the client's corner.
void PaintScrollBarStrip(HWND hwnd, const ListState& state) {
  WindowDc dc(hwnd);
  if (!dc.get()) return;
  POINT client{0, 0};
  ClientToScreen(hwnd, &client);
  RECT window{};
  GetWindowRect(hwnd, &window);
  SetViewportOrgEx(dc.get(), client.x - window.left, client.y - window.top, nullptr);
  PaintScrollBar(dc.get(), ScrollBar(hwnd, state), state.pressed);
}

void OnPaint(HWND hwnd, const ListState& state) {
  PAINTSTRUCT ps{};
  const HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc) PaintRows(hwnd, state, hdc);
  EndPaint(hwnd, &ps);
  if (HasScrollBar(hwnd)) PaintScrollBarStrip(hwnd, state);
}

// ---------------------------------------------------------------------------------------------
// The procedure

void OnFocus(HWND hwnd, ListState& state, WORD code) {
  if (code == LBN_KILLFOCUS && state.drag != Drag::None) OnLButtonUp(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, code);
}

LRESULT Dispatch(HWND hwnd, ListState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      state.text = CreationText(lParam);
      state.itemHeight = FontHeight(nullptr);
      state.wantsBar = HasScrollBar(hwnd);
      UpdateScrollBar(hwnd, state);
      return 0;
    case WM_PAINT:
      OnPaint(hwnd, state);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_SIZE:
      state.top = std::min(state.top, MaxTop(hwnd, state));
      UpdateScrollBar(hwnd, state);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      OnSetFont(hwnd, state, wParam, lParam);
      return 0;
    case WM_GETFONT:
      return state.font.Get();
    case WM_SETTEXT:
      state.text = ViewOf(reinterpret_cast<LPCWSTR>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return CopyTextOut(state.text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return TextLength(state.text);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
      OnFocus(hwnd, state, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      OnFocus(hwnd, state, LBN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, state, static_cast<UINT>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnLButtonDown(hwnd, state, lParam);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(hwnd, state, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(hwnd, state);
      return 0;
    case WM_CAPTURECHANGED:
      EndDrag(hwnd, state);
      return 0;
    case WM_MOUSEWHEEL:
      OnMouseWheel(hwnd, state, wParam);
      return 0;
    case WM_VSCROLL:
      OnVScroll(hwnd, state, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case LB_ADDSTRING:
      return InsertRow(hwnd, state, Count(state), lParam);
    case LB_INSERTSTRING:
      return OnInsertString(hwnd, state, wParam, lParam);
    case LB_DELETESTRING:
      return OnDeleteString(hwnd, state, wParam);
    case LB_RESETCONTENT:
      return OnResetContent(hwnd, state);
    case LB_SETCURSEL:
      return OnSetCurSel(hwnd, state, wParam);
    case LB_GETCURSEL:
      return state.selected >= 0 ? state.selected : LB_ERR;
    case LB_GETCOUNT:
      return Count(state);
    case LB_GETTEXT:
      return OnGetText(state, wParam, lParam);
    case LB_GETTEXTLEN:
      return InRange(state, wParam) ? static_cast<LRESULT>(Row(state, wParam).size()) : LB_ERR;
    case LB_GETTOPINDEX:
      return state.top;
    case LB_SETTOPINDEX:
      return OnSetTopIndex(hwnd, state, wParam);
    case LB_GETITEMHEIGHT:
      return state.itemHeight;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return RunWithState(States(), hwnd, msg, wParam, lParam, Dispatch);
}

}  // namespace platform::controls
