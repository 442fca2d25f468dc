// The moment the application's main window begins to close. The program may run on for a while
// after it (a playback in progress finishes first), but from then on it is on its way out: the
// entry point uses this to stop counting as the running copy of the program.
#pragma once

#include <functional>

namespace platform::afx {

// `handler` runs on the program's thread the first time the dialog that is the application's
// main window (CWinApp::m_pMainWnd) gets a close request it does not refuse, or is ended, before
// either takes effect, and then is dropped. Setting another replaces it; an empty one removes it.
void SetMainWindowClosingHandler(std::function<void()> handler);

// Called by CDialog when the main window gets a close request (WM_CLOSE), when it is ended
// (EndDialog), and when its modal loop has ended whichever way; runs the handler if one is
// still set.
void MainWindowClosing();

}  // namespace platform::afx
