// The program's entry point, as its steps: the standard streams and the termination signals,
// the command line, the settings, the single-instance check, then on the program's own thread
// the desktop window, the window system on the real clock, the accessibility bridge and the
// application's run.
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "a11y/A11y.h"
#include "afx/AfxApp.h"
#include "afx/AfxRun.h"
#include "afx/MainWindowClosing.h"
#include "clock/Clock.h"
#include "gdi/GdiInternal.h"
#include "instance/InstanceName.h"
#include "instance/SingleInstance.h"
#include "start/BackendChoice.h"
#include "start/CommandLine.h"
#include "start/ProgramThread.h"
#include "start/Settings.h"
#include "start/StandardStreams.h"
#include "start/TerminationSignals.h"
#include "text/Text.h"
#include "win/QuietThread.h"
#include "win/Report.h"
#include "win/Translate.h"
#include "win/Utf.h"
#include "window/Desktop.h"
#include "window/WindowSystem.h"

namespace {

using platform::Say;
namespace start = platform::start;
namespace instance = platform::instance;

// The frame-hash log's file (a measuring aid: a benchmark watching the window tells the frames
// the program composed from anything else), opened and emptied for as long as the value lives;
// nothing where no file is named or it cannot be opened.
class FrameHashLog {
public:
  explicit FrameHashLog(const std::string& path) {
    if (path.empty()) return;
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd >= 0) platform::window::LogFrameHashes(m_fd);
  }
  ~FrameHashLog() {
    if (m_fd < 0) return;
    platform::window::LogFrameHashes(-1);
    ::close(m_fd);
  }
  FrameHashLog(const FrameHashLog&) = delete;
  FrameHashLog& operator=(const FrameHashLog&) = delete;

private:
  int m_fd = -1;
};

// The executable's full path, which names the application; where the kernel cannot give it (a
// path of 4 KB or more), the name it was started by, whose file name is the same.
std::string ExecutablePath(const char* argv0) {
  std::string path = instance::RunningExecutablePath();
  if (!path.empty()) return path;
  return argv0 ? argv0 : "norvale";
}

// --help, --version and mistakes are answered before anything else, without a display: the
// status to exit with, or nothing when the program is to run.
std::optional<int> AnswerCommandLine(int argc, char** argv) {
  const start::CommandLineOutcome outcome = start::ReadCommandLine(
      std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0),
      platform::ProgramName(), start::ProgramVersion());
  if (outcome.run) return std::nullopt;
  std::fputs(outcome.out.c_str(), stdout);
  std::fputs(outcome.err.c_str(), stderr);
  return outcome.exitCode;
}

// The single-instance check. Only a copy that shows a window may stand for the program: an
// invisible one (SDL's dummy or offscreen driver, as tests run it) holding the lock would send
// every later start to a window nobody can see. The status to exit with when a running copy
// took over, else the check's outcome, whose guard this copy holds while its window is up.
std::optional<int> CheckForRunningCopy(const start::StartSettings& settings,
                                       instance::Outcome& outcome) {
  if (!start::BackendShowsWindow(settings)) return std::nullopt;
  // Another start asks this one to come to the front on the instance check's own thread; the
  // window system makes the raise on the program's thread.
  // A start handing over passes the token its launcher gave it on, so the running copy may take
  // the focus with it where the desktop guards against focus stealing.
  instance::Options options;
  options.activationToken = !settings.waylandActivationToken.empty()
                                ? settings.waylandActivationToken
                                : settings.x11StartupId;
  outcome = instance::CheckSingleInstance(
      options, [](std::string token) { platform::window::RequestDesktopRaise(std::move(token)); });
  if (outcome.decision() == instance::Decision::AlreadyRunning) {
    // What was done, and no more: whether the desktop lets it come to the front is its own.
    Say("Norvale is already running; asked the running Norvale to come to the front");
    return platform::kExitAlreadyRunning;
  }
  if (outcome.status == instance::Status::Unchecked)
    Say("no check for a second start: " + outcome.detail);
  return std::nullopt;
}

// The first time fontconfig turns out to know no font at all, one line says what to install:
// text outside the built-in glyphs (all of it, without them) then shows as boxes.
void SayNoFontFound() {
  // Fonts may be installed while the libraries that read them are not: then that is the cause.
  if (const std::string missing = platform::text::NoFontReason(); !missing.empty()) {
    Say("no usable font, so some text shows as boxes: " + missing +
        "; install the Debian packages libfreetype6 and libfontconfig1");
    return;
  }
  Say("no usable font was found, so some text shows as boxes; install one, e.g. the Debian "
      "package fonts-dejavu-core");
}

// Opens the desktop window. Without built-in fonts, reading the font configuration takes a few
// milliseconds of CPU, as does opening the window: the fonts are then looked up on a second
// thread meanwhile (or first, when no thread can be started). Nothing else touches the fonts
// until both are done.
std::unique_ptr<platform::Backend> OpenWindow(const start::StartSettings& settings,
                                              std::string* error) {
  std::unique_ptr<platform::Backend> desktop;
  const auto open = [&] { desktop = start::OpenDesktopBackend(settings, error); };
  if (platform::text::HasBuiltInGlyphs(platform::gdi::SystemFontData())) {
    open();
  } else {
    platform::RunAlongside([] { platform::text::DescribeFace(platform::gdi::SystemFontData()); },
                           open);
  }
  return desktop;
}

// The program on its own thread, whose stack is deep enough for handlers nested inside pumps.
int RunProgram(const std::string& exe, const start::StartSettings& settings,
               instance::Outcome& instance) {
  platform::text::SetNoFontHandler(&SayNoFontFound);
  std::string error;
  std::unique_ptr<platform::Backend> desktop = OpenWindow(settings, &error);
  if (!desktop) {
    // The back end says what failed, e.g. "cannot open a display: DISPLAY is not set"; never a
    // line without a reason.
    Say(error.empty() ? "cannot open a window, and the display gave no reason" : error);
    return platform::kExitFailure;
  }
  if (instance.guard != nullptr) {
    // Later starts are answered from now on, as there is a window to bring to the front; and
    // no longer once it begins to close, so a start made then opens a window of its own.
    if (!instance.guard->Listen())
      Say("later starts cannot reach this one: " + instance.guard->ListenFailure());
    platform::afx::SetMainWindowClosingHandler([&instance] { instance.guard.reset(); });
  }

  const FrameHashLog frameLog(settings.frameHashLog);
  platform::RealClock clock;
  platform::window::Start(*desktop, clock);
  // Screen readers are served from the first frame on, while the session asks for them.
  const platform::a11y::Accessibility accessibility("Norvale");
  const int result = platform::afx::RunApplication(exe);
  platform::window::Stop();

  // The instance check's thread may still ask for a raise until its guard is gone.
  platform::afx::SetMainWindowClosingHandler(nullptr);
  instance.guard.reset();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  start::OpenClosedStandardStreams();
  start::EndProcessOnTerminationSignals();
  const std::string exe = ExecutablePath(argv[0]);
  const std::u16string appName = platform::afx::ApplicationName(exe);
  platform::SetProgramName(platform::Utf16ToUtf8(appName));
  platform::StartTranslations(NORVALE_LOCALE_DIR);

  if (const std::optional<int> status = AnswerCommandLine(argc, argv)) return *status;

  const start::StartSettings settings = start::ReadStartSettings(appName);
  // A value that cannot be used is said once, whichever back end then reads it.
  for (const std::string& warning : settings.warnings) Say(warning);

  instance::Outcome instance;
  if (const std::optional<int> status = CheckForRunningCopy(settings, instance)) return *status;

  return start::RunOnProgramThread([&] { return RunProgram(exe, settings, instance); });
}
