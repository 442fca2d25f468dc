// The phonetic list on long texts: how long "Phonetic" takes to fill the list with one row per
// character, and what painting the list costs with few and with many rows. The program's own
// dialog runs on the headless screen and the virtual clock; the benchmarks run once it is up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <string>

#include "afx/AfxApp.h"
#include "afx/AfxRun.h"
#include "afx/AfxWnd.h"
#include "backend/headless/HeadlessBackend.h"
#include "clock/Clock.h"
#include "resource.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace {

HWND Dialog() {
  CWinApp* app = AfxGetApp();
  return (app && app->m_pMainWnd) ? app->m_pMainWnd->m_hWnd : nullptr;
}

HWND Control(int id) {
  return ::GetDlgItem(Dialog(), id);
}

// A text of `length` characters with letters, digits, spaces and punctuation, as a person
// would paste it.
std::u16string SampleText(std::size_t length) {
  static constexpr std::u16string_view kSentence =
      u"The quick brown fox, 0123456789, jumps over the lazy dog! ";
  std::u16string text;
  text.reserve(length);
  while (text.size() < length) text.push_back(kSentence[text.size() % kSentence.size()]);
  return text;
}

// The text the user typed (set in the edit, which sends EN_CHANGE and empties the list).
void SetText(std::size_t length) {
  const std::u16string text = SampleText(length);
  ::SendMessage(Control(IDC_EDIT_TEXT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// What a click on "Phonetic" does once the button has been released.
void PressPhonetic() {
  HWND button = Control(IDC_BTN_PHONETIC);
  ::SendMessage(Dialog(), WM_COMMAND, MAKEWPARAM(IDC_BTN_PHONETIC, BN_CLICKED),
                reinterpret_cast<LPARAM>(button));
}

void EmptyList() {
  ::SendMessage(Control(IDC_LIST_WORDS), LB_RESETCONTENT, 0, 0);
}

// Paints what is invalid in the list and presents the screen, as the message loop would when
// the queue runs empty.
void PaintList() {
  ::UpdateWindow(Control(IDC_LIST_WORDS));
  platform::window::PresentNow();
}

// Filling alone: the handler's LB_RESETCONTENT and one LB_ADDSTRING per character. Emptying the
// previous run's rows is left out of the time.
void BM_PhoneticFill(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  SetText(rows);
  for (auto _ : state) {
    state.PauseTiming();
    EmptyList();
    state.ResumeTiming();
    PressPhonetic();
  }
  state.counters["rows"] =
      static_cast<double>(::SendMessage(Control(IDC_LIST_WORDS), LB_GETCOUNT, 0, 0));
  PaintList();
}
BENCHMARK(BM_PhoneticFill)->Arg(10)->Arg(30000)->Unit(benchmark::kMillisecond);

// From the press to the list shown: filling, painting the list and presenting the screen.
void BM_PhoneticFillAndShow(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  SetText(rows);
  for (auto _ : state) {
    state.PauseTiming();
    EmptyList();
    PaintList();
    state.ResumeTiming();
    PressPhonetic();
    PaintList();
  }
}
BENCHMARK(BM_PhoneticFillAndShow)->Arg(10)->Arg(30000)->Unit(benchmark::kMillisecond);

// Painting the whole list again (as when it is uncovered), with `rows` rows in it, showing the
// first rows (top) or, for `scrolled`, the last ones.
void PaintListWith(benchmark::State& state, bool scrolled) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  SetText(rows);
  PressPhonetic();
  HWND list = Control(IDC_LIST_WORDS);
  if (scrolled) ::SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(rows - 1), 0);
  PaintList();
  for (auto _ : state) {
    ::InvalidateRect(list, nullptr, TRUE);
    PaintList();
  }
  state.counters["rows"] = static_cast<double>(::SendMessage(list, LB_GETCOUNT, 0, 0));
}
void BM_ListPaint(benchmark::State& state) {
  PaintListWith(state, false);
}
void BM_ListPaintScrolled(benchmark::State& state) {
  PaintListWith(state, true);
}
BENCHMARK(BM_ListPaint)->Arg(10)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListPaintScrolled)->Arg(10)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  platform::VirtualClock clock;
  platform::headless::HeadlessBackend backend(clock);
  backend.KeepLastFrames(1);
  bool ran = false;
  // The benchmarks run the first time the dialog waits for input; then the window is closed.
  backend.SetIdleHandler([&] {
    if (ran) return false;
    ran = true;
    benchmark::RunSpecifiedBenchmarks();
    platform::InputEvent close;
    close.kind = platform::InputEvent::Kind::CloseRequest;
    backend.Schedule(clock.NowMs(), close);
    return true;
  });
  platform::window::Start(backend, clock);
  int rc = 0;
  try {
    platform::afx::RunApplication("/usr/local/bin/norvale");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "phonetic benchmark: %s\n", e.what());
    rc = 1;
  }
  platform::window::Stop();
  benchmark::Shutdown();
  return ran ? rc : 1;
}
