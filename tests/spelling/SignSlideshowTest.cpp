// The sign slideshow on the virtual clock, through the real program: each sign picture and its
// character shown for 600 ms, characters without a picture passed over at once, the unlit lamp
// at the end, and what may happen in its pumps.
#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "SpellerDlg.h"
#include "gdi/GdiInternal.h"

namespace norvale::test {
namespace {

// The symbol texts set from `from` on (typing empties the symbol text once per character).
std::vector<TextRecord> TextsFrom(const ProgramRun& run, std::uint64_t from) {
  std::vector<TextRecord> texts;
  for (const TextRecord& r : run.SymbolTexts()) {
    if (r.at >= from) texts.push_back(r);
  }
  return texts;
}

// Records, at the start of every sleep, which picture the screen shows and the symbol text.
class SlideshowRun {
public:
  explicit SlideshowRun(const std::u16string& text) {
    run.Type(0, text);
    run.ClickControl(10, IDC_BTN_SIGN);
  }
  // The steps are the test's own.
  SlideshowRun() = default;

  void Finish(std::uint64_t closeAt = 60000) {
    run.Probe(closeAt - 10, [this] {
      symbolAfter = ProgramRun::Text(IDC_STATIC_SYMBOL);
      HGDIOBJ shown = ProgramRun::HeldPicture();
      lampLive = platform::gdi::IsLiveObject(shown);
      lampShown = run.PictureShownAt(run.Clock().NowMs(), IDB_LAMP_OFF);
    });
    run.Close(closeAt);
    run.Run();
  }

  // The picture ids shown during each sleep, from the screen.
  std::vector<int> PicturesDuringSleeps() const {
    std::vector<int> ids;
    for (const auto& s : run.Clock().Sleeps()) {
      int found = 0;
      for (int id = IDB_SIGN_A; id <= IDB_SIGN_0 && found == 0; ++id) {
        if (run.PictureShownAt(s.start, id) && run.PictureShownAt(s.start + s.duration - 1, id))
          found = id;
      }
      ids.push_back(found);
    }
    return ids;
  }

  std::vector<std::uint32_t> Durations() const {
    std::vector<std::uint32_t> d;
    for (const auto& s : run.Clock().Sleeps()) d.push_back(s.duration);
    return d;
  }

  ProgramRun run;
  std::u16string symbolAfter = u"not read";
  bool lampLive = false;
  bool lampShown = false;
};

TEST(SignSlideshow, WorkedExample) {
  SlideshowRun s(u"Hi 5!");
  s.Finish();
  EXPECT_EQ(s.Durations(), (std::vector<std::uint32_t>{600, 600, 600}));
  EXPECT_EQ(s.PicturesDuringSleeps(), (std::vector<int>{141, 142, 164}));
  // Each character as typed, the space and "!" passed over without a wait, then emptied.
  EXPECT_EQ(TextsFrom(s.run, 10),
            (std::vector<TextRecord>{
                {10, u"H"}, {610, u"i"}, {1210, u" "}, {1210, u"5"}, {1810, u"!"}, {1810, u""}}));
  EXPECT_EQ(s.symbolAfter, u"");
  EXPECT_TRUE(s.lampLive);
  EXPECT_TRUE(s.lampShown);
}

TEST(SignSlideshow, PicturesAndWaitsOfEachKindOfText) {
  const struct {
    std::u16string text;
    std::vector<int> pictures;
  } cases[] = {
      {u"", {}},
      {u"a", {134}},
      {u"190", {160, 168, 169}},
      {u" .,!?", {}},
      {u"\u00E9\u00DF\U0001F600", {}},
      {u"zY!", {159, 158}},  // ends with a character without a picture
  };
  for (const auto& c : cases) {
    SlideshowRun s(c.text);
    s.Finish();
    EXPECT_EQ(s.PicturesDuringSleeps(), c.pictures) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(s.Durations(), std::vector<std::uint32_t>(c.pictures.size(), 600u));
    EXPECT_EQ(s.symbolAfter, u"");
    EXPECT_TRUE(s.lampLive);
    EXPECT_TRUE(s.lampShown);
  }
}

TEST(SignSlideshow, EditDuringTheSlideshowEmptiesListAndSymbolButTheShowGoesOn) {
  ProgramRun run;
  run.Type(0, u"abc");
  run.ClickControl(5, IDC_BTN_PHONETIC);
  run.ClickControl(10, IDC_BTN_SIGN);
  run.ClickControl(300, IDC_EDIT_TEXT);
  run.Type(310, u"x");  // handled in the pump of "b", at 610
  std::vector<std::u16string> rows{u"not read"};
  run.Probe(5000, [&] { rows = ProgramRun::ListRows(); });
  run.Close(5010);
  run.Run();
  EXPECT_EQ(run.Clock().Sleeps().size(), 3u) << "the copy taken at the start is shown to its end";
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(
      TextsFrom(run, 10),
      (std::vector<TextRecord>{{10, u"a"}, {610, u"b"}, {610, u""}, {1210, u"c"}, {1810, u""}}));
}

TEST(SignSlideshow, OtherButtonsInsideItsPumps) {
  {
    // "Sign" and "Morse" (with a row selected) do nothing; input made during a wait is handled
    // in the next pump.
    ProgramRun run;
    run.Type(0, u"ab");
    run.ClickControl(5, IDC_BTN_PHONETIC);
    run.SelectRow(7, 0);
    run.ClickControl(10, IDC_BTN_SIGN);
    run.ClickControl(100, IDC_BTN_SIGN);
    run.ClickControl(200, IDC_BTN_MORSE);
    run.Close(5000);
    run.Run();
    EXPECT_EQ(run.Clock().Sleeps().size(), 2u);
    EXPECT_TRUE(run.Boxes().empty());
  }
  {
    // "Morse" without a selected row still says so, from inside the slideshow's pump.
    ProgramRun run;
    run.Type(0, u"ab");
    run.ClickControl(10, IDC_BTN_SIGN);
    run.ClickControl(100, IDC_BTN_MORSE);
    run.Close(5000);
    run.Run();
    ASSERT_EQ(run.Boxes().size(), 1u);
    EXPECT_EQ(run.Boxes()[0].text, u"Must select one row");
    EXPECT_EQ(run.Boxes()[0].openedAt, 610u) << "in the pump of the second picture";
    EXPECT_EQ(run.Clock().Sleeps().size(), 2u);
  }
  {
    // "?" opens the notice there, and the slideshow waits for it.
    ProgramRun run;
    run.SetBoxAnswerDelay(1000);
    run.Type(0, u"ab");
    run.ClickControl(10, IDC_BTN_SIGN);
    run.ClickControl(100, IDC_BTN_ABOUT);
    run.Close(5000);
    run.Run();
    ASSERT_EQ(run.Boxes().size(), 1u);
    ASSERT_EQ(run.Clock().Sleeps().size(), 2u);
    EXPECT_GE(run.Clock().Sleeps()[1].start, 1610u);
  }
  {
    // A close request in a pump does not shorten the slideshow.
    ProgramRun run;
    run.Type(0, u"abc");
    run.ClickControl(10, IDC_BTN_SIGN);
    run.Close(100);
    run.Run();
    EXPECT_EQ(run.Clock().Sleeps().size(), 3u);
  }
}

// Input that piled up (the program was stopped) comes in all at once: each typed change pumps
// the next message inside itself, so a press of "Sign" behind a thousand changes starts its
// slideshow as deep down as behind ten, and the program does what it does there: a second press
// handled in the slideshow's pump is dropped as busy, and the symbol is painted with each
// picture.
TEST(SignSlideshow, BehindAThousandQueuedChangesAsBehindTen) {
  struct Seen {
    std::vector<int> pictures;
    std::vector<std::uint32_t> durations;
    std::vector<std::vector<std::uint32_t>> symbols;  // the symbol box at each picture's start
    std::u16string edit;
  };
  const auto runBehind = [](int dots) {
    SlideshowRun s;
    s.run.Type(0, std::u16string(static_cast<std::size_t>(dots), u'.') + u"ab");
    s.run.ClickControl(0, IDC_BTN_SIGN);
    s.run.ClickControl(0, IDC_BTN_SIGN);
    RECT symbol{};
    Seen seen;
    s.run.Probe(59000, [&] {
      symbol = ProgramRun::ScreenRect(IDC_STATIC_SYMBOL);
      seen.edit = ProgramRun::Text(IDC_EDIT_TEXT);
    });
    s.Finish();
    seen.pictures = s.PicturesDuringSleeps();
    seen.durations = s.Durations();
    for (const auto& sleep : s.run.Clock().Sleeps())
      seen.symbols.push_back(s.run.RegionAt(sleep.start, symbol).pixels);
    return seen;
  };
  const Seen ten = runBehind(10);
  ASSERT_EQ(ten.pictures, (std::vector<int>{IDB_SIGN_A, IDB_SIGN_B}));
  ASSERT_EQ(ten.symbols.size(), 2u);
  EXPECT_NE(ten.symbols[0], ten.symbols[1]) << "the symbol was not painted with each picture";
  for (const int dots : {1100, 5000}) {
    SCOPED_TRACE(dots);
    const Seen deep = runBehind(dots);
    EXPECT_EQ(deep.edit, std::u16string(static_cast<std::size_t>(dots), u'.') + u"ab");
    EXPECT_EQ(deep.pictures, ten.pictures) << "one slideshow, the second press dropped";
    EXPECT_EQ(deep.durations, ten.durations);
    EXPECT_TRUE(deep.symbols == ten.symbols) << "the symbol is not painted as behind ten";
  }
}

TEST(SignSlideshow, RepeatedWithMorseLeavesOneLiveUnlitLampAndASteadyCount) {
  ProgramRun run;
  std::vector<int> counts;
  run.Type(0, u"q7");
  run.ClickControl(5, IDC_BTN_PHONETIC);
  run.SelectRow(7, 1);
  for (int i = 0; i < 3; ++i) {
    run.ClickControl(100 + i * 10000, IDC_BTN_SIGN);
    run.ClickControl(3000 + i * 10000, IDC_BTN_MORSE);
    run.Probe(9000 + i * 10000, [&] {
      counts.push_back(platform::gdi::LiveObjectCount());
      EXPECT_TRUE(run.PictureShownAt(run.Clock().NowMs(), IDB_LAMP_OFF));
    });
  }
  run.Close(40000);
  run.Run();
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts[0], counts[1]);
  EXPECT_EQ(counts[1], counts[2]);
}

}  // namespace
}  // namespace norvale::test
