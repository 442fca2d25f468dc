// The static control: aligned text on the background its parent chooses, or a picture
// (SS_BITMAP) that it sizes itself to and, when given a new one, draws and presents at once.
#include <memory>
#include <optional>

#include "controls/ControlCommon.h"
#include "controls/ControlPaint.h"
#include "controls/ControlProcs.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "resource/Resource.h"
#include "text/Text.h"
#include "window/RunState.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace platform::controls {

namespace {

struct StaticState {
  std::u16string text;
  FontSlot font;
  HBITMAP bitmap = nullptr;
  // The control loaded `bitmap` from its template and deletes it when destroyed; a bitmap
  // given by STM_SETIMAGE belongs to whoever gave it, and so does the one it replaced.
  bool ownsBitmap = false;
};

StateTable<StaticState>& States() {
  return window::RunState<StateTable<StaticState>>();
}

DWORD TypeOf(HWND hwnd) {
  return StyleOf(hwnd) & SS_TYPEMASK;
}

// A picture named by resource id: MAKEINTRESOURCE(id), or the text "#id".
std::optional<WORD> PictureId(LPCWSTR name) {
  if (!name) return std::nullopt;
  if (IS_INTRESOURCE(name)) {
    const WORD id = LOWORD(reinterpret_cast<std::uintptr_t>(name));
    return id ? std::optional<WORD>(id) : std::nullopt;
  }
  if (name[0] != u'#') return std::nullopt;
  unsigned value = 0;
  std::size_t i = 1;
  for (; name[i] >= u'0' && name[i] <= u'9' && value <= 0xFFFF; ++i)
    value = value * 10 + (name[i] - u'0');
  if (i == 1 || name[i] != u'\0' || value == 0 || value > 0xFFFF) return std::nullopt;
  return static_cast<WORD>(value);
}

HBITMAP LoadPicture(const CREATESTRUCT& cs) {
  const HINSTANCE instance = cs.hInstance ? cs.hInstance : resource::ProgramInstance();
  if (const std::optional<WORD> id = PictureId(cs.lpszName)) {
    return LoadBitmap(instance, MAKEINTRESOURCE(*id));
  }
  if (cs.lpszName && !IS_INTRESOURCE(cs.lpszName) && cs.lpszName[0] != u'\0') {
    return LoadBitmap(instance, cs.lpszName);
  }
  return nullptr;
}

// The template's width and height do not count: the client becomes the picture's size.
// Returns whether the size changed.
bool SizeToBitmap(HWND hwnd, HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !gdi::IsLiveObject(bitmap) || !GetObject(bitmap, sizeof info, &info)) return false;
  RECT window{};
  GetWindowRect(hwnd, &window);
  const RECT client = ClientRectOf(hwnd);
  const int frameX = (window.right - window.left) - client.right;
  const int frameY = (window.bottom - window.top) - client.bottom;
  if (client.right == info.bmWidth && client.bottom == info.bmHeight) return false;
  SetWindowPos(hwnd, nullptr, 0, 0, info.bmWidth + frameX, info.bmHeight + frameY,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

LRESULT OnCreate(HWND hwnd, StaticState& state, LPARAM lParam) {
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
  state.text = CreationText(lParam);
  if (cs && TypeOf(hwnd) == SS_BITMAP) {
    state.bitmap = LoadPicture(*cs);
    state.ownsBitmap = state.bitmap != nullptr;
    SizeToBitmap(hwnd, state.bitmap);
  }
  return 0;
}

void OnDestroy(StaticState& state) {
  if (state.ownsBitmap) DeleteObject(state.bitmap);
  state.ownsBitmap = false;
  state.bitmap = nullptr;
}

// The picture is on the display before this returns: each lamp flash is seen for its whole
// interval even though the caller sleeps right after.
LRESULT OnSetImage(HWND hwnd, StaticState& state, WPARAM type, LPARAM image) {
  if (type != IMAGE_BITMAP || TypeOf(hwnd) != SS_BITMAP) return 0;
  const HBITMAP previous = state.bitmap;
  state.bitmap = reinterpret_cast<HBITMAP>(image);
  state.ownsBitmap = false;
  // A smaller picture uncovers part of the parent, which is painted too before presenting.
  if (SizeToBitmap(hwnd, state.bitmap)) UpdateWindow(GetParent(hwnd));
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  window::PresentNow();
  return reinterpret_cast<LRESULT>(previous);
}

LRESULT OnGetImage(const StaticState& state, WPARAM type) {
  return type == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(state.bitmap) : 0;
}

// A bitmap deleted by someone else while the control still names it is not drawn at all.
void PaintBitmap(HDC hdc, HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !gdi::IsLiveObject(bitmap) || !GetObject(bitmap, sizeof info, &info)) return;
  const HDC memory = CreateCompatibleDC(hdc);
  if (!memory) return;
  if (const HGDIOBJ old = SelectObject(memory, bitmap)) {
    BitBlt(hdc, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
  }
  DeleteDC(memory);
}

UINT TextFormat(DWORD style) {
  UINT format = DT_LEFT;
  if ((style & SS_TYPEMASK) == SS_CENTER) format = DT_CENTER;
  if ((style & SS_TYPEMASK) == SS_RIGHT) format = DT_RIGHT;
  // Centring vertically is a single-line affair; otherwise the text may run over lines.
  return format | ((style & SS_CENTERIMAGE) ? DT_SINGLELINE | DT_VCENTER : DT_WORDBREAK);
}

void PaintContent(HWND hwnd, const StaticState& state, HDC hdc) {
  RECT client = ClientRectOf(hwnd);
  SelectFont select(hdc, state.font.font);
  // Defaults the parent may change in WM_CTLCOLORSTATIC; transparent text lies on its brush.
  SetTextColor(hdc, TextColor(IsWindowEnabled(hwnd) != FALSE));
  SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
  SetBkMode(hdc, TRANSPARENT);
  HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessage(GetParent(hwnd), WM_CTLCOLORSTATIC,
                                                      reinterpret_cast<WPARAM>(hdc),
                                                      reinterpret_cast<LPARAM>(hwnd)));
  if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
  FillRect(hdc, &client, brush);
  const DWORD style = StyleOf(hwnd);
  if ((style & SS_TYPEMASK) == SS_BITMAP) {
    PaintBitmap(hdc, state.bitmap);
  } else if (!state.text.empty()) {
    DrawText(hdc, state.text.c_str(), -1, &client, TextFormat(style));
  }
}

void OnPaint(HWND hwnd, const StaticState& state) {
  PAINTSTRUCT ps{};
  const HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc) PaintContent(hwnd, state, hdc);
  EndPaint(hwnd, &ps);
}

LRESULT Dispatch(HWND hwnd, StaticState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (const auto answer = OnFontOrTextMessage(hwnd, state.text, state.font, msg, wParam, lParam)) {
    return *answer;
  }
  switch (msg) {
    case WM_CREATE:
      return OnCreate(hwnd, state, lParam);
    case WM_DESTROY:
      OnDestroy(state);
      return 0;
    case WM_PAINT:
      OnPaint(hwnd, state);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT fills with the parent's brush
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case STM_SETIMAGE:
      return OnSetImage(hwnd, state, wParam, lParam);
    case STM_GETIMAGE:
      return OnGetImage(state, wParam);
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return RunWithState(States(), hwnd, msg, wParam, lParam, Dispatch);
}

}  // namespace platform::controls
