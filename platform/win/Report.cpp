// The program's name on its lines, and the lines themselves.
#include "win/Report.h"

#include <errno.h>

#include <cstdio>

namespace platform {
namespace {

std::string& Name() {
  static std::string name = program_invocation_short_name;
  return name;
}

}  // namespace

void SetProgramName(std::string name) {
  Name() = std::move(name);
}

const char* ProgramName() {
  return Name().c_str();
}

void Say(std::string_view line) {
  std::fprintf(stderr, "%s: %.*s\n", ProgramName(), static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

}  // namespace platform
