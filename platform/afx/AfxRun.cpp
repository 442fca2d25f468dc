// The application's life on a running window system: name, InitInstance, ExitInstance.
#include "afx/AfxRun.h"

#include <vector>

#include "afx/AfxApp.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "resource/Resource.h"
#include "window/Desktop.h"
#include "window/Window.h"

namespace platform::afx {

namespace {

// The desktop window carries the program's own icon (the icon group 128 when there is one).
void ShowIdentity(CWinApp& app) {
  window::SetDesktopTitle(std::u16string(app.m_pszAppName ? app.m_pszAppName : u""));
  HICON icon = ::LoadIconSized(resource::ProgramInstance(), MAKEINTRESOURCE(128), 32, 32);
  if (icon == nullptr) return;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
  if (gdi::IconPixels(icon, &width, &height, &argb)) window::SetDesktopIcon(width, height, argb);
  ::DestroyIcon(icon);
}

}  // namespace

int RunApplication(const std::string& exePath) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  app->SetNameFromExecutable(exePath);
  app->m_hInstance = resource::ProgramInstance();
  ShowIdentity(*app);

  if (app->InitInstance()) {
    // An application that keeps running after InitInstance has its own message loop here.
    MSG msg;
    while (::GetMessage(&msg, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  return app->ExitInstance();
}

}  // namespace platform::afx
