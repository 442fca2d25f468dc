// The program's entry point: the single-instance check, the desktop window, the window system on
// the real clock, then the application's own start and end.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "afx/AfxApp.h"
#include "afx/AfxRun.h"
#include "afx/BackendChoice.h"
#include "afx/CommandLine.h"
#include "afx/MainWindowClosing.h"
#include "afx/ProgramThread.h"
#include "afx/TerminationSignals.h"
#include "backend/WindowFit.h"
#include "clock/Clock.h"
#include "gdi/GdiInternal.h"
#include "instance/InstanceName.h"
#include "instance/SingleInstance.h"
#include "text/Text.h"
#include "win/QuietThread.h"
#include "win/Utf.h"
#include "window/Desktop.h"
#include "window/WindowSystem.h"

namespace {

// The executable's full path, which names the application; where the kernel cannot give it (a
// path of 4 KB or more), the name it was started by, whose file name is the same.
std::string ExecutablePath(const char* argv0) {
  std::string path = platform::instance::RunningExecutablePath();
  if (!path.empty()) return path;
  return argv0 ? argv0 : "norvale";
}

// The program's name, for the lines the program prints on standard error.
std::string g_name = "norvale";

void SayNoFontFound() {
  std::fprintf(stderr,
               "%s: no usable font was found, so some text shows as boxes; install one, e.g. the "
               "Debian package fonts-dejavu-core\n",
               g_name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  platform::afx::EndProcessOnTerminationSignals();
  const std::string exe = ExecutablePath(argv[0]);
  const std::string name = platform::Utf16ToUtf8(platform::afx::ApplicationName(exe));
  g_name = name;

  // --help, --version and mistakes are answered before anything else, without a display.
  const platform::afx::CommandLineOutcome commandLine = platform::afx::ReadCommandLine(
      std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0), name,
      platform::afx::ProgramVersion());
  if (!commandLine.run) {
    std::fputs(commandLine.out.c_str(), stdout);
    std::fputs(commandLine.err.c_str(), stderr);
    return commandLine.exitCode;
  }

  // The check names the program by the executable's identity itself, which it can have even
  // where the path cannot be read.
  platform::instance::Outcome instance;
  // Only a copy that shows a window may stand for the program: an invisible one (SDL's dummy or
  // offscreen driver, as tests run it) holding the lock would send every later start to a
  // window nobody can see.
  if (platform::afx::DesktopBackendShowsWindow()) {
    // Another start asks this one to come to the front on the instance check's own thread;
    // the window system makes the raise on the program's thread.
    instance = platform::instance::CheckSingleInstance(
        {}, [] { platform::window::RequestDesktopRaise({}); });
    if (instance.decision() == platform::instance::Decision::AlreadyRunning) {
      std::fprintf(stderr, "%s: Norvale is already running; it was brought to the front\n",
                   name.c_str());
      return platform::instance::kAlreadyRunningExitCode & 0xFF;
    }
    if (instance.status == platform::instance::Status::Unchecked) {
      std::fprintf(stderr, "%s: no check for a second start: %s\n", name.c_str(),
                   instance.detail.c_str());
    }
  }
  // A value that cannot be used is said once, whichever back end then chooses the scale.
  if (const std::string warning = platform::ScaleSettingWarning(std::getenv("NORVALE_SCALE"));
      !warning.empty())
    std::fprintf(stderr, "%s: %s\n", name.c_str(), warning.c_str());

  // Everything from here on runs on the program's own thread, whose stack is deep enough for
  // handlers nested inside pumps.
  return platform::afx::RunOnProgramThread([&] {
    // The first time fontconfig turns out to know no font at all, one line says what to install:
    // text outside the built-in glyphs (all of it, without them) then shows as boxes.
    platform::text::SetNoFontHandler(&SayNoFontFound);
    // Without built-in fonts, reading the font configuration takes a few milliseconds of CPU,
    // as does opening the window: the fonts are then looked up on a second thread meanwhile (or
    // first, when no thread can be started). Nothing else touches the fonts until both are done.
    std::string error;
    std::unique_ptr<platform::Backend> desktop;
    const auto openWindow = [&] {
      desktop = platform::afx::OpenDesktopBackend(
          platform::afx::ReadBackendOptions(platform::afx::ApplicationName(exe)), &error);
    };
    if (platform::text::HasBuiltInGlyphs(platform::gdi::SystemFontData())) {
      openWindow();
    } else {
      platform::RunAlongside([] { platform::text::DescribeFace(platform::gdi::SystemFontData()); },
                             openWindow);
    }
    if (!desktop) {
      // The back end says what failed, e.g. "cannot open a display: x11 not available"; never a
      // line without a reason.
      if (error.empty()) error = "cannot open a window, and the display gave no reason";
      std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
      return 1;
    }
    if (instance.guard != nullptr) {
      // Later starts are answered from now on, as there is a window to bring to the front; and
      // no longer once it begins to close, so a start made then opens a window of its own.
      if (!instance.guard->Listen()) {
        std::fprintf(stderr, "%s: later starts cannot reach this one: %s\n", name.c_str(),
                     instance.guard->ListenFailure().c_str());
      }
      platform::afx::SetMainWindowClosingHandler([&instance] { instance.guard.reset(); });
    }

    platform::RealClock clock;
    platform::window::Start(*desktop, clock);
    const int result = platform::afx::RunApplication(exe);
    platform::window::Stop();

    // The instance check's thread may still call into the back end until its guard is gone.
    platform::afx::SetMainWindowClosingHandler(nullptr);
    instance.guard.reset();
    return result;
  });
}
