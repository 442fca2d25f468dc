// The program's name on its lines, and the lines themselves.
#include "win/Report.h"
#include "win/Translate.h"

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

void Say(std::string_view said) {
  const std::string line = TranslatedLine(said);
  std::fprintf(stderr, "%s: %s\n", ProgramName(), line.c_str());
  std::fflush(stderr);
}

}  // namespace platform
