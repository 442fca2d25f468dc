// CDialog: the modal loop is the platform's dialog box; this class routes the dialog's messages
// to the program's overrides and message map, and applies the Pocket PC layout and menu bar.
#include "afx/AfxDialog.h"

#include <new>

#include "afx/AfxApp.h"
#include "afx/AfxExceptions.h"
#include "afx/MainWindowClosing.h"
#include "dialog/Dialog.h"
#include "window/Desktop.h"
#include "window/Window.h"

namespace {

// The desktop window carries the main window's caption, as the navigation bar shows it: from the
// template when the dialog starts, and whatever it is set to later.
void ShowCaptionOnDesktop(const CDialog& dialog, const char16_t* caption) {
  const CWinApp* app = AfxGetApp();
  if (app == nullptr || app->m_pMainWnd != &dialog) return;
  platform::window::SetDesktopTitle(caption != nullptr ? caption : u"");
}

// Every message of an MFC-style dialog passes here. A platform exception escaping a handler
// abandons that handler, is reported, and leaves the dialog running: memory exhaustion as
// "Out of memory.", every other one with its own text.
INT_PTR AfxDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CDialog* dialog = nullptr;
  if (msg == WM_INITDIALOG) {
    dialog = reinterpret_cast<CDialog*>(lParam);
    ::SetWindowLongPtr(hwnd, DWLP_USER, lParam);
    if (dialog != nullptr) dialog->m_hWnd = hwnd;
  } else {
    dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtr(hwnd, DWLP_USER));
  }
  if (dialog == nullptr) return FALSE;
  if (msg == WM_INITDIALOG) {
    WCHAR caption[256] = {};
    ::GetWindowText(hwnd, caption, 256);
    ShowCaptionOnDesktop(*dialog, caption);
  } else if (msg == WM_SETTEXT) {
    // Seen before the window keeps the text; the dialog's default handling always keeps it.
    ShowCaptionOnDesktop(*dialog, reinterpret_cast<const char16_t*>(lParam));
  }
  try {
    return dialog->HandleDialogMessage(msg, wParam, lParam);
  } catch (const std::bad_alloc&) {
    AfxMessageBox(u"Out of memory.", MB_OK | MB_ICONEXCLAMATION, 0);
  } catch (const CException& e) {
    AfxMessageBox(e.ReportText().c_str(), MB_OK | MB_ICONEXCLAMATION, 0);
  }
  return TRUE;
}

}  // namespace

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Bound on the first exchange only. A wrapper whose window has gone (with an earlier run of
  // the same dialog object) is free again, as its control went with that dialog.
  if (control.m_hWnd != nullptr && ::IsWindow(control.m_hWnd)) return;
  control.m_hWnd = nullptr;
  HWND child = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
  if (child == nullptr) throw CNotSupportedException();
  control.Attach(child);
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
  platform::shell::EnsureShell();
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  const INT_PTR result =
      ::DialogBoxParam(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<WORD>(m_nIDTemplate)),
                       owner, &AfxDlgProc, reinterpret_cast<LPARAM>(this));
  // The window and its menu bar are gone with the dialog box.
  m_hWnd = nullptr;
  m_hMenuBar = nullptr;
  if (IsMainWindow()) {
    // A loop that ended without EndDialog (a quit message) closed the main window too.
    platform::afx::MainWindowClosing();
    AfxGetApp()->m_pMainWnd = nullptr;
  }
  return result;
}

void CDialog::EndDialog(int result) {
  // The main window's closing begins here, although the dialog ends only once the running
  // handler has returned: whoever waits for it is told first.
  if (IsMainWindow()) platform::afx::MainWindowClosing();
  ::EndDialog(m_hWnd, result);
}

bool CDialog::IsMainWindow() const {
  const CWinApp* app = AfxGetApp();
  return app != nullptr && app->m_pMainWnd == this;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CNotSupportedException& e) {
    AfxMessageBox(e.ReportText().c_str(), MB_OK | MB_ICONEXCLAMATION, 0);
    // A dialog whose controls cannot be bound is not usable: it ends with -1. A failed saving
    // exchange only refuses what asked for it (OnOK then leaves the dialog open).
    if (!saveAndValidate) EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

INT_PTR CDialog::HandleDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      // Every modal dialog gets an empty menu bar: the placeholder bar, its one button removed.
      SHMENUBARINFO mbi{};
      mbi.cbSize = sizeof(mbi);
      mbi.hwndParent = m_hWnd;
      mbi.dwFlags = SHCMBF_EMPTYBAR;
      mbi.nToolBarId = IDR_PLACEHOLDER_MENUBAR;
      mbi.hInstRes = AfxGetResourceHandle();
      if (SHCreateMenuBar(&mbi)) {
        m_hMenuBar = mbi.hwndMB;
        ::SendMessage(m_hMenuBar, TB_DELETEBUTTON, 0, 0);
      }
      return OnInitDialog();
    }
    case WM_COMMAND:
      return OnCommand(wParam, lParam);
    case WM_CLOSE: {
      // A close request becomes a click on the cancel button, which ends the dialog once it is
      // handled: later than this, when a playback is running. The main window's closing begins
      // here, unless a disabled cancel button refuses the request.
      HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
      if (IsMainWindow() && (cancel == nullptr || ::IsWindowEnabled(cancel)))
        platform::afx::MainWindowClosing();
      return FALSE;
    }
    case WM_ACTIVATE:
      SHHandleWMActivate(m_hWnd, wParam, lParam, &m_activateInfo, 0);
      return FALSE;
    case WM_SETTINGCHANGE:
      SHHandleWMSettingChange(m_hWnd, wParam, lParam, &m_activateInfo);
      return FALSE;
    default:
      return FALSE;
  }
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  ::SetForegroundWindow(m_hWnd);
  SHINITDLGINFO info{};
  info.dwMask = SHIDIM_FLAGS;
  info.hDlg = m_hWnd;
  info.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
  SHInitDialog(&info);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange* /*dx*/) {}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM /*lParam*/) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (OnCmdMsg(id, code)) return TRUE;
  if (code == BN_CLICKED) {
    if (id == IDOK) {
      OnOK();
      return TRUE;
    }
    if (id == IDCANCEL) {
      OnCancel();
      return TRUE;
    }
  }
  return FALSE;
}
