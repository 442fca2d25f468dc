// --help, --version and the refusal of anything else.
#include "start/CommandLine.h"

#include "win/Report.h"
#include "win/Translate.h"

namespace platform::start {
namespace {

// An argument as it is quoted back: control characters (an escape sequence, a line break)
// would let an argument rewrite the user's terminal or spill over lines, so they become '?'.
std::string Printable(std::string_view argument) {
  std::string out(argument);
  for (char& c : out) {
    // Where char is signed, a byte of 0x80 or above would be negative and pass the test below
    // 0x20. Through the cast the two UTF-8 bytes of "é", 0xC3 and 0xA9, stay as they are, while an
    // escape, 0x1B, becomes '?'.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return out;
}

// The exit statuses are plain digits inside the translated text, so a change to kExitUsage has to
// be made here by hand too.
std::string Help(std::string_view program) {
  return Filled(
      Tr("Usage: {program} [--help | --version]\n"
         "Spells a short text out: a radio code word for each character, its Morse pattern\n"
         "with a flashing lamp, and hand-sign pictures. The program takes no arguments.\n"
         "\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Environment:\n"
         "  NORVALE_SCALE    the window's scale factor, 1 to 8 (chosen to fit the\n"
         "                   display when unset)\n"
         "  NORVALE_BACKEND  wayland, x11 or sdl2: the display back end (wayland where\n"
         "                   WAYLAND_DISPLAY names a compositor that answers, else x11\n"
         "                   where an X display answers, else sdl2)\n"
         "\n"
         "Exit status: 0 when the program ends normally, 1 when no window can be opened\n"
         "or the window or display is lost, 2 for an unknown option, 255 when Norvale is\n"
         "already running (it is asked to come to the front instead).\n"),
      {{"program", program}});
}

}  // namespace

// `args` must leave out the program's own name, since whatever is not one of the two options is
// refused. Nothing is printed here: the texts and the exit code go back in the outcome.
CommandLineOutcome ReadCommandLine(std::span<const char* const> args, std::string_view program,
                                   std::string_view version) {
  CommandLineOutcome outcome;
  bool help = false;
  bool showVersion = false;
  for (const char* arg : args) {
    // A string_view cannot be built from a null pointer; a null argument is read as empty and so
    // refused as option ''.
    const std::string_view argument = arg != nullptr ? arg : "";
    if (argument == "--help") {
      help = true;
    } else if (argument == "--version") {
      showVersion = true;
    } else {
      // Refusing inside the loop lets an unknown option win over a --help before it: "--help
      // --bogus" gives the usage error, and only the first unknown option is named.
      outcome.run = false;
      outcome.exitCode = kExitUsage;
      outcome.err = Filled(Tr("{program}: unknown option '{option}'\n"
                              "Try '{program} --help' for more information.\n"),
                           {{"program", program}, {"option", Printable(argument)}});
      return outcome;
    }
  }
  // With both options given, help wins in either order.
  if (help) {
    outcome.run = false;
    outcome.out = Help(program);
  } else if (showVersion) {
    outcome.run = false;
    outcome.out = Filled(Tr("{program} {version}\n"), {{"program", program}, {"version", version}});
  }
  return outcome;
}

std::string_view ProgramVersion() {
  return NORVALE_VERSION;
}

}  // namespace platform::start
