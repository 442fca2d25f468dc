// CWinApp and the global services of the application: the one application object, its name
// (the executable's file name without directory and extension), its resources, message boxes.
#pragma once

#include <string>
#include <string_view>

#include "afx/AfxCmdTarget.h"
#include "afx/AfxString.h"
#include "win/WinTypes.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
  // A null name makes the platform name the application after the executable file.
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int ExitInstance();

  LPCTSTR m_pszAppName = nullptr;
  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;

  // Set by the start-up code before InitInstance: the name, unless the constructor was given
  // one, becomes platform::afx::ApplicationName(exePath).
  void SetNameFromExecutable(const std::string& exePath);

private:
  CString m_appName;
  bool m_nameGiven = false;
};

CWinApp* AfxGetApp();
// The resources dialogs, pictures and strings are loaded from: the program's own unless another
// set has been named (a null handle names the program's again).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);
HINSTANCE AfxGetInstanceHandle();
// A modal box owned by the active window, captioned with the application name, with
// MB_SETFOREGROUND; a type without an icon gets MB_ICONEXCLAMATION. The help id is not used here.
int AfxMessageBox(LPCTSTR text, UINT type = 0, UINT helpId = 0);

namespace platform::afx {

// The application's name for an executable path: the file name without directory (either
// separator) and without its last extension, decoded from UTF-8.
std::u16string ApplicationName(std::string_view exePath);

}  // namespace platform::afx
