// The single-line edit control: typing, deleting, caret movement and selection by keys and by
// the stylus, the clipboard, the limit on what the user enters, and its drawing.
//
// Sections:
//   1. State           the buffer, the first visible unit, the font, the drag
//   2. Geometry        margins, the text line, keeping the caret in view
//   3. Changes         applying an edit and telling the parent
//   4. Clipboard       copy, cut, paste, clear
//   5. Keyboard        WM_KEYDOWN and WM_CHAR
//   6. Stylus          clicks and drags
//   7. Control messages  EM_* and the window text
//   8. Painting
//   9. The procedure
#include <algorithm>
#include <memory>

#include "controls/ControlCommon.h"
#include "controls/ControlPaint.h"
#include "controls/ControlProcs.h"
#include "controls/EditBuffer.h"
#include "controls/LineMeasure.h"
#include "gdi/Gdi.h"
#include "text/Text.h"
#include "window/Desktop.h"
#include "window/RunState.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace platform::controls {

namespace {

// ---------------------------------------------------------------------------------------------
// 1. State

struct EditState {
  EditBuffer buffer;
  // The first unit shown at the left edge: the horizontal scroll offset of the line.
  std::size_t first = 0;
  FontSlot font;
  // The stylus is down and dragging out a selection (the control holds the capture).
  bool tracking = false;
};

StateTable<EditState>& States() {
  return window::RunState<StateTable<EditState>>();
}

// ---------------------------------------------------------------------------------------------
// 2. Geometry

// Blank pixels between the client edge and the text on either side.
constexpr int kMargin = 2;

bool IsKeyDown(int key) {
  return (GetKeyState(key) & 0x8000) != 0;
}

// The width the text may fill; one pixel column more is kept for the caret after the last unit.
int TextWidth(HWND hwnd) {
  const RECT client = ClientRectOf(hwnd);
  return std::max<int>(client.right - 2 * kMargin - 1, 1);
}

int LineTop(HWND hwnd, const EditState& state) {
  const RECT client = ClientRectOf(hwnd);
  return std::max<int>((client.bottom - FontHeight(state.font.font)) / 2, 0);
}

// Scrolls as little as needed to show the caret, and never leaves blank space at the right
// while text is hidden at the left.
void KeepCaretVisible(HWND hwnd, EditState& state) {
  const std::u16string& text = state.buffer.Text();
  const std::size_t caret = state.buffer.Caret();
  const int width = TextWidth(hwnd);
  MeasureDc dc(state.font.font);
  state.first = std::min(state.first, text.size());
  if (caret < state.first) state.first = caret;
  const std::size_t shown = FittingUnits(MeasureRun(dc.get(), text, state.first, width), width);
  if (caret > state.first + shown) {
    state.first = FitBefore(dc.get(), text, caret, width);
  } else if (state.first > 0 && state.first + shown == text.size()) {
    state.first = std::min(state.first, FitBefore(dc.get(), text, text.size(), width));
  }
}

void Redraw(HWND hwnd, EditState& state) {
  KeepCaretVisible(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// ---------------------------------------------------------------------------------------------
// 3. Changes

bool IsReadOnly(HWND hwnd) {
  return (StyleOf(hwnd) & ES_READONLY) != 0;
}

void Changed(HWND hwnd, EditState& state) {
  Redraw(hwnd, state);
  Notify(hwnd, EN_CHANGE);
}

// Text the user enters: within the limit, EN_MAXTEXT when the limit cut or refused it.
void Enter(HWND hwnd, EditState& state, std::u16string_view text) {
  if (IsReadOnly(hwnd) || (text.empty() && !state.buffer.HasSelection())) return;
  const EditBuffer::Insert result = state.buffer.ReplaceSelection(text);
  if (result != EditBuffer::Insert::Whole) Notify(hwnd, EN_MAXTEXT);
  if (result != EditBuffer::Insert::Refused) Changed(hwnd, state);
}

void DeleteWith(HWND hwnd, EditState& state, bool (EditBuffer::*erase)()) {
  if (IsReadOnly(hwnd)) return;
  if ((state.buffer.*erase)()) Changed(hwnd, state);
}

// ---------------------------------------------------------------------------------------------
// 4. Clipboard

void OnCopy(EditState& state) {
  if (state.buffer.HasSelection()) {
    window::SetDesktopClipboardText(state.buffer.SelectedText());
  }
}

void OnClear(HWND hwnd, EditState& state) {
  DeleteWith(hwnd, state, &EditBuffer::DeleteSelection);
}

void OnCut(HWND hwnd, EditState& state) {
  if (IsReadOnly(hwnd)) return;
  OnCopy(state);
  OnClear(hwnd, state);
}

// A single-line edit takes a pasted text up to its first line break, without null units.
void OnPaste(HWND hwnd, EditState& state) {
  const std::u16string line = SingleLine(window::DesktopClipboardText());
  if (!line.empty()) Enter(hwnd, state, line);
}

// ---------------------------------------------------------------------------------------------
// 5. Keyboard

void MoveCaret(HWND hwnd, EditState& state, std::size_t to, bool extend) {
  state.buffer.MoveTo(to, extend);
  Redraw(hwnd, state);
}

// Keys with Ctrl held: the clipboard and select-all. Their WM_CHAR (1, 3, 22, 24) is ignored.
bool OnControlKey(HWND hwnd, EditState& state, UINT key) {
  switch (key) {
    case 'A':
      state.buffer.Select(0, state.buffer.Size());
      Redraw(hwnd, state);
      return true;
    case 'C':
    case VK_INSERT:
      OnCopy(state);
      return true;
    case 'X':
      OnCut(hwnd, state);
      return true;
    case 'V':
      OnPaste(hwnd, state);
      return true;
    default:
      return false;
  }
}

void OnKeyDown(HWND hwnd, EditState& state, UINT key) {
  const bool shift = IsKeyDown(VK_SHIFT);
  if (IsKeyDown(VK_CONTROL) && OnControlKey(hwnd, state, key)) return;
  EditBuffer& buffer = state.buffer;
  switch (key) {
    case VK_LEFT:
      // Without Shift a selection collapses onto its start rather than moving past it.
      MoveCaret(hwnd, state,
                !shift && buffer.HasSelection() ? buffer.SelStart()
                                                : buffer.PreviousPosition(buffer.Caret()),
                shift);
      break;
    case VK_RIGHT:
      MoveCaret(
          hwnd, state,
          !shift && buffer.HasSelection() ? buffer.SelEnd() : buffer.NextPosition(buffer.Caret()),
          shift);
      break;
    case VK_HOME:
      MoveCaret(hwnd, state, 0, shift);
      break;
    case VK_END:
      MoveCaret(hwnd, state, buffer.Size(), shift);
      break;
    case VK_DELETE:
      if (shift) {
        OnCut(hwnd, state);
      } else {
        DeleteWith(hwnd, state, &EditBuffer::DeleteForward);
      }
      break;
    case VK_INSERT:
      if (shift) OnPaste(hwnd, state);
      break;
    default:
      break;
  }
}

void OnChar(HWND hwnd, EditState& state, WPARAM wParam) {
  const auto unit = static_cast<char16_t>(wParam);
  if (unit == VK_BACK) {
    DeleteWith(hwnd, state, &EditBuffer::DeleteBackward);
    return;
  }
  // Control characters (Ctrl+A/C/V/X among them, Tab, Enter, Esc) and DEL insert nothing.
  if (unit < 0x20 || unit == 0x7F) return;
  Enter(hwnd, state, std::u16string_view(&unit, 1));
}

// ---------------------------------------------------------------------------------------------
// 6. Stylus

// The caret position under client x. Left of the text while units are scrolled out, it is the
// unit before the first shown, so a drag past the left edge scrolls one unit per move.
std::size_t HitTest(const EditState& state, int x) {
  const EditBuffer& buffer = state.buffer;
  if (x < kMargin) return state.first > 0 ? buffer.PreviousPosition(state.first) : 0;
  MeasureDc dc(state.font.font);
  return buffer.CharStart(PositionAt(dc.get(), buffer.Text(), state.first, x - kMargin));
}

void OnLButtonDown(HWND hwnd, EditState& state, WPARAM wParam, LPARAM lParam) {
  if (!HasFocus(hwnd)) SetFocus(hwnd);
  state.buffer.MoveTo(HitTest(state, GET_X_LPARAM(lParam)), (wParam & MK_SHIFT) != 0);
  state.tracking = true;
  SetCapture(hwnd);
  Redraw(hwnd, state);
}

void OnMouseMove(HWND hwnd, EditState& state, LPARAM lParam) {
  if (!state.tracking) return;
  const std::size_t to = HitTest(state, GET_X_LPARAM(lParam));
  if (to != state.buffer.Caret()) MoveCaret(hwnd, state, to, true);
}

void OnLButtonUp(EditState& state) {
  if (!state.tracking) return;
  state.tracking = false;
  ReleaseCapture();
}

// ---------------------------------------------------------------------------------------------
// 7. Control messages

LRESULT OnGetSel(const EditState& state, WPARAM wParam, LPARAM lParam) {
  const auto start = static_cast<DWORD>(state.buffer.SelStart());
  const auto end = static_cast<DWORD>(state.buffer.SelEnd());
  if (auto* out = reinterpret_cast<DWORD*>(wParam)) *out = start;
  if (auto* out = reinterpret_cast<DWORD*>(lParam)) *out = end;
  // Each half saturates at 0xFFFF; the pointers carry the full values.
  return MAKELPARAM(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)),
                    static_cast<WORD>(std::min<DWORD>(end, 0xFFFF)));
}

// Start -1 removes the selection and leaves the caret; a negative end means the end of the
// text. The end is where the caret goes, so start > end selects backwards.
void OnSetSel(HWND hwnd, EditState& state, WPARAM wParam, LPARAM lParam) {
  // Both are ints, however wide the parameters: (WPARAM)-1 and (UINT)-1 both mean -1.
  const auto start = static_cast<long long>(static_cast<int>(wParam));
  const auto end = static_cast<long long>(static_cast<int>(lParam));
  EditBuffer& buffer = state.buffer;
  if (start == -1) {
    buffer.MoveTo(buffer.Caret(), false);
  } else {
    const std::size_t size = buffer.Size();
    const auto clamp = [size](long long v) {
      return v < 0 ? size : std::min(static_cast<std::size_t>(v), size);
    };
    buffer.Select(buffer.CharStart(clamp(start)), buffer.CharStart(clamp(end)));
  }
  Redraw(hwnd, state);
}

void OnLimitText(EditState& state, WPARAM wParam) {
  state.buffer.SetLimit(std::min<std::size_t>(wParam, kMaxEditLimit));
}

// WM_SETTEXT is not held to the limit, and a single-line edit reports it with EN_CHANGE.
LRESULT OnSetText(HWND hwnd, EditState& state, LPARAM lParam) {
  state.buffer.SetText(ViewOf(reinterpret_cast<LPCWSTR>(lParam)));
  state.first = 0;
  Changed(hwnd, state);
  return TRUE;
}

void OnReplaceSel(HWND hwnd, EditState& state, LPARAM lParam) {
  Enter(hwnd, state, SingleLine(ViewOf(reinterpret_cast<LPCWSTR>(lParam))));
}

// ---------------------------------------------------------------------------------------------
// 8. Painting

void DrawUnits(HDC hdc, const std::u16string& text, std::size_t from, std::size_t to, int x,
               int y) {
  if (to > from) TextOut(hdc, x, y, text.data() + from, static_cast<int>(to - from));
}

void PaintContent(HWND hwnd, const EditState& state, HDC hdc) {
  const RECT client = ClientRectOf(hwnd);
  FillSys(hdc, client, COLOR_WINDOW);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const bool focused = enabled && HasFocus(hwnd);
  const std::u16string& text = state.buffer.Text();
  const int top = LineTop(hwnd, state);
  const int lineHeight = FontHeight(state.font.font);

  SelectFont select(hdc, state.font.font);
  const int saved = SaveDC(hdc);
  IntersectClipRect(hdc, kMargin, 0, client.right - kMargin, client.bottom);
  SetBkMode(hdc, TRANSPARENT);
  const std::vector<int> run = MeasureRun(hdc, text, state.first, client.right - kMargin);
  const std::size_t last = state.first + run.size();
  const auto xOf = [&](std::size_t pos) {
    return kMargin + (pos <= state.first ? 0 : run[std::min(pos, last) - state.first - 1]);
  };
  // The selection shows only while the control has the focus.
  std::size_t selStart = std::clamp(state.buffer.SelStart(), state.first, last);
  std::size_t selEnd = std::clamp(state.buffer.SelEnd(), state.first, last);
  if (!focused) selStart = selEnd = last;

  SetTextColor(hdc, TextColor(enabled));
  DrawUnits(hdc, text, state.first, selStart, xOf(state.first), top);
  if (selEnd > selStart) {
    PaintHighlight(hdc, RECT{xOf(selStart), top, xOf(selEnd), top + lineHeight});
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    DrawUnits(hdc, text, selStart, selEnd, xOf(selStart), top);
    SetTextColor(hdc, TextColor(enabled));
  }
  DrawUnits(hdc, text, selEnd, last, xOf(selEnd), top);
  if (focused) {
    // A steady one-pixel caret: no blinking, so every frame of a run is the same.
    const int x = xOf(state.buffer.Caret());
    FillSys(hdc, RECT{x, top, x + 1, top + lineHeight}, COLOR_WINDOWTEXT);
  }
  RestoreDC(hdc, saved);
}

void OnPaint(HWND hwnd, const EditState& state) {
  PAINTSTRUCT ps{};
  const HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc) PaintContent(hwnd, state, hdc);
  EndPaint(hwnd, &ps);
}

// ---------------------------------------------------------------------------------------------
// 9. The procedure

LRESULT OnCreate(HWND hwnd, EditState& state, LPARAM lParam) {
  state.buffer.SetText(CreationText(lParam));
  KeepCaretVisible(hwnd, state);
  return 0;
}

void OnFocus(HWND hwnd, EditState& state, WORD code) {
  if (code == EN_KILLFOCUS) OnLButtonUp(state);
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, code);
}

LRESULT Dispatch(HWND hwnd, EditState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      return OnCreate(hwnd, state, lParam);
    case WM_PAINT:
      OnPaint(hwnd, state);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_SIZE:
    case WM_ENABLE:
      Redraw(hwnd, state);
      return 0;
    case WM_SETFONT:
      state.font.Set(hwnd, wParam, lParam);
      KeepCaretVisible(hwnd, state);
      return 0;
    case WM_GETFONT:
      return state.font.Get();
    case WM_SETTEXT:
      return OnSetText(hwnd, state, lParam);
    case WM_GETTEXT:
      return CopyTextOut(state.buffer.Text(), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return TextLength(state.buffer.Text());
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_SETFOCUS:
      OnFocus(hwnd, state, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      OnFocus(hwnd, state, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, state, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR:
      OnChar(hwnd, state, wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnLButtonDown(hwnd, state, wParam, lParam);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(hwnd, state, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp(state);
      return 0;
    case WM_CAPTURECHANGED:
      state.tracking = false;
      return 0;
    case WM_COPY:
      OnCopy(state);
      return 0;
    case WM_CUT:
      OnCut(hwnd, state);
      return 0;
    case WM_PASTE:
      OnPaste(hwnd, state);
      return 0;
    case WM_CLEAR:
      OnClear(hwnd, state);
      return 0;
    case EM_GETSEL:
      return OnGetSel(state, wParam, lParam);
    case EM_SETSEL:
      OnSetSel(hwnd, state, wParam, lParam);
      return 0;
    case EM_REPLACESEL:
      OnReplaceSel(hwnd, state, lParam);
      return 0;
    case EM_LIMITTEXT:
      OnLimitText(state, wParam);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(state.buffer.Limit());
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return RunWithState(States(), hwnd, msg, wParam, lParam, Dispatch);
}

}  // namespace platform::controls
