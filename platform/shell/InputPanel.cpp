// The input panel: a touch keyboard of 240 x 80 pixels just above the menu bar. It never takes
// the focus; a tap on a key types into the focused control, so the program is usable on a touch
// screen with no keyboard.
#include <string>
#include <vector>

#include "gdi/Gdi.h"
#include "shell/Shell.h"
#include "shell/ShellState.h"
#include "text/Text.h"
#include "window/Window.h"

namespace platform::shell {

namespace {

constexpr const char16_t* kClassName = u"NorvaleInputPanel";
constexpr int kRows = 4;
constexpr int kRowHeight = kInputPanelHeight / kRows;

// Special keys, stored in the layout as code units below 0x20.
constexpr char16_t kBack = 0x08;
constexpr char16_t kEnter = 0x0D;
constexpr char16_t kShift = 0x0E;
constexpr char16_t kSpace = 0x20;

struct Key {
  char16_t code;
  RECT cell;  // in the panel's client pixels, the whole cell the key answers to
};

// Four rows of keys in the device's small-keyboard order, row by row; the widths in a row add
// up to 240. A press names its key by its index here.
std::vector<Key> Layout() {
  std::vector<Key> keys;
  auto add = [&keys](int row, char16_t code, int left, int right) {
    keys.push_back({code, RECT{left, row * kRowHeight, right, (row + 1) * kRowHeight}});
    return right;
  };
  auto addRow = [&add](int row, std::u16string_view codes, int start, int width) {
    int x = start;
    for (char16_t c : codes) x = add(row, c, x, x + width);
    return x;
  };
  add(0, kBack, addRow(0, u"1234567890-=", 0, 18), kScreenWidth);
  add(1, u'\\', addRow(1, u"qwertyuiop[]", 6, 18), kScreenWidth);
  add(2, kEnter, addRow(2, u"asdfghjkl;'", 12, 18), kScreenWidth);
  const int shiftRight = add(3, kShift, 0, 30);
  add(3, kSpace, addRow(3, u"zxcvbnm,./", shiftRight, 18), kScreenWidth);
  return keys;
}

PressTracker& KeyPress() {
  return State().keyPress;
}

char16_t Shifted(char16_t c) {
  static constexpr std::u16string_view plain = u"1234567890-=[]\\;',./";
  static constexpr std::u16string_view shifted = u"!@#$%^&*()_+{}|:\"<>?";
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
  const auto at = plain.find(c);
  return at == std::u16string_view::npos ? c : shifted[at];
}

std::u16string Label(char16_t code) {
  switch (code) {
    case kBack:
      return u"\u2190";
    case kEnter:
      return u"\u21B5";
    case kShift:
      return u"Shift";
    case kSpace:
      return u"space";
    default:
      return std::u16string(1, State().shiftLatched ? Shifted(code) : code);
  }
}

void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd, &ps);
  RECT all{0, 0, kScreenWidth, kInputPanelHeight};
  ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_3DFACE));
  HGDIOBJ oldFont = ::SelectObject(dc, KeyFont());
  ::SetBkMode(dc, TRANSPARENT);
  const std::vector<Key> keys = Layout();
  for (int k = 0; k < static_cast<int>(keys.size()); ++k) {
    const Key& key = keys[k];
    RECT box{key.cell.left + 1, key.cell.top + 1, key.cell.right - 1, key.cell.bottom - 1};
    // A key looks held for as long as the stylus that went down on it is, on it or not.
    const bool down = KeyPress().PressedPart() == k || (key.code == kShift && State().shiftLatched);
    ::FillRect(dc, &box, static_cast<HBRUSH>(::GetStockObject(down ? BLACK_BRUSH : WHITE_BRUSH)));
    ::FrameRect(dc, &box, ::GetSysColorBrush(COLOR_3DSHADOW));
    ::SetTextColor(dc, down ? RGB(255, 255, 255) : RGB(0, 0, 0));
    const std::u16string label = Label(key.code);
    ::DrawText(dc, label.c_str(), static_cast<int>(label.size()), &box,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  ::SelectObject(dc, oldFont);
  ::EndPaint(hwnd, &ps);
}

// The index of the key under the stylus, or kNone.
int KeyAt(LPARAM lParam) {
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const std::vector<Key> keys = Layout();
  for (int k = 0; k < static_cast<int>(keys.size()); ++k) {
    if (Contains(keys[k].cell, pt)) return k;
  }
  return PressTracker::kNone;
}

// Types one key into whichever control has the focus, the way a hardware key would arrive.
void Type(char16_t code) {
  HWND target = ::GetFocus();
  if (target == nullptr) target = ::GetActiveWindow();
  if (target == nullptr) return;
  switch (code) {
    case kShift:
      State().shiftLatched = !State().shiftLatched;
      return;
    case kBack:
    case kEnter: {
      const UINT vk = code == kBack ? VK_BACK : VK_RETURN;
      ::PostMessage(target, WM_KEYDOWN, vk, kKeyDownLParam);
      ::PostMessage(target, WM_KEYUP, vk, kKeyUpLParam);
      return;
    }
    default:
      ::PostMessage(target, WM_CHAR, State().shiftLatched ? Shifted(code) : code, 1);
      State().shiftLatched = false;
      return;
  }
}

void OnLButtonDown(HWND hwnd, LPARAM lParam) {
  KeyPress().Press(hwnd, KeyAt(lParam));
  if (KeyPress().IsPressed()) ::InvalidateRect(hwnd, nullptr, FALSE);
}

void OnLButtonUp(HWND hwnd, LPARAM lParam) {
  if (!KeyPress().IsPressed()) return;
  const int key = KeyPress().PressedPart();
  if (KeyPress().Release(KeyAt(lParam))) Type(Layout()[key].code);
  ::InvalidateRect(hwnd, nullptr, FALSE);
}

void OnCaptureChanged(HWND hwnd) {
  if (KeyPress().Cancel()) ::InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT InputPanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      OnPaint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      OnLButtonDown(hwnd, lParam);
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

void RegisterInputPanelClass() {
  RegisterShellClass(kClassName, &InputPanelProc);
}

std::vector<InputPanelKey> InputPanelKeys() {
  std::vector<InputPanelKey> named;
  for (const Key& key : Layout()) {
    std::u16string name;
    switch (key.code) {
      case kBack:
        name = u"Backspace";
        break;
      case kEnter:
        name = u"Enter";
        break;
      case kShift:
        name = u"Shift";
        break;
      case kSpace:
        name = u"Space";
        break;
      default:
        name = Label(key.code);
        break;
    }
    named.push_back({std::move(name), key.cell});
  }
  return named;
}

HWND CreateInputPanel() {
  const int top = kScreenHeight - kMenuBarHeight - kInputPanelHeight;
  return CreateShellWindow(kClassName, false, RECT{0, top, kScreenWidth, top + kInputPanelHeight},
                           nullptr);
}

}  // namespace platform::shell
