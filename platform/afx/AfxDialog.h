// CDialog and data exchange: a modal dialog made from a template of the program's resources,
// with the Pocket PC full-screen layout, the Done button and an empty menu bar.
#pragma once

#include "afx/AfxWnd.h"
#include "shell/Shell.h"

class CDataExchange {
public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate)
      : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
};

// Binds `control` to the dialog's child `id` on the first exchange; later exchanges do nothing.
// A wrapper whose window has been destroyed (a dialog object run again) is bound anew.
// A child the template lacks is an unsupported operation: the dialog shows so and ends with -1.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
public:
  CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Runs the dialog modally; IDOK, IDCANCEL, or -1 when it cannot be made.
  virtual INT_PTR DoModal();
  void EndDialog(int result);
  // Runs the data exchange; FALSE when it fails (the user has been told). A failed loading
  // exchange also ends the dialog with -1.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // The dialog procedure's entry into this object (public for the platform's dialog proc).
  INT_PTR HandleDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam);

protected:
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* dx);
  // WM_COMMAND: the message map first, then IDOK and IDCANCEL to OnOK and OnCancel.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

  UINT m_nIDHelp = 0;
  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

private:
  // This dialog is the application's main window (CWinApp::m_pMainWnd).
  bool IsMainWindow() const;

  SHACTIVATEINFO m_activateInfo{};
  HWND m_hMenuBar = nullptr;
};
