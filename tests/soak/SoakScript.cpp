// The random user's steps: weighted kinds, bursty timing, and the end of a run.
#include "SoakScript.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

#include "RandomText.h"
#include "WeightedDraw.h"
#include "resource.h"
#include "shell/Shell.h"
#include "window/Window.h"

namespace norvale::test {

namespace {

int Uniform(std::mt19937& rng, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(rng);
}

bool Chance(std::mt19937& rng, double p) {
  return std::bernoulli_distribution(p)(rng);
}

// The gap before the next step: often none or a few ms (so steps pile up inside pumps and
// flashes), sometimes long enough for the program to rest.
std::uint64_t Gap(std::mt19937& rng) {
  static std::discrete_distribution<int> kind({28, 30, 25, 14, 3});
  switch (kind(rng)) {
    case 0:
      return 0;
    case 1:
      return static_cast<std::uint64_t>(Uniform(rng, 1, 50));
    case 2:
      return static_cast<std::uint64_t>(Uniform(rng, 51, 600));
    case 3:
      return static_cast<std::uint64_t>(Uniform(rng, 601, 3000));
    default:
      return static_cast<std::uint64_t>(Uniform(rng, 3001, 15000));
  }
}

std::string Describe(const std::u16string& text) {
  std::ostringstream out;
  out << text.size() << " units \"";
  for (std::size_t i = 0; i < std::min<std::size_t>(text.size(), 24); ++i) {
    const char16_t c = text[i];
    if (c >= 0x20 && c < 0x7F && c != u'\\') {
      out << static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(c));
      out << hex;
    }
  }
  out << (text.size() > 24 ? "...\"" : "\"");
  return out.str();
}

// Screen geometry the steps aim at, from the shell's fixed layout.
constexpr int kPanelTop =
    platform::kScreenHeight - platform::shell::kMenuBarHeight - platform::shell::kInputPanelHeight;
constexpr int kPanelRow = platform::shell::kInputPanelHeight / 4;
// The input panel's Enter key: the right end of its third row.
constexpr RECT kPanelEnter{210, kPanelTop + 2 * kPanelRow, platform::kScreenWidth,
                           kPanelTop + 3 * kPanelRow};
// The round ok at the right of the navigation bar, where it is whenever the dialog is active.
constexpr RECT kOkButton{platform::kScreenWidth - 27, 2, platform::kScreenWidth - 5, 24};
constexpr POINT kSipButton{platform::kScreenWidth - 18, platform::kScreenHeight - 13};

bool Inside(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A point that no ending lies under (the round ok, the panel's Enter key).
POINT HarmlessPoint(std::mt19937& rng, int top, int bottom) {
  for (;;) {
    const int x = Uniform(rng, 0, platform::kScreenWidth - 1);
    const int y = Uniform(rng, top, bottom - 1);
    if (!Inside(kOkButton, x, y) && !Inside(kPanelEnter, x, y)) return POINT{x, y};
  }
}

struct KeyStep {
  unsigned vk;
  bool shift;
  bool ctrl;
  const char* name;
};

constexpr std::array<KeyStep, 27> kKeys{{
    {VK_LEFT, false, false, "Left"},
    {VK_RIGHT, false, false, "Right"},
    {VK_UP, false, false, "Up"},
    {VK_DOWN, false, false, "Down"},
    {VK_HOME, false, false, "Home"},
    {VK_END, false, false, "End"},
    {VK_PRIOR, false, false, "PageUp"},
    {VK_NEXT, false, false, "PageDown"},
    {VK_BACK, false, false, "Backspace"},
    {VK_BACK, false, false, "Backspace"},
    {VK_DELETE, false, false, "Delete"},
    {VK_DELETE, false, false, "Delete"},
    {VK_TAB, false, false, "Tab"},
    {VK_TAB, true, false, "Shift+Tab"},
    {VK_SPACE, false, false, "Space"},
    {VK_SPACE, false, false, "Space"},
    {VK_INSERT, false, false, "Insert"},
    {VK_LEFT, true, false, "Shift+Left"},
    {VK_RIGHT, true, false, "Shift+Right"},
    {VK_HOME, true, false, "Shift+Home"},
    {VK_END, true, false, "Shift+End"},
    {VK_DELETE, true, false, "Shift+Delete"},
    {VK_INSERT, true, false, "Shift+Insert"},
    {'A', false, true, "Ctrl+A"},
    {'C', false, true, "Ctrl+C"},
    {'X', false, true, "Ctrl+X"},
    {'V', false, true, "Ctrl+V"},
}};

constexpr std::array<std::pair<int, const char*>, 8> kControls{{
    {IDC_EDIT_TEXT, "the edit box"},
    {IDC_LIST_WORDS, "the list"},
    {IDC_BTN_PHONETIC, "Phonetic"},
    {IDC_BTN_ABOUT, "?"},
    {IDC_BTN_MORSE, "Morse"},
    {IDC_STATIC_SYMBOL, "the symbol text"},
    {IDC_STATIC_IMAGE, "the picture"},
    {IDC_BTN_SIGN, "Sign"},
}};

enum Kind {
  kPhonetic,
  kMorse,
  kSign,
  kAbout,
  kOtherControl,
  kSelectRow,
  kTypeShort,
  kTypeLonger,
  kTypeBurst,
  kPasteShort,
  kPasteLonger,
  kPasteLimit,
  kKey,
  kClickScreen,
  kClickPanel,
  kToggleSip,
  kDrag,
  kWheel
};

// How often each kind of step comes, relative to the others.
constexpr std::array<Weighted<Kind>, 18> kStepWeights{{
    {kPhonetic, 10},
    {kMorse, 12},
    {kSign, 7},
    {kAbout, 3},
    {kOtherControl, 6},
    {kSelectRow, 10},
    {kTypeShort, 12},
    {kTypeLonger, 1.5},
    {kTypeBurst, 0.15},
    {kPasteShort, 4},
    {kPasteLonger, 1},
    {kPasteLimit, 0.25},
    {kKey, 18},
    {kClickScreen, 6},
    {kClickPanel, 4},
    {kToggleSip, 1.5},
    {kDrag, 2},
    {kWheel, 1},
}};

// Typed text arrives as one burst of WM_CHARs; each change pumps the next one nested inside
// it. Mostly what a hand or an input method gives at once; now and then the thousands of
// characters a typing tool or piled-up input gives, nested as deep.
void AddTyping(ProgramRun& run, std::mt19937& rng, std::uint64_t at, StepLog& log, Kind kind) {
  const auto units = static_cast<std::size_t>(kind == kTypeShort    ? Uniform(rng, 1, 12)
                                              : kind == kTypeLonger ? Uniform(rng, 13, 120)
                                                                    : Uniform(rng, 1000, 5000));
  const std::u16string text = RandomText(rng, units);
  run.Type(at, text);
  log.Add(at, "type " + Describe(text));
}

void AddPaste(ProgramRun& run, std::mt19937& rng, std::uint64_t at, StepLog& log, Kind kind) {
  std::u16string text;
  if (kind == kPasteShort) text = RandomText(rng, static_cast<std::size_t>(Uniform(rng, 0, 40)));
  if (kind == kPasteLonger) text = RandomText(rng, static_cast<std::size_t>(Uniform(rng, 41, 800)));
  // The edit box's limit is 30,000 units: a text of that size, a little under or over.
  if (kind == kPasteLimit)
    text = RandomLongText(rng, static_cast<std::size_t>(Uniform(rng, 29990, 30010)));
  run.Paste(at, text);
  log.Add(at, "paste " + Describe(text));
}

// Down, a few moves, up: over the rows or the scroll bar of the list, over the edit text, or
// anywhere. Where the controls lie is known once the dialog is up, so the points are drawn as
// fractions now and placed then.
void AddDrag(ProgramRun& run, std::mt19937& rng, std::uint64_t at, StepLog& log) {
  const int where = Uniform(rng, 0, 9);
  const double fx = std::uniform_real_distribution<double>(0, 1)(rng);
  const double fy = std::uniform_real_distribution<double>(0, 1)(rng);
  std::vector<POINT> moves(static_cast<std::size_t>(Uniform(rng, 1, 6)));
  for (POINT& m : moves) m = POINT{Uniform(rng, -40, 40), Uniform(rng, -60, 60)};
  const POINT anywhere = HarmlessPoint(rng, platform::shell::kNavBarHeight, kPanelTop);
  run.Probe(0, [&run, at, where, fx, fy, moves, anywhere] {
    POINT pt = anywhere;
    if (where < 7) {
      const RECT r = ProgramRun::ScreenRect(where < 4 ? IDC_LIST_WORDS : IDC_EDIT_TEXT);
      pt = POINT{r.left + static_cast<int>(fx * (r.right - r.left - 1)),
                 r.top + static_cast<int>(fy * (r.bottom - r.top - 1))};
    }
    ScriptedUser& user = run.User().At(at).MouseDown(pt.x, pt.y);
    for (const POINT& m : moves) {
      pt.x = std::clamp<int>(pt.x + m.x, 0, platform::kScreenWidth - 1);
      pt.y = std::clamp<int>(pt.y + m.y, platform::shell::kNavBarHeight, kPanelTop - 1);
      user.After(5).MouseMove(pt.x, pt.y);
    }
    user.After(5).MouseUp(pt.x, pt.y);
  });
  log.Add(at, std::string("drag ") +
                  (where < 4   ? "in the list"
                   : where < 7 ? "in the edit box"
                               : "anywhere") +
                  " over " + std::to_string(moves.size()) + " moves");
}

// One step of the random user, of a kind drawn by its weight.
void AddStep(ProgramRun& run, std::mt19937& rng, std::uint64_t at, StepLog& log) {
  static WeightedDraw kinds(kStepWeights);
  const Kind kind = kinds(rng);
  switch (kind) {
    case kPhonetic:
      run.ClickControl(at, IDC_BTN_PHONETIC);
      log.Add(at, "click Phonetic");
      break;
    case kMorse:
      run.ClickControl(at, IDC_BTN_MORSE);
      log.Add(at, "click Morse");
      break;
    case kSign:
      run.ClickControl(at, IDC_BTN_SIGN);
      log.Add(at, "click Sign");
      break;
    case kAbout:
      run.ClickControl(at, IDC_BTN_ABOUT);
      log.Add(at, "click ?");
      break;
    case kOtherControl: {
      const auto& [id, name] =
          kControls[static_cast<std::size_t>(Uniform(rng, 0, kControls.size() - 1))];
      run.ClickControl(at, id);
      log.Add(at, std::string("click ") + name);
      break;
    }
    case kSelectRow: {
      const int row = Uniform(rng, 0, 5);
      run.SelectRow(at, row);
      log.Add(at, "select row " + std::to_string(row) + " in view");
      break;
    }
    case kTypeShort:
    case kTypeLonger:
    case kTypeBurst:
      AddTyping(run, rng, at, log, kind);
      break;
    case kPasteShort:
    case kPasteLonger:
    case kPasteLimit:
      AddPaste(run, rng, at, log, kind);
      break;
    case kKey: {
      const KeyStep& k = kKeys[static_cast<std::size_t>(Uniform(rng, 0, kKeys.size() - 1))];
      run.Key(at, k.vk, k.shift, k.ctrl);
      log.Add(at, std::string("key ") + k.name);
      break;
    }
    case kClickScreen: {
      const POINT pt = HarmlessPoint(rng, 0, platform::kScreenHeight);
      run.ClickAt(at, pt.x, pt.y);
      log.Add(at, "click at " + std::to_string(pt.x) + "," + std::to_string(pt.y));
      break;
    }
    case kClickPanel: {
      const POINT pt =
          HarmlessPoint(rng, kPanelTop, kPanelTop + platform::shell::kInputPanelHeight);
      run.ClickAt(at, pt.x, pt.y);
      log.Add(at, "tap the input panel at " + std::to_string(pt.x) + "," + std::to_string(pt.y));
      break;
    }
    case kToggleSip:
      run.ClickAt(at, kSipButton.x, kSipButton.y);
      log.Add(at, "tap the input panel button");
      break;
    case kDrag:
      AddDrag(run, rng, at, log);
      break;
    case kWheel: {
      const POINT pt = HarmlessPoint(rng, 0, platform::kScreenHeight);
      const int notches = Uniform(rng, -3, 3);
      run.User().At(at).Wheel(pt.x, pt.y, notches);
      log.Add(at, "wheel " + std::to_string(notches));
      break;
    }
  }
}

// Enter presses a focused push button rather than ending the dialog.
bool EnterPressesTheFocus() {
  HWND focus = ::GetFocus();
  return focus != nullptr && (::SendMessage(focus, WM_GETDLGCODE, 0, 0) &
                              (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON)) != 0;
}

}  // namespace

void StepLog::Add(std::uint64_t at, std::string what) {
  // Steps taken while the program runs come in after the planned ones: keep the time order.
  const auto after =
      std::upper_bound(m_lines.begin(), m_lines.end(), at,
                       [](std::uint64_t t, const auto& line) { return t < line.first; });
  m_lines.emplace(after, at, std::move(what));
}

std::string StepLog::Around(std::uint64_t from, std::uint64_t to, std::size_t max) const {
  std::vector<const std::pair<std::uint64_t, std::string>*> picked;
  for (const auto& line : m_lines) {
    if (line.first >= from && line.first <= to) picked.push_back(&line);
  }
  const std::size_t skip = picked.size() > max ? picked.size() - max : 0;
  std::ostringstream out;
  for (std::size_t i = skip; i < picked.size(); ++i)
    out << "  " << picked[i]->first << " ms: " << picked[i]->second << "\n";
  return out.str();
}

std::string StepLog::All() const {
  std::ostringstream out;
  for (const auto& [at, what] : m_lines) out << at << " ms: " << what << "\n";
  return out.str();
}

void AddRandomSteps(ProgramRun& run, std::mt19937& rng, std::uint64_t start, std::uint64_t end,
                    StepLog& log) {
  for (std::uint64_t at = start + Gap(rng); at < end; at += Gap(rng)) AddStep(run, rng, at, log);
}

Ending EndRun(ProgramRun& run, std::mt19937& rng, StepLog& log) {
  ScriptedUser& user = run.User();
  const std::uint64_t now = run.Clock().NowMs();
  Ending ending;
  std::uint64_t at = now + static_cast<std::uint64_t>(Uniform(rng, 1, 40));
  if (Chance(rng, 0.4)) {
    // A last press, and the ending right on it or while what it started is still going.
    static constexpr std::array<std::pair<int, const char*>, 4> kPresses{
        {{IDC_BTN_MORSE, "Morse"},
         {IDC_BTN_SIGN, "Sign"},
         {IDC_BTN_ABOUT, "?"},
         {IDC_BTN_PHONETIC, "Phonetic"}}};
    const auto& [id, name] =
        kPresses[static_cast<std::size_t>(Uniform(rng, 0, kPresses.size() - 1))];
    const RECT r = ProgramRun::ScreenRect(id);
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    user.At(at).ClickAt(centre.x, centre.y);
    log.Add(at, std::string("end: click ") + name);
    at += static_cast<std::uint64_t>(Chance(rng, 0.3) ? 0 : Uniform(rng, 1, 2500));
  } else {
    ending.mustEndAt = at;
  }

  auto click = [&](POINT pt) { user.At(at).ClickAt(pt.x, pt.y); };
  auto key = [&](unsigned vk) { user.At(at).Key(vk); };
  enum Way { kCloseRequest, kRoundOk, kEscape, kEnter, kPanelEnterKey };
  static WeightedDraw ways(std::array<Weighted<Way>, 5>{{
      {kCloseRequest, 35},
      {kRoundOk, 25},
      {kEscape, 15},
      {kEnter, 15},
      {kPanelEnterKey, 10},
  }});
  switch (ways(rng)) {
    case kCloseRequest:
      user.At(at).Close();
      log.Add(at, "end: close request");
      break;
    case kRoundOk:
      click(POINT{(kOkButton.left + kOkButton.right) / 2, (kOkButton.top + kOkButton.bottom) / 2});
      log.Add(at, "end: the round ok");
      break;
    case kEscape:
      key(VK_ESCAPE);
      log.Add(at, "end: Esc");
      break;
    case kEnter:
      key(VK_RETURN);
      log.Add(at, "end: Enter");
      if (EnterPressesTheFocus()) ending.mustEndAt = 0;
      break;
    case kPanelEnterKey:
      if (!SHSipIsUp()) {
        click(kSipButton);
        log.Add(at, "end: tap the input panel button");
        if (ending.mustEndAt != 0)
          ending.mustEndAt = ++at;
        else
          ++at;
      }
      click(POINT{(kPanelEnter.left + kPanelEnter.right) / 2,
                  (kPanelEnter.top + kPanelEnter.bottom) / 2});
      log.Add(at, "end: the input panel's Enter key");
      if (EnterPressesTheFocus()) ending.mustEndAt = 0;
      break;
  }
  // Whatever the ending met (a box it closed instead, a playback it waited for), a close
  // request on a resting program ends it.
  for (int i = 1; i <= 30; ++i) user.At(at + static_cast<std::uint64_t>(i) * 5000).Close();
  return ending;
}

}  // namespace norvale::test
