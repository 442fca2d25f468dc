// The Morse lamp's real timing: the program's own code on the real clock, driven by a script of
// real-time input ("0s", Phonetic, then Morse on each row in turn), with every lit and dark
// interval measured on the presented frames against its nominal length, and the time from each
// STM_SETIMAGE to its frame being presented.
//
//   norvale_bench_lamp [--repeat N] [--label NAME] [--load N [--load-session]] [--slice-us N]
//                      [--timer-slack-ns N] [--bare | --window | --x11-window | --wayland-window]
//                      [--verbose]
//
// --load starts N spinning processes for the run (--load-session: each in a session of its own);
// --slice-us and --timer-slack-ns try what the scheduler's slice and the timer slack of the
// program's thread change; --window presents into the real SDL window as well, --x11-window into
// the X11 back end's window, --wayland-window into the Wayland back end's; --bare runs the
// peer instead of the program: the same sequence of Sleep calls on the same clock, alone. Prints
// key=value lines (lamp.NAME.*) for bench/run.sh;
// --verbose adds every interval on stderr.
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "SpellerDlg.h"
#include "afx/AfxApp.h"
#include "afx/AfxRun.h"
#include "afx/AfxWnd.h"
#include "backend/WindowFit.h"
#include "backend/wayland/WaylandBackend.h"
#include "backend/x11/X11Backend.h"
#include "clock/Clock.h"
#include "gdi/Gdi.h"
#include "lamp/LampStats.h"
#include "lamp/RealTimeBackend.h"
#include "resource.h"
#include "resource/Resource.h"
#include "window/Window.h"
#include "window/WindowSystem.h"
#if NORVALE_BENCH_HAVE_SDL2
#include "backend/sdl2/Sdl2Backend.h"
#endif

namespace norvale::bench {
namespace {

constexpr std::u16string_view kText = u"0s";
constexpr std::int64_t kMs = 1'000'000;

struct Options {
  int repeat = 8;
  std::string label = "idle";
  int load = 0;
  bool loadOwnSession = false;
  long sliceUs = 0;
  long timerSlackNs = -1;
  bool bare = false;
  bool window = false;
  bool x11Window = false;
  bool waylandWindow = false;
  bool verbose = false;
};

enum class Lamp { Unknown, On, Off, Other };

struct Play {
  int row = 0;
  std::vector<Transition> changes;
  std::int64_t endNs = 0;
  bool polledDuringPlay = false;
};

// A bitmap resource of the program as pixels.
platform::gdi::Surface ProgramBitmap(int id) {
  return platform::resource::BitmapResourcePixels(platform::resource::ProgramInstance(),
                                                  static_cast<WORD>(id));
}

HWND Dialog() {
  CWinApp* app = AfxGetApp();
  return (app && app->m_pMainWnd) ? app->m_pMainWnd->m_hWnd : nullptr;
}

HWND Control(int id) {
  return ::GetDlgItem(Dialog(), id);
}

POINT Centre(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

platform::InputEvent Mouse(platform::InputEvent::Kind kind, POINT pt) {
  platform::InputEvent e;
  e.kind = kind;
  e.x = pt.x;
  e.y = pt.y;
  return e;
}

void Click(RealTimeBackend& backend, std::int64_t at, POINT pt) {
  backend.Schedule(at, Mouse(platform::InputEvent::Kind::MouseDown, pt));
  backend.Schedule(at, Mouse(platform::InputEvent::Kind::MouseUp, pt));
}

// The measurement: the lamp's changes per playback, and the STM_SETIMAGE spy.
class LampBench {
public:
  explicit LampBench(const Options& options) : m_options(options) { s_current = this; }
  ~LampBench() { s_current = nullptr; }

  void Script(RealTimeBackend& backend);
  // The peer: the same sleeps as a playback, on the same clock, with no program around them.
  void RunBare(platform::Clock& clock);
  void Report() const;
  bool Failed() const { return m_failed; }

private:
  bool Setup(RealTimeBackend& backend);
  void OnPresent(std::int64_t ns, std::span<const std::uint32_t> screen);
  void OnLoop(std::int64_t ns);
  Lamp Classify(std::span<const std::uint32_t> screen) const;
  bool Matches(std::span<const std::uint32_t> screen, const platform::gdi::Surface& picture) const;
  static LRESULT PictureSpy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  Options m_options;
  platform::gdi::Surface m_lampOn;
  platform::gdi::Surface m_lampOff;
  POINT m_lampAt{};
  WNDPROC m_pictureProc = nullptr;
  Lamp m_shown = Lamp::Unknown;
  std::vector<Play> m_plays;
  bool m_playing = false;
  // STM_SETIMAGE: when the send began, and whether a present came inside it.
  std::int64_t m_setImageNs = 0;
  bool m_inSetImage = false;
  bool m_presentedInSetImage = false;
  std::vector<double> m_setImageToPresentMs;
  int m_setImageWithoutPresent = 0;
  bool m_failed = false;

  static LampBench* s_current;
};

LampBench* LampBench::s_current = nullptr;

LRESULT LampBench::PictureSpy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LampBench* self = s_current;
  if (msg != STM_SETIMAGE) return ::CallWindowProc(self->m_pictureProc, hwnd, msg, wParam, lParam);
  self->m_inSetImage = true;
  self->m_presentedInSetImage = false;
  self->m_setImageNs = MonotonicNs();
  const LRESULT result = ::CallWindowProc(self->m_pictureProc, hwnd, msg, wParam, lParam);
  self->m_inSetImage = false;
  // The same pixels as shown already (the unlit lamp replacing itself) change nothing on the
  // screen, so nothing is presented.
  if (!self->m_presentedInSetImage) ++self->m_setImageWithoutPresent;
  return result;
}

bool LampBench::Matches(std::span<const std::uint32_t> screen,
                        const platform::gdi::Surface& picture) const {
  for (int y = 0; y < picture.height; ++y) {
    const int sy = m_lampAt.y + y;
    for (int x = 0; x < picture.width; ++x) {
      const int sx = m_lampAt.x + x;
      if (sx < 0 || sy < 0 || sx >= platform::kScreenWidth || sy >= platform::kScreenHeight)
        return false;
      const std::uint32_t shown =
          screen[static_cast<std::size_t>(sy) * platform::kScreenWidth + sx];
      if ((shown & 0xFFFFFF) != (picture.at(x, y) & 0xFFFFFF)) return false;
    }
  }
  return true;
}

Lamp LampBench::Classify(std::span<const std::uint32_t> screen) const {
  if (Matches(screen, m_lampOn)) return Lamp::On;
  if (Matches(screen, m_lampOff)) return Lamp::Off;
  return Lamp::Other;
}

void LampBench::OnPresent(std::int64_t ns, std::span<const std::uint32_t> screen) {
  if (m_inSetImage && !m_presentedInSetImage) {
    m_presentedInSetImage = true;
    m_setImageToPresentMs.push_back(static_cast<double>(ns - m_setImageNs) / 1e6);
  }
  if (m_lampOn.width == 0) return;  // not set up yet
  const Lamp now = Classify(screen);
  if (now == m_shown) return;
  m_shown = now;
  if (!m_playing || m_plays.empty()) return;
  Play& play = m_plays.back();
  if (now == Lamp::On || now == Lamp::Off) {
    if (play.changes.empty() && now == Lamp::Off) return;  // dark already before the first flash
    if (play.endNs != 0) play.polledDuringPlay = true;
    play.changes.push_back({ns, now == Lamp::On});
  } else {
    std::fprintf(stderr, "lamp: the picture control shows neither lamp during a playback\n");
    m_failed = true;
  }
}

void LampBench::OnLoop(std::int64_t ns) {
  // The first time the program asks for input after the lamp went dark is the end of the last
  // pause: the playback has returned to the message loop.
  if (!m_playing || m_plays.empty()) return;
  Play& play = m_plays.back();
  if (play.endNs == 0 && !play.changes.empty() && !play.changes.back().lit) play.endNs = ns;
}

bool LampBench::Setup(RealTimeBackend& backend) {
  HWND picture = Control(IDC_STATIC_IMAGE);
  if (picture == nullptr) {
    std::fprintf(stderr, "lamp: the dialog is not up\n");
    return false;
  }
  m_lampOn = ProgramBitmap(IDB_LAMP_ON);
  m_lampOff = ProgramBitmap(IDB_LAMP_OFF);
  RECT r{};
  ::GetWindowRect(picture, &r);
  m_lampAt = POINT{r.left, r.top};
  m_pictureProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(
      picture, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LampBench::PictureSpy)));
  m_shown = Classify(platform::window::Screen().pixels);

  const std::int64_t now = MonotonicNs();
  platform::InputEvent text;
  text.kind = platform::InputEvent::Kind::Text;
  text.text = std::u16string(kText);
  backend.Schedule(now + 10 * kMs, text);
  Click(backend, now + 40 * kMs, Centre(Control(IDC_BTN_PHONETIC)));
  return true;
}

void LampBench::Script(RealTimeBackend& backend) {
  backend.SetPresentObserver(
      [this](std::int64_t ns, std::span<const std::uint32_t> screen) { OnPresent(ns, screen); });
  backend.SetLoopObserver([this](std::int64_t ns) { OnLoop(ns); });
  backend.AddStep([this](RealTimeBackend& b) { return Setup(b); });
  for (int i = 0; i < m_options.repeat; ++i) {
    for (int row = 0; row < static_cast<int>(kText.size()); ++row) {
      backend.AddStep([this, row](RealTimeBackend& b) {
        m_playing = true;
        m_plays.push_back(Play{row, {}, 0, false});
        HWND list = Control(IDC_LIST_WORDS);
        const int height = static_cast<int>(::SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        POINT pt{4, row * height + height / 2};
        ::ClientToScreen(list, &pt);
        const std::int64_t now = MonotonicNs();
        Click(b, now + 20 * kMs, pt);
        Click(b, now + 60 * kMs, Centre(Control(IDC_BTN_MORSE)));
        return true;
      });
    }
  }
  backend.AddStep([this](RealTimeBackend& b) {
    m_playing = false;
    platform::InputEvent close;
    close.kind = platform::InputEvent::Kind::CloseRequest;
    b.Schedule(MonotonicNs() + 10 * kMs, close);
    return true;
  });
}

void LampBench::RunBare(platform::Clock& clock) {
  for (int i = 0; i < m_options.repeat; ++i) {
    for (int row = 0; row < static_cast<int>(kText.size()); ++row) {
      Play play{row, {}, 0, false};
      const CString pattern = CSpellerDlg::MorseFor(kText[static_cast<std::size_t>(row)]);
      for (int k = 0; k < pattern.GetLength(); ++k) {
        const TCHAR symbol = pattern[k];
        if (symbol == _T('.') || symbol == _T('-')) {
          play.changes.push_back({MonotonicNs(), true});
          clock.Sleep(symbol == _T('.') ? 100 : 300);
          play.changes.push_back({MonotonicNs(), false});
        }
        clock.Sleep(300);
      }
      play.endNs = MonotonicNs();
      m_plays.push_back(std::move(play));
      clock.Sleep(60);  // as the script's pause between playbacks
    }
  }
}

void LampBench::Report() const {
  std::vector<double> errors;
  std::vector<double> litErrors;
  std::vector<double> darkErrors;
  int mismatched = 0;
  for (const Play& play : m_plays) {
    const WCHAR ch = kText[static_cast<std::size_t>(play.row)];
    const CString pattern = CSpellerDlg::MorseFor(ch);
    const std::vector<Interval> nominal = NominalIntervals(std::u16string_view(
        static_cast<LPCTSTR>(pattern), static_cast<std::size_t>(pattern.GetLength())));
    const std::vector<Interval> measured = MeasuredIntervals(play.changes, play.endNs);
    bool same = nominal.size() == measured.size() && play.endNs != 0 && !play.polledDuringPlay;
    for (std::size_t i = 0; same && i < nominal.size(); ++i)
      same = nominal[i].lit == measured[i].lit;
    if (!same) {
      ++mismatched;
      std::fprintf(stderr, "lamp: playback of '%c' showed %zu changes for %zu intervals%s\n",
                   static_cast<char>(ch), measured.size(), nominal.size(),
                   play.polledDuringPlay ? " (the program asked for input during it)" : "");
      continue;
    }
    for (std::size_t i = 0; i < nominal.size(); ++i) {
      const double e = measured[i].ms - nominal[i].ms;
      errors.push_back(e);
      (nominal[i].lit ? litErrors : darkErrors).push_back(e);
      if (m_options.verbose) {
        std::fprintf(stderr, "'%c' %s %6.1f ms: %8.3f ms (%+.3f)\n", static_cast<char>(ch),
                     nominal[i].lit ? "lit " : "dark", nominal[i].ms, measured[i].ms, e);
      }
    }
  }
  const Summary all = Summarise(errors);
  const Summary lit = Summarise(litErrors);
  const Summary dark = Summarise(darkErrors);
  const char* l = m_options.label.c_str();
  std::printf("lamp.%s.load=%d\n", l, m_options.load);
  std::printf("lamp.%s.playbacks=%zu\n", l, m_plays.size());
  std::printf("lamp.%s.mismatched=%d\n", l, mismatched);
  std::printf("lamp.%s.intervals=%zu\n", l, all.count);
  std::printf("lamp.%s.median_abs_ms=%.3f\n", l, all.medianAbs);
  std::printf("lamp.%s.p99_abs_ms=%.3f\n", l, all.p99Abs);
  std::printf("lamp.%s.worst_late_ms=%.3f\n", l, all.worstLate);
  std::printf("lamp.%s.worst_early_ms=%.3f\n", l, all.worstEarly);
  std::printf("lamp.%s.over_1ms=%zu\n", l,
              static_cast<std::size_t>(std::count_if(
                  errors.begin(), errors.end(), [](double e) { return e > 1.0 || e < -1.0; })));
  std::printf("lamp.%s.lit_p99_abs_ms=%.3f\n", l, lit.p99Abs);
  std::printf("lamp.%s.dark_p99_abs_ms=%.3f\n", l, dark.p99Abs);
  std::printf("lamp.%s.setimage_sends_presented=%zu\n", l, m_setImageToPresentMs.size());
  std::printf("lamp.%s.setimage_sends_unchanged=%d\n", l, m_setImageWithoutPresent);
  std::printf("lamp.%s.setimage_median_ms=%.3f\n", l, Percentile(m_setImageToPresentMs, 50));
  std::printf("lamp.%s.setimage_p99_ms=%.3f\n", l, Percentile(m_setImageToPresentMs, 99));
  std::printf("lamp.%s.setimage_max_ms=%.3f\n", l, Percentile(m_setImageToPresentMs, 100));
}

// Busy processes on the other cores; each ends with this process (or when killed here).
class Load {
public:
  Load(int count, bool ownSession) {
    const pid_t parent = getpid();
    for (int i = 0; i < count; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(0);
        // A session of its own is a scheduling group of its own (autogroup), as a program
        // started from another terminal would be.
        if (ownSession) setsid();
        std::atomic<unsigned long> spin{0};
        for (;;) spin.fetch_add(1, std::memory_order_relaxed);
      }
      if (pid > 0) m_pids.push_back(pid);
    }
  }
  ~Load() {
    for (const pid_t pid : m_pids) kill(pid, SIGKILL);
    for (const pid_t pid : m_pids) waitpid(pid, nullptr, 0);
  }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;

private:
  std::vector<pid_t> m_pids;
};

// Asks the scheduler for a shorter time slice for this thread (SCHED_OTHER; honoured from
// Linux 6.12 on, no privilege needed): a thread with a short slice preempts a busy one as soon
// as it wakes instead of at the next tick.
bool RequestSlice(long us) {
  // The kernel's struct sched_attr (its first version); glibc declares none, and the kernel's
  // header clashes with <sched.h>.
  struct SchedAttr {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime;
    std::uint64_t deadline;
    std::uint64_t period;
  } attr{};
  attr.size = sizeof attr;
  attr.policy = SCHED_OTHER;
  attr.runtime = static_cast<std::uint64_t>(us) * 1000;
  if (syscall(SYS_sched_setattr, 0, &attr, 0) != 0) {
    std::perror("lamp: sched_setattr");
    return false;
  }
  return true;
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--repeat" && hasValue) {
      options->repeat = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--label" && hasValue) {
      options->label = argv[++i];
    } else if (arg == "--load" && hasValue) {
      options->load = std::max(0, std::atoi(argv[++i]));
    } else if (arg == "--load-session") {
      options->loadOwnSession = true;
    } else if (arg == "--slice-us" && hasValue) {
      options->sliceUs = std::max(0L, std::atol(argv[++i]));
    } else if (arg == "--timer-slack-ns" && hasValue) {
      options->timerSlackNs = std::max(1L, std::atol(argv[++i]));
    } else if (arg == "--window") {
      options->window = true;
    } else if (arg == "--x11-window") {
      options->window = true;
      options->x11Window = true;
    } else if (arg == "--wayland-window") {
      options->window = true;
      options->waylandWindow = true;
    } else if (arg == "--bare") {
      options->bare = true;
    } else if (arg == "--verbose") {
      options->verbose = true;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--repeat N] [--label NAME] [--load N [--load-session]] "
                   "[--slice-us N] [--timer-slack-ns N] [--bare | --window | --x11-window | "
                   "--wayland-window] [--verbose]\n",
                   argv[0]);
      return false;
    }
  }
  return true;
}

// The window as the program opens it, on the display the environment names.
platform::BackendOptions DisplayOptions() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return {.title = u"norvale",
          .scale = platform::ScaleSetting(std::getenv("NORVALE_SCALE")),
          .x11Display = display != nullptr ? display : "",
          .waylandDisplay = wayland != nullptr ? wayland : ""};
}

std::unique_ptr<platform::Backend> OpenDisplay(const Options& options) {
  if (!options.window) return nullptr;
  if (options.waylandWindow) {
    std::string error;
    auto display = platform::wayland::CreateWaylandBackend(DisplayOptions(), &error);
    if (!display) std::fprintf(stderr, "lamp: %s\n", error.c_str());
    return display;
  }
  if (options.x11Window) {
    std::string error;
    auto display = platform::x11::CreateX11Backend(DisplayOptions(), &error);
    if (!display) std::fprintf(stderr, "lamp: %s\n", error.c_str());
    return display;
  }
#if NORVALE_BENCH_HAVE_SDL2
  std::string error;
  auto display = platform::sdl2::CreateSdl2Backend(DisplayOptions(), &error);
  if (!display) std::fprintf(stderr, "lamp: %s\n", error.c_str());
  return display;
#else
  std::fprintf(stderr, "lamp: built without the SDL2 back end\n");
  return nullptr;
#endif
}

int Run(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return 2;
  std::unique_ptr<platform::Backend> display = OpenDisplay(options);
  if (options.window && !display) return 1;

  platform::RealClock clock;
  RealTimeBackend backend(std::move(display));
  LampBench bench(options);
  bench.Script(backend);
  if (options.sliceUs > 0 && !RequestSlice(options.sliceUs)) return 1;
  // The kernel lets a timer of a normal thread fire up to 50 us late so that wake-ups can be
  // merged; a smaller slack makes every sleep end closer to its deadline.
  if (options.timerSlackNs > 0 &&
      prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(options.timerSlackNs)) != 0) {
    std::perror("lamp: PR_SET_TIMERSLACK");
    return 1;
  }
  const Load load(options.load, options.loadOwnSession);
  if (options.bare) {
    bench.RunBare(clock);
    bench.Report();
    return 0;
  }
  platform::window::Start(backend, clock);
  int rc = 0;
  try {
    platform::afx::RunApplication("/usr/local/bin/norvale");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lamp: %s\n", e.what());
    rc = 1;
  }
  platform::window::Stop();
  bench.Report();
  return rc != 0 || bench.Failed() ? 1 : 0;
}

}  // namespace
}  // namespace norvale::bench

int main(int argc, char** argv) {
  return norvale::bench::Run(argc, argv);
}
