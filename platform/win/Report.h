// How the program speaks to the person who started it: one line on standard error that begins
// with the program's name, as command-line programs' lines do, and the exit statuses it ends
// with. Every room says its lines through here, so the name is the same in all of them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The statuses the process ends with.
enum ExitStatus : int {
  kExitSuccess = 0,
  // No window could be opened, or the display went away while the program ran.
  kExitFailure = 1,
  // A command line that is not understood, as for other command-line programs.
  kExitUsage = 2,
  // A second start that handed over to the running copy: the device's -1, as a process status.
  kExitAlreadyRunning = 255,
};

// The name the lines begin with: the executable's file name, as the program was started, until
// the entry point sets another (once, before any other thread starts).
void SetProgramName(std::string name);
// NUL-terminated and never changed once threads run, so a signal or an error handler may read it.
const char* ProgramName();

// Writes "<name>: <line>" and a line feed on standard error at once, the line in the user's
// language where the catalog has it (win/Translate.h).
void Say(std::string_view line);

}  // namespace platform
