// CWnd and the control wrappers: a window object holding its handle, with the operations the
// program calls on its dialog and controls.
#pragma once

#include "afx/AfxCmdTarget.h"
#include "afx/AfxString.h"
#include "win/WinDefs.h"
#include "win/WinTypes.h"

class CWnd : public CCmdTarget {
public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  ~CWnd() override = default;

  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  // A window object stands for its handle wherever the API takes one, as the program expects.
  // NOLINTNEXTLINE(google-explicit-constructor)
  operator HWND() const { return m_hWnd; }

  void SetWindowText(LPCTSTR text);
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  void GetClientRect(LPRECT rect) const;
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void Invalidate(BOOL erase = TRUE);
  BOOL ShowWindow(int cmd);
  BOOL EnableWindow(BOOL enable = TRUE);
  CWnd* SetFocus();
  // Centres the window on its owner or, with none, on the whole screen, pushed back inside the
  // screen where it would stick out. Only the position changes.
  void CenterWindow(CWnd* alternateOwner = nullptr);
  void SetIcon(HICON icon, BOOL bigIcon);
  void SetFont(HFONT font, BOOL redraw = TRUE);

  // Binds the wrapper to an existing window (data exchange does this for controls).
  BOOL Attach(HWND hwnd);
  HWND Detach();
};

class CButton : public CWnd {};
class CEdit : public CWnd {};
class CStatic : public CWnd {
public:
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
};
class CListBox : public CWnd {
public:
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int AddString(LPCTSTR text);
  void ResetContent();
  int GetText(int index, CString& text) const;
};
