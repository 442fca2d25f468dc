// CWinApp and the application-wide services: the one application object, its name and
// resources, and message boxes captioned with that name.
#include "afx/AfxApp.h"

#include "dialog/Dialog.h"
#include "resource/Resource.h"
#include "window/Window.h"

namespace {

CWinApp* g_app = nullptr;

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

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

void CWinApp::SetNameFromExecutable(const std::string& exePath) {
  if (m_nameGiven) return;
  std::string name = exePath.substr(exePath.find_last_of("/\\") + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  // File names are bytes; ours are ASCII, and anything else is shown as a replacement mark
  // rather than misread.
  std::u16string wide;
  for (unsigned char c : name) wide.push_back(c < 0x80 ? static_cast<char16_t>(c) : u'\uFFFD');
  m_appName = CString(std::u16string_view(wide));
  m_pszAppName = m_appName;
}

CWinApp* AfxGetApp() { return g_app; }

HINSTANCE AfxGetResourceHandle() { return platform::resource::ProgramInstance(); }

HINSTANCE AfxGetInstanceHandle() { return platform::resource::ProgramInstance(); }

int AfxMessageBox(LPCTSTR text, UINT type, UINT /*helpId*/) {
  if ((type & MB_ICONMASK) == 0) type |= MB_ICONEXCLAMATION;
  type |= MB_SETFOREGROUND;
  HWND owner = ::GetActiveWindow();
  LPCTSTR caption = (g_app != nullptr) ? g_app->m_pszAppName : nullptr;
  return ::MessageBox(owner, text, caption, type);
}
