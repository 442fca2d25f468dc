// Shared helpers of the controls: window text, notifications, fonts and scoped DCs.
#include "controls/ControlCommon.h"

#include <algorithm>

#include "gdi/Gdi.h"
#include "text/Text.h"
#include "window/Window.h"

namespace platform::controls {

std::u16string_view ViewOf(LPCWSTR text) {
  return text ? std::u16string_view(text) : std::u16string_view();
}

LRESULT CopyTextOut(std::u16string_view text, WPARAM bufferLength, LPARAM buffer) {
  auto* out = reinterpret_cast<WCHAR*>(buffer);
  if (!out || bufferLength == 0) return 0;
  // Without a null in the text, find gives npos, the largest value, and min falls back to the full
  // size. For "Save" with bufferLength 3, stop is 4 and count is 2: "Sa" and a null are written
  // and 2 is returned.
  const std::size_t stop = std::min(text.find(u'\0'), text.size());
  const std::size_t count = std::min<std::size_t>(stop, bufferLength - 1);
  std::copy_n(text.data(), count, out);
  out[count] = u'\0';
  return static_cast<LRESULT>(count);
}

LRESULT TextLength(std::u16string_view text) {
  return static_cast<LRESULT>(std::min(text.find(u'\0'), text.size()));
}

// An engaged result means the message is answered, even when it holds 0 as for WM_SETFONT; callers
// must test for nullopt, not for zero.
std::optional<LRESULT> OnFontOrTextMessage(HWND hwnd, std::u16string& text, FontSlot& font,
                                           UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFONT:
      font.Set(hwnd, wParam, lParam);
      return 0;
    case WM_GETFONT:
      return font.Get();
    case WM_SETTEXT:
      // The assignment copies the characters, so the sender's buffer need not outlive the message;
      // a null lParam clears the text.
      text = ViewOf(reinterpret_cast<LPCWSTR>(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case WM_GETTEXT:
      return CopyTextOut(text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return TextLength(text);
    default:
      return std::nullopt;
  }
}

std::u16string CreationText(LPARAM createStruct) {
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(createStruct);
  // A resource id is a small integer in the pointer's place, so it must be ruled out before the
  // name is read as a string.
  if (!cs || !cs->lpszName || IS_INTRESOURCE(cs->lpszName)) return {};
  return std::u16string(cs->lpszName);
}

void Notify(HWND hwnd, WORD code) {
  const HWND parent = GetParent(hwnd);
  if (!parent) return;
  const auto id = static_cast<WORD>(GetDlgCtrlID(hwnd));
  // SendMessage returns only after the parent has handled the command, and the parent may destroy
  // the control meanwhile. Handlers therefore finish their own state changes before calling this.
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd));
}

DWORD StyleOf(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

RECT ClientRectOf(HWND hwnd) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  return rect;
}

bool HasFocus(HWND hwnd) {
  return GetFocus() == hwnd;
}

void FontSlot::Set(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Only the handle is kept; the slot never deletes the font, so whoever set it still owns it.
  font = reinterpret_cast<HFONT>(wParam);
  if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
}

MeasureDc::MeasureDc(HFONT font) : m_hdc(CreateCompatibleDC(nullptr)) {
  if (m_hdc && font) m_oldFont = SelectObject(m_hdc, font);
}

MeasureDc::~MeasureDc() {
  if (!m_hdc) return;
  // The caller's font has to leave the DC before the DC is deleted.
  if (m_oldFont) SelectObject(m_hdc, m_oldFont);
  DeleteDC(m_hdc);
}

WindowDc::WindowDc(HWND hwnd) : m_hwnd(hwnd), m_hdc(GetWindowDC(hwnd)) {}

WindowDc::~WindowDc() {
  if (m_hdc) ReleaseDC(m_hwnd, m_hdc);
}

SelectFont::SelectFont(HDC hdc, HFONT font) : m_hdc(hdc) {
  if (hdc && font) m_old = SelectObject(hdc, font);
}

SelectFont::~SelectFont() {
  if (m_old) SelectObject(m_hdc, m_old);
}

int FontHeight(HFONT font) {
  MeasureDc dc(font);
  TEXTMETRIC tm{};
  // A row or a line is never less than one pixel high, whatever the font says.
  if (!dc.get() || !GetTextMetrics(dc.get(), &tm)) return 1;
  return std::max<LONG>(tm.tmHeight, 1);
}

}  // namespace platform::controls
