// The input panel: a touch keyboard of 240 x 80 pixels just above the menu bar. It never takes
// the focus; a tap on a key types into the focused control, so the program is usable on a touch
// screen with no keyboard.
#include <array>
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
  int left;
  int right;
};

// Four rows of keys in the device's small-keyboard order; widths in pixels add up to 240.
std::array<std::vector<Key>, kRows> Layout() {
  std::array<std::vector<Key>, kRows> rows;
  auto addRow = [&rows](int row, std::u16string_view keys, int start, int width) {
    int x = start;
    for (char16_t c : keys) {
      rows[row].push_back({c, x, x + width});
      x += width;
    }
    return x;
  };
  int x = addRow(0, u"1234567890-=", 0, 18);
  rows[0].push_back({kBack, x, kScreenWidth});
  x = addRow(1, u"qwertyuiop[]", 6, 18);
  rows[1].push_back({u'\\', x, kScreenWidth});
  x = addRow(2, u"asdfghjkl;'", 12, 18);
  rows[2].push_back({kEnter, x, kScreenWidth});
  rows[3].push_back({kShift, 0, 30});
  x = addRow(3, u"zxcvbnm,./", 30, 18);
  rows[3].push_back({kSpace, x, kScreenWidth});
  return rows;
}

struct PanelState {
  bool shift = false;
  int pressedRow = -1;
  int pressedKey = -1;
};

PanelState& Panel() {
  static PanelState state;
  return state;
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
      return std::u16string(1, Panel().shift ? Shifted(code) : code);
  }
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd, &ps);
  RECT all{0, 0, kScreenWidth, kInputPanelHeight};
  ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_3DFACE));
  HGDIOBJ oldFont = ::SelectObject(dc, KeyFont());
  ::SetBkMode(dc, TRANSPARENT);
  const auto rows = Layout();
  for (int r = 0; r < kRows; ++r) {
    for (int k = 0; k < static_cast<int>(rows[r].size()); ++k) {
      const Key& key = rows[r][k];
      RECT box{key.left + 1, r * kRowHeight + 1, key.right - 1, (r + 1) * kRowHeight - 1};
      const bool down = (Panel().pressedRow == r && Panel().pressedKey == k) ||
                        (key.code == kShift && Panel().shift);
      ::FillRect(dc, &box, static_cast<HBRUSH>(::GetStockObject(down ? BLACK_BRUSH : WHITE_BRUSH)));
      ::FrameRect(dc, &box, ::GetSysColorBrush(COLOR_3DSHADOW));
      ::SetTextColor(dc, down ? RGB(255, 255, 255) : RGB(0, 0, 0));
      const std::u16string label = Label(key.code);
      ::DrawText(dc, label.c_str(), static_cast<int>(label.size()), &box,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  ::SelectObject(dc, oldFont);
  ::EndPaint(hwnd, &ps);
}

bool HitKey(LPARAM lParam, int* row, int* index) {
  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  const int r = y / kRowHeight;
  if (y < 0 || r < 0 || r >= kRows) return false;
  const auto rows = Layout();
  for (int k = 0; k < static_cast<int>(rows[r].size()); ++k) {
    if (x >= rows[r][k].left && x < rows[r][k].right) {
      *row = r;
      *index = k;
      return true;
    }
  }
  return false;
}

// Types one key into whichever control has the focus, the way a hardware key would arrive.
void Type(char16_t code) {
  HWND target = ::GetFocus();
  if (target == nullptr) target = ::GetActiveWindow();
  if (target == nullptr) return;
  switch (code) {
    case kShift:
      Panel().shift = !Panel().shift;
      return;
    case kBack:
    case kEnter: {
      const UINT vk = code == kBack ? VK_BACK : VK_RETURN;
      ::PostMessage(target, WM_KEYDOWN, vk, 1);
      ::PostMessage(target, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
      return;
    }
    default:
      ::PostMessage(target, WM_CHAR, Panel().shift ? Shifted(code) : code, 1);
      Panel().shift = false;
      return;
  }
}

LRESULT InputPanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      int row = -1;
      int key = -1;
      if (HitKey(lParam, &row, &key)) {
        Panel().pressedRow = row;
        Panel().pressedKey = key;
        ::SetCapture(hwnd);
        ::InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      if (Panel().pressedRow < 0) return 0;
      int row = -1;
      int key = -1;
      const bool same =
          HitKey(lParam, &row, &key) && row == Panel().pressedRow && key == Panel().pressedKey;
      Panel().pressedRow = -1;
      Panel().pressedKey = -1;
      ::ReleaseCapture();
      if (same) Type(Layout()[row][key].code);
      ::InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    default:
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterInputPanelClass() {
  RegisterShellClass(kClassName, &InputPanelProc);
}

HWND CreateInputPanel() {
  Panel() = {};
  const int top = kScreenHeight - kMenuBarHeight - kInputPanelHeight;
  return CreateShellWindow(kClassName, false, RECT{0, top, kScreenWidth, top + kInputPanelHeight},
                           nullptr);
}

}  // namespace platform::shell
