// The command line: --help and --version print to standard output and exit 0, anything else is
// refused on standard error with exit status 2, and no arguments run the program.
#include "start/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::start::CommandLineOutcome;
using platform::start::ReadCommandLine;

CommandLineOutcome Read(const std::vector<const char*>& args) {
  return ReadCommandLine(args, "norvale", "1.0.0.2");
}

TEST(CommandLine, EachCaseAndItsExitStatus) {
  struct Case {
    std::vector<const char*> args;
    bool run;
    int exitCode;
    std::string out;  // the first line of standard output
    std::string err;  // all of standard error
  };
  const std::string usageLine = "Usage: norvale [--help | --version]";
  const auto unknown = [](const std::string& quoted) {
    return "norvale: unknown option '" + quoted + "'\nTry 'norvale --help' for more information.\n";
  };
  const std::vector<Case> cases = {
      {{}, true, 0, "", ""},
      {{"--version"}, false, 0, "norvale 1.0.0.2", ""},
      {{"--help"}, false, 0, usageLine, ""},
      {{"--version", "--help"}, false, 0, usageLine, ""},  // help wins, in either order
      {{"--help", "--version"}, false, 0, usageLine, ""},
      {{"--help", "--help"}, false, 0, usageLine, ""},
      {{"-h"}, false, 2, "", unknown("-h")},
      {{"--verbose"}, false, 2, "", unknown("--verbose")},
      {{"--help=all"}, false, 2, "", unknown("--help=all")},
      {{"--Version"}, false, 2, "", unknown("--Version")},
      {{"word"}, false, 2, "", unknown("word")},  // the program takes no arguments at all
      {{""}, false, 2, "", unknown("")},
      {{"--help", "-x"}, false, 2, "", unknown("-x")},  // a mistake is never ignored
      {{"-x", "-y"}, false, 2, "", unknown("-x")},      // the first one is named
      // What would move the cursor or start a new line is not echoed to the terminal.
      {{"a\x1b[2Jb\nc"}, false, 2, "", unknown("a?[2Jb?c")},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const char* a : c.args) shown += std::string("[") + a + "]";
    SCOPED_TRACE(shown);
    const CommandLineOutcome got = Read(c.args);
    EXPECT_EQ(got.run, c.run);
    EXPECT_EQ(got.exitCode, c.exitCode);
    EXPECT_EQ(got.out.substr(0, got.out.find('\n')), c.out);
    if (!got.out.empty()) {
      EXPECT_EQ(got.out.back(), '\n');
    }
    EXPECT_EQ(got.err, c.err);
  }
}

TEST(CommandLine, HelpNamesTheOptionsTheScaleAndTheExitStatuses) {
  const std::string help = Read({"--help"}).out;
  for (const char* part : {"--help", "--version", "NORVALE_SCALE", "1 to 8", "255"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
  for (std::size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos;
       start = end + 1)
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
}

TEST(CommandLine, TheVersionIsTheProjects) {
  const std::string_view version = platform::start::ProgramVersion();
  EXPECT_FALSE(version.empty());
  EXPECT_EQ(Read({"--version"}).out, "norvale " + std::string(version) + "\n");
}

}  // namespace
