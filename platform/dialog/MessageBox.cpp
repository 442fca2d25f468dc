// The message box: a dialog-class popup laid out for its text, painted by its own dialog
// procedure, with one OK button, run modally over its owner by the dialog's modal loop.
#include "dialog/MessageBox.h"

#include <algorithm>
#include <string_view>

#include "dialog/Dialog.h"
#include "dialog/DialogFocus.h"
#include "dialog/DialogState.h"
#include "dialog/MessageBoxIcon.h"
#include "dialog/MessageBoxLayout.h"
#include "dialog/ModalLoop.h"
#include "gdi/Gdi.h"
#include "text/Text.h"
#include "window/RunState.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace platform::dialog {

namespace {

// The box may be at most this wide on the 240-pixel screen, border and all.
constexpr int kMaxBoxWidth = 224;
constexpr int kMinButtonWidth = 60;
constexpr int kButtonPadding = 8;
constexpr const char16_t* kButtonLabel = u"OK";
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;

struct OpenBoxes {
  std::vector<OpenBox> boxes;  // innermost last
};

std::vector<OpenBox>& Boxes() {
  return window::RunState<OpenBoxes>().boxes;
}

// What the box's dialog procedure paints; lives on MessageBox's stack for the box's life.
struct BoxData {
  UINT type = 0;
  BoxLayout layout;
};

class OpenEntry {
public:
  explicit OpenEntry(OpenBox box) : m_hwnd(box.hwnd) { Boxes().push_back(std::move(box)); }
  ~OpenEntry() {
    auto& boxes = Boxes();
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                               [&](const OpenBox& b) { return b.hwnd == m_hwnd; }),
                boxes.end());
  }
  OpenEntry(const OpenEntry&) = delete;
  OpenEntry& operator=(const OpenEntry&) = delete;

private:
  HWND m_hwnd;
};

// A memory DC with the system font, for measuring the text before the box is shown.
class MeasuringDc {
public:
  MeasuringDc() : m_hdc(CreateCompatibleDC(nullptr)) {}
  ~MeasuringDc() {
    if (m_hdc) DeleteDC(m_hdc);
  }
  MeasuringDc(const MeasuringDc&) = delete;
  MeasuringDc& operator=(const MeasuringDc&) = delete;

  int Width(std::u16string_view text) const {
    SIZE size{};
    GetTextExtentPoint32(m_hdc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  int LineHeight() const {
    TEXTMETRIC tm{};
    GetTextMetrics(m_hdc, &tm);
    return tm.tmHeight;
  }

private:
  HDC m_hdc;
};

void Paint(HWND hwnd, const BoxData& data) {
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(hwnd, &ps);
  if (hdc == nullptr) return;
  const BoxLayout& layout = data.layout;
  DrawMessageBoxIcon(hdc, layout.icon.left, layout.icon.top, data.type);
  const COLORREF oldColor = SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  int y = layout.textOrigin.y;
  for (const auto& line : layout.lines) {
    TextOut(hdc, layout.textOrigin.x, y, line.c_str(), static_cast<int>(line.size()));
    y += layout.lineHeight;
  }
  SetBkMode(hdc, oldMode);
  SetTextColor(hdc, oldColor);
  EndPaint(hwnd, &ps);
}

INT_PTR BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM /*lParam*/) {
  const auto* data = reinterpret_cast<const BoxData*>(GetWindowLongPtr(hwnd, DWLP_USER));
  switch (msg) {
    case WM_PAINT:
      if (data == nullptr) return FALSE;
      Paint(hwnd, *data);
      return TRUE;
    case WM_COMMAND:
      // The button, Enter, Esc and a close request (a cancel) all close the box with IDOK, the
      // only answer a box with one button has.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(hwnd, IDOK);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

SIZE NonClientSize(HWND hwnd) {
  RECT window{};
  RECT client{};
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  return {(window.right - window.left) - client.right,
          (window.bottom - window.top) - client.bottom};
}

}  // namespace

std::vector<OpenBox> OpenMessageBoxes() {
  return Boxes();
}

}  // namespace platform::dialog

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  using namespace platform::dialog;
  EnsureRegistered();
  const std::u16string body = text ? text : u"";
  const std::u16string title = caption ? caption : u"Error";
  owner = ModalOwner(owner ? owner : GetActiveWindow());

  HWND hwnd = CreateWindowEx(0, MAKEINTRESOURCE(kDialogClassAtom), title.c_str(), kBoxStyle, 0, 0,
                             kMaxBoxWidth, kMaxBoxWidth, owner, nullptr, nullptr, nullptr);
  if (hwnd == nullptr) return 0;
  auto state = AttachDialog(hwnd);
  state->units = MeasureBaseUnits(nullptr);

  const MeasuringDc dc;
  const SIZE frame = NonClientSize(hwnd);
  BoxMetrics metrics;
  metrics.lineHeight = dc.LineHeight();
  metrics.maxClientWidth = kMaxBoxWidth - frame.cx;
  metrics.buttonWidth = std::max(kMinButtonWidth, dc.Width(kButtonLabel) + 2 * kButtonPadding);
  metrics.buttonHeight = metrics.lineHeight + 2 * kButtonPadding;
  metrics.hasIcon = (type & MB_ICONMASK) != 0;
  BoxData data{type,
               LayOutMessageBox(body, metrics, [&](std::u16string_view s) { return dc.Width(s); })};

  const SIZE size{data.layout.client.cx + frame.cx, data.layout.client.cy + frame.cy};
  // Centred in the part of the screen the shell leaves free, so the OK button is never under the
  // input panel; a box taller than that space keeps its button in it and lets its top go higher.
  const RECT area = platform::window::WorkArea();
  int top = area.top + (area.bottom - area.top - size.cy) / 2;
  top = std::max(0, std::min(top, static_cast<int>(area.bottom) - size.cy));
  SetWindowPos(hwnd, nullptr, area.left + (area.right - area.left - size.cx) / 2, top, size.cx,
               size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowLongPtr(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(&data));
  SetWindowLongPtr(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&BoxProc));

  const RECT& b = data.layout.button;
  HWND button = CreateWindowEx(
      0, u"Button", kButtonLabel, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, b.left,
      b.top, b.right - b.left, b.bottom - b.top, hwnd,
      reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(IDOK)), nullptr, nullptr);
  if (button == nullptr) {
    DestroyWindow(hwnd);
    return 0;
  }
  FocusControl(hwnd, button, false);

  OpenEntry entry({hwnd, title, body, type});
  RunModal(hwnd, owner);
  return IDOK;
}
