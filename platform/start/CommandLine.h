// The program's command line. On the device it takes no arguments; on the desktop it answers
// --help and --version as any installed program does, and refuses everything else.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform::start {

// What the command line asks for: run the program, or print `out` (standard output) and `err`
// (standard error) and exit with `exitCode` without opening a display.
struct CommandLineOutcome {
  bool run = true;
  int exitCode = 0;
  std::string out;
  std::string err;
};

// `args` are the arguments after the program's own name; `program` is the name used in the
// messages, `version` the program's version ("1.0.0.2").
CommandLineOutcome ReadCommandLine(std::span<const char* const> args, std::string_view program,
                                   std::string_view version);

// The project's version, as the build gives it.
std::string_view ProgramVersion();

}  // namespace platform::start
