// A small program for the tests that need the check made by a real executable of its own: it
// checks for itself, with the folder given as its argument, as the program does at start.
// The first instance writes "P" to standard output and then 'p' or 'i' (it knew itself by its
// path, or by its file's identity), then "R" for each raise, and runs until standard input
// closes. A later start ends with 255 when it handed over, 3 when the holder could not be
// reached, 4 when the check was skipped (why on standard error), 5 when it could not listen.
#include <unistd.h>

#include <cstdio>

#include "instance/InstanceName.h"
#include "instance/SingleInstance.h"

int main(int argc, char** argv) {
  namespace si = platform::instance;
  if (argc != 2) return 64;
  si::Options options;
  options.runtimeDirOverride = argv[1];
  si::Outcome outcome =
      si::CheckSingleInstance(options, [](std::string) { (void)!::write(1, "R", 1); });
  switch (outcome.status) {
    case si::Status::Raised:
      return si::kAlreadyRunningExitCode & 0xFF;
    case si::Status::NoAnswer:
      return 3;
    case si::Status::Unchecked:
      std::fprintf(stderr, "%s\n", outcome.detail.c_str());
      return 4;
    case si::Status::Primary:
      break;
  }
  if (!outcome.guard->Listen()) return 5;
  const char* known = si::RunningExecutablePath().empty() ? "Pi" : "Pp";
  (void)!::write(1, known, 2);
  char ignored;
  while (::read(0, &ignored, 1) > 0) {
  }
  return 0;
}
