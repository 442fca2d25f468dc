// The Morse lamp on the virtual clock, through the real program: the pattern shown, the lamp's
// lit and dark intervals as single sleeps and as pixels on the screen, and the busy rules while
// it plays.
#include <gtest/gtest.h>

#include <numeric>

#include "ProgramRun.h"
#include "SpellerDlg.h"
#include "gdi/GdiInternal.h"

namespace norvale::test {
namespace {

constexpr char16_t kHighSurrogate = 0xD83D;

using Sleeps = std::vector<platform::VirtualClock::SleepRecord>;

std::vector<std::uint32_t> Durations(const Sleeps& sleeps) {
  std::vector<std::uint32_t> d;
  for (const auto& s : sleeps) d.push_back(s.duration);
  return d;
}

// The sleeps a pattern plays as: lit for a dot or dash, then 300 dark after every character.
std::vector<std::uint32_t> Expected(const std::u16string& pattern) {
  std::vector<std::uint32_t> d;
  for (char16_t c : pattern) {
    if (c == u'.') d.push_back(100);
    if (c == u'-') d.push_back(300);
    d.push_back(300);
  }
  return d;
}

// Checks the frames: the lamp lit during each lit sleep and unlit during each dark one.
void ExpectLampFollows(const ProgramRun& run, const Sleeps& sleeps, const std::u16string& pattern) {
  std::size_t i = 0;
  for (char16_t c : pattern) {
    if (c == u'.' || c == u'-') {
      const auto& lit = sleeps.at(i++);
      EXPECT_TRUE(run.PictureShownAt(lit.start, IDB_LAMP_ON)) << "lit at " << lit.start;
      EXPECT_TRUE(run.PictureShownAt(lit.start + lit.duration - 1, IDB_LAMP_ON));
    }
    const auto& dark = sleeps.at(i++);
    EXPECT_TRUE(run.PictureShownAt(dark.start, IDB_LAMP_OFF)) << "dark at " << dark.start;
    EXPECT_TRUE(run.PictureShownAt(dark.start + dark.duration - 1, IDB_LAMP_OFF));
  }
}

// Types `text`, lists it ("Phonetic" at 10 ms), selects row `row` (20 ms) and presses "Morse"
// (30 ms).
void ListAndPressMorse(ProgramRun& run, const std::u16string& text, int row = 0) {
  run.Type(0, text);
  run.ClickControl(10, IDC_BTN_PHONETIC);
  run.SelectRow(20, row);
  run.ClickControl(30, IDC_BTN_MORSE);
}

struct Played {
  Sleeps sleeps;
  std::u16string symbolAfter;
  std::vector<BoxRecord> boxes;
};

Played PlayRow(const std::u16string& text, int row) {
  ProgramRun run;
  Played p;
  ListAndPressMorse(run, text, row);
  run.Probe(6000, [&] {
    p.symbolAfter = ProgramRun::Text(IDC_STATIC_SYMBOL);
    EXPECT_TRUE(run.PictureShownAt(run.Clock().NowMs(), IDB_LAMP_OFF));
  });
  run.Close(6010);
  run.Run();
  p.sleeps = run.Clock().Sleeps();
  p.boxes = run.Boxes();
  if (!p.sleeps.empty())
    ExpectLampFollows(run, p.sleeps, std::u16string(CSpellerDlg::MorseFor(text[row]).View()));
  return p;
}

TEST(MorseLamp, WorkedExampleOfTheLetterA) {
  ProgramRun run;
  ListAndPressMorse(run, u"a");
  std::u16string symbol;
  run.Probe(5000, [&] { symbol = ProgramRun::Text(IDC_STATIC_SYMBOL); });
  run.Close(5010);
  run.Run();
  const Sleeps& sleeps = run.Clock().Sleeps();
  ASSERT_EQ(Durations(sleeps), (std::vector<std::uint32_t>{100, 300, 300, 300, 300}));
  const std::uint64_t t0 = sleeps[0].start;
  for (std::size_t i = 1; i < sleeps.size(); ++i)
    EXPECT_EQ(sleeps[i].start, sleeps[i - 1].start + sleeps[i - 1].duration);
  // Lit 0-100, unlit to 700, lit 700-1000, unlit to 1300.
  for (std::uint64_t t : {0, 50, 99, 700, 850, 999})
    EXPECT_TRUE(run.PictureShownAt(t0 + t, IDB_LAMP_ON)) << t;
  for (std::uint64_t t : {100, 400, 699, 1000, 1299, 1400})
    EXPECT_TRUE(run.PictureShownAt(t0 + t, IDB_LAMP_OFF)) << t;
  EXPECT_EQ(symbol, u". -");
}

TEST(MorseLamp, PatternsPlayTheirRhythm) {
  const struct {
    std::u16string text;
    int row;
    std::uint32_t total;
  } cases[] = {{u"s", 0, 1800}, {u"S0", 1, 4200}, {u"Oh", 0, 2400}};
  for (const auto& c : cases) {
    const Played p = PlayRow(c.text, c.row);
    const std::u16string pattern(CSpellerDlg::MorseFor(c.text[c.row]).View());
    EXPECT_EQ(Durations(p.sleeps), Expected(pattern)) << std::string(c.text.begin(), c.text.end());
    const auto d = Durations(p.sleeps);
    EXPECT_EQ(std::accumulate(d.begin(), d.end(), 0u), c.total);
    EXPECT_EQ(p.symbolAfter, pattern);
  }
}

TEST(MorseLamp, CharactersWithoutPatternNeitherFlashNorWait) {
  for (const std::u16string& text :
       {std::u16string(u" "), std::u16string(u"!"), std::u16string(u"\u00E9"),
        std::u16string(1, kHighSurrogate)}) {
    ProgramRun run;
    HGDIOBJ before = nullptr, after = nullptr;
    run.Type(0, text);
    run.ClickControl(10, IDC_BTN_PHONETIC);
    run.SelectRow(20, 0);
    run.Probe(25, [&] { before = ProgramRun::HeldPicture(); });
    run.ClickControl(30, IDC_BTN_MORSE);
    std::u16string symbol = u"not read";
    run.Probe(40, [&] {
      after = ProgramRun::HeldPicture();
      symbol = ProgramRun::Text(IDC_STATIC_SYMBOL);
      EXPECT_TRUE(platform::gdi::IsLiveObject(after));
      EXPECT_FALSE(platform::gdi::IsLiveObject(before)) << "the replaced lamp is released";
      EXPECT_TRUE(run.PictureShownAt(run.Clock().NowMs(), IDB_LAMP_OFF));
    });
    run.Close(50);
    run.Run();
    EXPECT_TRUE(run.Clock().Sleeps().empty());
    EXPECT_EQ(symbol, u"");
    EXPECT_NE(before, after) << "a freshly loaded unlit lamp";
  }
}

TEST(MorseLamp, WithoutASelectedRowSaysSo) {
  for (bool filled : {false, true}) {
    ProgramRun run;
    run.Type(0, u"ab");
    if (filled) run.ClickControl(10, IDC_BTN_PHONETIC);  // rows, but none selected
    run.ClickControl(30, IDC_BTN_MORSE);
    run.Close(100);
    run.Run();
    ASSERT_EQ(run.Boxes().size(), 1u);
    EXPECT_EQ(run.Boxes()[0].text, u"Must select one row");
    EXPECT_EQ(run.Boxes()[0].caption, u"norvale");
    EXPECT_EQ(run.Boxes()[0].type & (MB_ICONMASK | MB_TYPEMASK), MB_OK | MB_ICONHAND);
    EXPECT_TRUE(run.Clock().Sleeps().empty());
  }
}

TEST(MorseLamp, PressedWhileFlashingPlaysAgainAfterwards) {
  ProgramRun run;
  ListAndPressMorse(run, u"e");
  run.ClickControl(80, IDC_BTN_MORSE);  // while the dot is lit
  run.Close(3000);
  run.Run();
  const Sleeps& s = run.Clock().Sleeps();
  ASSERT_EQ(Durations(s), (std::vector<std::uint32_t>{100, 300, 100, 300}));
  EXPECT_GE(s[2].start, s[1].start + 300) << "the second action starts after the first has ended";
}

TEST(MorseLamp, HandlersInsideThePump) {
  // The pump right after the pattern is shown handles what was waiting: "Sign" does nothing,
  // "?" opens the notice and the lamp waits for it, a close request lets the pattern finish.
  {
    ProgramRun run;
    ListAndPressMorse(run, u"e");
    run.ClickControl(30, IDC_BTN_SIGN);
    run.Close(3000);
    run.Run();
    EXPECT_EQ(Durations(run.Clock().Sleeps()), (std::vector<std::uint32_t>{100, 300}));
  }
  {
    ProgramRun run;
    run.SetBoxAnswerDelay(500);
    ListAndPressMorse(run, u"e");
    run.ClickControl(30, IDC_BTN_ABOUT);
    run.Close(3000);
    run.Run();
    ASSERT_EQ(run.Boxes().size(), 1u);
    EXPECT_EQ(run.Boxes()[0].openedAt, 30u);
    ASSERT_EQ(Durations(run.Clock().Sleeps()), (std::vector<std::uint32_t>{100, 300}));
    EXPECT_GE(run.Clock().Sleeps()[0].start, 530u) << "the lamp waits for the notice";
  }
  {
    ProgramRun run;
    ListAndPressMorse(run, u"a");
    run.Close(30);
    run.Run();  // ends with no further input: the close took effect after the pattern
    EXPECT_EQ(Durations(run.Clock().Sleeps()),
              (std::vector<std::uint32_t>{100, 300, 300, 300, 300}));
  }
}

TEST(MorseLamp, ManyPressesLeaveOneLiveUnlitLampAndNoLeak) {
  ProgramRun run;
  std::vector<int> counts;
  run.Type(0, u"k9");
  run.ClickControl(10, IDC_BTN_PHONETIC);
  run.SelectRow(20, 0);
  for (int i = 0; i < 4; ++i) {
    run.ClickControl(100 + i * 5000, IDC_BTN_MORSE);
    run.Probe(4000 + i * 5000, [&] {
      counts.push_back(platform::gdi::LiveObjectCount());
      HGDIOBJ shown = ProgramRun::HeldPicture();
      EXPECT_TRUE(platform::gdi::IsLiveObject(shown));
      EXPECT_TRUE(run.PictureShownAt(run.Clock().NowMs(), IDB_LAMP_OFF));
    });
  }
  run.Close(30000);
  run.Run();
  ASSERT_EQ(counts.size(), 4u);
  for (int c : counts) EXPECT_EQ(c, counts[0]);
}

}  // namespace
}  // namespace norvale::test
