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
  m_appName = CString(std::u16string_view(platform::afx::ApplicationName(exePath)));
  m_pszAppName = m_appName;
}

namespace platform::afx {

namespace {

// Linux file names are bytes, UTF-8 by convention: decoded to UTF-16, with U+FFFD for every
// byte that does not begin a well-formed sequence (so a name is never misread, only marked).
std::u16string FromUtf8(std::string_view bytes) {
  std::u16string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      length = 1;
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      cp = lead & 0x1F;
      least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      cp = lead & 0x0F;
      least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      cp = lead & 0x07;
      least = 0x10000;
    }
    bool ok = length > 0 && i + static_cast<std::size_t>(length) <= bytes.size();
    for (int k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      ok = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    ok = ok && cp >= least && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    if (!ok) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace

std::u16string ApplicationName(std::string_view exePath) {
  const auto slash = exePath.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? exePath : exePath.substr(slash + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0) {
    name = name.substr(0, dot);
  }
  return FromUtf8(name);
}

}  // namespace platform::afx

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
