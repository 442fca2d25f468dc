// CWinApp and the application-wide services: the one application object, its name and
// resources, and message boxes captioned with that name.
#include "afx/AfxApp.h"

#include "dialog/Dialog.h"
#include "resource/Resource.h"
#include "win/Utf.h"
#include "window/Window.h"

namespace {

CWinApp* g_app = nullptr;
HINSTANCE g_resources = nullptr;  // null: the program's own

}  // namespace

CWinApp::CWinApp(LPCTSTR appName) {
  g_app = this;
  if (appName != nullptr) {
    m_appName = appName;
    m_nameGiven = true;
    m_pszAppName = m_appName;
  }
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

int CWinApp::ExitInstance() {
  return 0;
}

void CWinApp::SetNameFromExecutable(const std::string& exePath) {
  if (m_nameGiven) return;
  m_appName = CString(std::u16string_view(platform::afx::ApplicationName(exePath)));
  m_pszAppName = m_appName;
}

namespace platform::afx {

std::u16string ApplicationName(std::string_view exePath) {
  const auto slash = exePath.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? exePath : exePath.substr(slash + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
    name = name.substr(0, dot);
  }
  // Linux file names are bytes, UTF-8 by convention; bad bytes show as U+FFFD, never misread.
  return platform::Utf8ToUtf16(name);
}

}  // namespace platform::afx

CWinApp* AfxGetApp() {
  return g_app;
}

HINSTANCE AfxGetResourceHandle() {
  return g_resources != nullptr ? g_resources : platform::resource::ProgramInstance();
}

void AfxSetResourceHandle(HINSTANCE resources) {
  g_resources = resources;
}

HINSTANCE AfxGetInstanceHandle() {
  return platform::resource::ProgramInstance();
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT /*helpId*/) {
  if ((type & MB_ICONMASK) == 0) type |= MB_ICONEXCLAMATION;
  type |= MB_SETFOREGROUND;
  HWND owner = ::GetActiveWindow();
  LPCTSTR caption = (g_app != nullptr) ? g_app->m_pszAppName : nullptr;
  return ::MessageBox(owner, text, caption, type);
}
