// The program's start-up and end on a running window system: shared by the real entry point
// and by tests that run the whole program on the headless screen.
#pragma once

#include <string>

namespace platform::afx {

// Names the application after `exePath`, gives the desktop window that name and the program's
// icon, calls InitInstance once and, when it returns FALSE, ExitInstance. Returns the exit code.
int RunApplication(const std::string& exePath);

}  // namespace platform::afx
