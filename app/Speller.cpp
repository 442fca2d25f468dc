// The application object and its start: one modal main dialog, then the program ends.
#include "Speller.h"

#include "SpellerDlg.h"

BEGIN_MESSAGE_MAP(CSpellerApp, CWinApp)
END_MESSAGE_MAP()

// No name of our own: the platform names the application after the executable file, and every
// message box is captioned with that name.
CSpellerApp::CSpellerApp() : CWinApp(NULL) {}

CSpellerApp theApp;

BOOL CSpellerApp::InitInstance() {
  CSpellerDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // Whichever way the dialog ended, the program is done: returning FALSE ends the process.
  return FALSE;
}
