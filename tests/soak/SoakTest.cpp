// The random-user soak: the real program started again and again on the headless screen and
// the virtual clock, each run several virtual minutes of random steps at random times, with the
// program's invariants checked at every idle moment and after every handler.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "ProgramRun.h"
#include "SoakScript.h"
#include "SoakWatch.h"
#include "afx/AfxApp.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "resource.h"
#include "shell/Shell.h"
#include "window/Window.h"

namespace norvale::test {
namespace {

struct Settings {
  std::uint64_t seed = 0;
  const char* seedFrom = "";  // where the seed came from, for the log
  int runs = 20;
  int minutes = 3;
};

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  return std::strtoull(value, nullptr, 0);
}

// The seed: NORVALE_SOAK_SEED when given; else NORVALE_SOAK_DEFAULT_SEED, which ctest sets so
// that a red run in CI is replayed by running it again; else a fresh one, so that a soak run by
// hand explores new seeds.
Settings ReadSettings() {
  Settings s;
  if (const char* given = std::getenv("NORVALE_SOAK_SEED"); given && *given) {
    s.seed = FromEnvironment("NORVALE_SOAK_SEED", 0);
    s.seedFrom = "NORVALE_SOAK_SEED";
  } else if (const char* fixed = std::getenv("NORVALE_SOAK_DEFAULT_SEED"); fixed && *fixed) {
    s.seed = FromEnvironment("NORVALE_SOAK_DEFAULT_SEED", 0);
    s.seedFrom = "the fixed default, NORVALE_SOAK_DEFAULT_SEED";
  } else {
    std::random_device device;
    s.seed = (static_cast<std::uint64_t>(device()) << 32) | device();
    s.seedFrom = "std::random_device";
  }
  s.runs = static_cast<int>(FromEnvironment("NORVALE_SOAK_RUNS", 20));
  s.minutes = std::max(1, static_cast<int>(FromEnvironment("NORVALE_SOAK_MINUTES", 3)));
  return s;
}

// How long a box stays before the user answers it: at once, soon, or long enough for presses
// to pile up behind it.
std::uint64_t AnswerDelay(std::mt19937& rng) {
  static std::discrete_distribution<int> kind({25, 35, 30, 10});
  switch (kind(rng)) {
    case 0:
      return 0;
    case 1:
      return std::uniform_int_distribution<std::uint64_t>(1, 100)(rng);
    case 2:
      return std::uniform_int_distribution<std::uint64_t>(101, 1000)(rng);
    default:
      return std::uniform_int_distribution<std::uint64_t>(1001, 3000)(rng);
  }
}

struct RunState {
  ProgramRun& run;
  SoakWatch& watch;
  StepLog& log;
  std::mt19937& live;
  std::uint64_t stepsEnd;
  Ending ending;
};

// One probe after another, each at the first idle moment at or after its time; the first one
// that finds the program resting after the steps ends the run, so no probe is left waiting.
void ProbeFrom(RunState& s, std::uint64_t at) {
  s.run.Probe(at, [&s] {
    s.watch.AtIdle();
    const std::uint64_t now = s.run.Clock().NowMs();
    if (now >= s.stepsEnd && s.watch.AtRest() && s.run.Backend().PendingEvents() == 0) {
      s.ending = EndRun(s.run, s.live, s.log);
      return;
    }
    // A program that idles but never rests again would keep the probes going for ever: stop
    // looking, and the run fails when the script runs dry.
    if (s.watch.Stuck()) return;
    if (now > s.stepsEnd + 600000) {
      ADD_FAILURE() << "ten virtual minutes after the last step the program still does not rest:"
                       " a box stays open or a handler is still counted as running";
      return;
    }
    const std::uint64_t gap =
        now >= s.stepsEnd ? 50 : std::uniform_int_distribution<std::uint64_t>(1, 300)(s.live);
    ProbeFrom(s, now + gap);
  });
}

void SaveLog(std::uint64_t seed, const StepLog& log) {
  const char* root = std::getenv("NORVALE_TEST_ARTIFACTS");
  const std::filesystem::path dir = std::filesystem::path(root ? root : "test-artifacts") / "soak";
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  const std::filesystem::path file = dir / ("seed-" + std::to_string(seed) + ".txt");
  std::ofstream(file) << log.All();
  std::cout << "[   soak   ] the steps of the failing run are in " << file.string() << "\n";
}

// One start of the program, to its end. True when every invariant held.
bool SoakOnce(std::uint64_t seed, int minutes) {
  ProgramRun run;
  run.Backend().KeepLastFrames(3);
  // All 64 bits of the seed count. The decisions taken while the program runs draw from their
  // own stream, so the steps of a seed stay the same whatever the program does with them.
  const auto low = static_cast<std::uint32_t>(seed);
  const auto high = static_cast<std::uint32_t>(seed >> 32);
  std::seed_seq scriptSeed{low, high, 0u};
  std::seed_seq liveSeed{low, high, 1u};
  std::mt19937 script(scriptSeed);
  std::mt19937 live(liveSeed);
  const std::uint64_t answerDelay = AnswerDelay(script);
  run.SetBoxAnswerDelay(answerDelay);
  StepLog log;
  const auto stepsEnd = static_cast<std::uint64_t>(minutes) * 60000;
  AddRandomSteps(run, script, 10, stepsEnd - 10, log);
  SoakWatch watch(run, log, answerDelay);
  RunState state{run, watch, log, live, stepsEnd, {}};
  ProbeFrom(state, 0);

  int code = -1;
  bool exhausted = false;
  try {
    code = run.Run();
  } catch (const platform::headless::ScriptExhausted& e) {
    exhausted = true;
    ADD_FAILURE() << "the program did not end: " << e.what() << "\nthe last steps:\n"
                  << log.Around(0, run.Clock().NowMs(), 25);
    // The dialog object went with the unwound stack.
    if (CWinApp* app = AfxGetApp()) app->m_pMainWnd = nullptr;
  }
  watch.AfterRun(code, exhausted, state.ending);
  // The control keeps the last picture it was given past the dialog's end, as the program
  // leaves it; released here so that runs do not add up.
  if (platform::gdi::IsLiveObject(watch.PictureLeft())) ::DeleteObject(watch.PictureLeft());
  std::cout << "[   soak   ] seed " << seed << ": " << log.Size() << " steps, " << watch.Summary()
            << std::endl;
  const bool passed = watch.Failures() == 0 && !exhausted && !::testing::Test::HasNonfatalFailure();
  if (!passed) SaveLog(seed, log);
  return passed;
}

// The first start makes what lives for the process (the shell's fonts, the symbol font, the
// panel's and the boxes' lazily made parts): every way in once, so that runs after it can be
// held to leaving nothing behind.
void WarmUp() {
  ProgramRun run;
  run.Backend().KeepLastFrames(2);
  HGDIOBJ left = nullptr;
  run.Type(0, u"a1");
  run.ClickControl(10, IDC_BTN_PHONETIC);
  run.SelectRow(20, 1);
  run.ClickControl(30, IDC_BTN_MORSE);
  run.ClickControl(6000, IDC_BTN_SIGN);
  run.ClickControl(8000, IDC_BTN_ABOUT);
  run.ClickControl(8100, IDC_BTN_PHONETIC);
  run.ClickControl(8200, IDC_BTN_MORSE);
  run.ClickAt(8300, platform::kScreenWidth - 18, platform::kScreenHeight - 13);  // the input panel
  run.ClickAt(8400, 20, 230);
  run.ClickAt(8500, platform::kScreenWidth - 18, platform::kScreenHeight - 13);
  run.Probe(9000, [&] { left = ProgramRun::HeldPicture(); });
  run.PressOk(9010);
  run.Run();
  if (platform::gdi::IsLiveObject(left)) ::DeleteObject(left);
}

TEST(Soak, ARandomUserFindsTheProgramKeepingItsWord) {
  const Settings settings = ReadSettings();
  std::cout << "[   soak   ] seed " << settings.seed << " (from " << settings.seedFrom << "), "
            << settings.runs << " runs of " << settings.minutes
            << " virtual minutes (NORVALE_SOAK_SEED, NORVALE_SOAK_RUNS, NORVALE_SOAK_MINUTES)"
            << std::endl;
  const auto started = std::chrono::steady_clock::now();
  WarmUp();
  ASSERT_FALSE(HasFailure()) << "the warm-up run failed";
  const int objects = platform::gdi::LiveObjectCount();
  const int dcs = platform::gdi::LiveDcCount();

  int done = 0;
  for (int i = 0; i < settings.runs; ++i, ++done) {
    const std::uint64_t seed = settings.seed + static_cast<std::uint64_t>(i);
    std::ostringstream replay;
    replay << "soak run " << i << " (seed " << seed << ") of the soak with seed " << settings.seed
           << "; replay it alone with NORVALE_SOAK_SEED=" << seed
           << " NORVALE_SOAK_RUNS=1 NORVALE_SOAK_MINUTES=" << settings.minutes
           << ", or the whole soak up to it with NORVALE_SOAK_SEED=" << settings.seed
           << " NORVALE_SOAK_RUNS=" << i + 1;
    SCOPED_TRACE(replay.str());
    const bool passed = SoakOnce(seed, settings.minutes);
    // What a run made it released: whatever lives on was lost by the program or the platform.
    EXPECT_EQ(platform::gdi::LiveObjectCount(), objects)
        << "drawing objects left behind by the run";
    EXPECT_EQ(platform::gdi::LiveDcCount(), dcs) << "device contexts left behind by the run";
    if (!passed || HasFailure()) {
      ++done;
      break;  // one failing run at a time: its seed says how to see it again
    }
  }
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "[   soak   ] " << done << " runs in " << seconds << " s of real time" << std::endl;
}

}  // namespace
}  // namespace norvale::test
