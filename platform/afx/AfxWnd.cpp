// CWnd and the control wrappers: thin forwarding to the window manager on the held handle.
#include "afx/AfxWnd.h"

#include <algorithm>
#include <vector>

#include "window/Window.h"

// Turns each operation into a call or message on m_hWnd, keeping no other state, so the window
// itself holds the text, selection and images. A wrapper has to be bound with Attach before its
// operations reach a window. Texts are read in two steps, first the length and then the
// characters, written straight into a CString's buffer.
void CWnd::SetWindowText(LPCTSTR text) {
  ::SetWindowText(m_hWnd, text);
}

void CWnd::GetWindowText(CString& text) const {
  const int length = ::GetWindowTextLength(m_hWnd);
  if (length <= 0) {
    text.Empty();
    return;
  }
  // One extra character leaves room for the null: a text of 5 asks for 6, and ReleaseBuffer then
  // cuts the string back to the 5 copied.
  LPTSTR buffer = text.GetBuffer(length + 1);
  const int copied = ::GetWindowText(m_hWnd, buffer, length + 1);
  // A negative count must not get through, because ReleaseBuffer would take it as a request to
  // search for the first null.
  text.ReleaseBuffer(std::max(copied, 0));
}

int CWnd::GetWindowTextLength() const {
  return ::GetWindowTextLength(m_hWnd);
}

LRESULT CWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(m_hWnd, msg, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(m_hWnd, msg, wParam, lParam);
}

void CWnd::GetClientRect(LPRECT rect) const {
  ::GetClientRect(m_hWnd, rect);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
  ::InvalidateRect(m_hWnd, rect, erase);
}

void CWnd::Invalidate(BOOL erase) {
  ::InvalidateRect(m_hWnd, nullptr, erase);
}

BOOL CWnd::ShowWindow(int cmd) {
  return ::ShowWindow(m_hWnd, cmd);
}

BOOL CWnd::EnableWindow(BOOL enable) {
  return ::EnableWindow(m_hWnd, enable);
}

CWnd* CWnd::SetFocus() {
  ::SetFocus(m_hWnd);
  return nullptr;  // no window objects are kept for other handles
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;

  RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  // An alternateOwner that holds no handle still takes precedence over the real owner, and the
  // window is then centred on the screen.
  HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
  RECT centreOn = area;
  if (owner != nullptr) ::GetWindowRect(owner, &centreOn);

  // On a 240 by 320 screen without an owner, a window of 100 by 60 lands at x = 120 - 50 = 70 and
  // y = 160 - 30 = 130.
  int x = (centreOn.left + centreOn.right) / 2 - width / 2;
  int y = (centreOn.top + centreOn.bottom) / 2 - height / 2;
  // Pushed back inside the screen where it would stick out.
  x = std::max(area.left, std::min(x, static_cast<int>(area.right) - width));
  // The lower bound is applied last, so it wins when the window is too big: 400 high on a 320
  // screen gives a limit of -80, and y becomes 0, keeping the top edge visible.
  y = std::max(area.top, std::min(y, static_cast<int>(area.bottom) - height));

  // A child is placed in its parent's client coordinates; a top level stays in screen ones.
  // (GetParent is no test: a top level answers it with its owner.)
  const auto style = static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
  if (HWND parent = ::GetParent(m_hWnd); parent != nullptr && (style & WS_CHILD) != 0) {
    POINT pt{x, y};
    ::ScreenToClient(parent, &pt);
    x = pt.x;
    y = pt.y;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::SetIcon(HICON icon, BOOL bigIcon) {
  ::SendMessage(m_hWnd, WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL,
                reinterpret_cast<LPARAM>(icon));
}

void CWnd::SetFont(HFONT font, BOOL redraw) {
  ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

// A bound wrapper refuses every handle, even the one it holds, so Detach must come first. The
// wrapper does not own the window: its destructor leaves the window alone.
BOOL CWnd::Attach(HWND hwnd) {
  if (hwnd == nullptr || m_hWnd != nullptr) return FALSE;
  m_hWnd = hwnd;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  m_hWnd = nullptr;
  return hwnd;
}

// Passes back the handle the message returns, and deletes neither bitmap.
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(
      ::SendMessage(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

int CListBox::GetCount() const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0));
}

int CListBox::GetCurSel() const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0));
}

int CListBox::SetCurSel(int index) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0));
}

int CListBox::AddString(LPCTSTR text) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

void CListBox::ResetContent() {
  ::SendMessage(m_hWnd, LB_RESETCONTENT, 0, 0);
}

// Returns the number of characters copied, or the negative answer of the list box, in which case
// `text` ends up empty.
int CListBox::GetText(int index, CString& text) const {
  const LRESULT length = ::SendMessage(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) {
    text.Empty();
    return static_cast<int>(length);
  }
  // LB_GETTEXT carries no buffer size, so the buffer must be sized from LB_GETTEXTLEN beforehand.
  LPTSTR buffer = text.GetBuffer(static_cast<int>(length) + 1);
  const LRESULT copied = ::SendMessage(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index),
                                       reinterpret_cast<LPARAM>(buffer));
  text.ReleaseBuffer(copied < 0 ? 0 : static_cast<int>(copied));
  return static_cast<int>(copied);
}
