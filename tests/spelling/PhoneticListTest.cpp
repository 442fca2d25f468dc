// The phonetic list through the real program: the rows "Phonetic" makes, the text changes and
// selections that empty the list and the symbol text, and the list's scroll bar.
#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "SpellerDlg.h"
#include "win/Color.h"

namespace norvale::test {
namespace {

using Rows = std::vector<std::u16string>;

// Types `text`, presses "Phonetic" and returns the rows.
Rows RowsFor(const std::u16string& text) {
  ProgramRun run;
  Rows rows{u"not read"};
  run.Type(0, text);
  run.ClickControl(10, IDC_BTN_PHONETIC);
  run.Probe(20, [&] { rows = ProgramRun::ListRows(); });
  run.Close(30);
  run.Run();
  return rows;
}

TEST(PhoneticList, OneRowPerCharacterInTextOrder) {
  const struct {
    std::u16string text;
    Rows rows;
  } cases[] = {
      {u"sos", {u"Sierra (SEE-AIR-RAH)", u"Oscar (OSS-CAH)", u"Sierra (SEE-AIR-RAH)"}},
      {u"aA", {u"Alfa (AL-FAH)", u"Alfa (AL-FAH)"}},
      {u"07", {u"Zero (ZEE-ROH)", u"Seven (SEV-EN)"}},
      {u"a b", {u"Alfa (AL-FAH)", u" ", u"Bravo (BRAH-VOH)"}},
      {u"\u00E9", {u"\u00E9"}},
      {u":;<=>?@", {u":", u";", u"<", u"=", u">", u"?", u"@"}},
      // A character stored as a surrogate pair is two code units and gives two rows.
      {u"x\U0001F600",
       {u"Xray (ECKS-RAY)", std::u16string(1, char16_t{0xD83D}),
        std::u16string(1, char16_t{0xDE00})}},
      {u"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(RowsFor(c.text), c.rows);
}

TEST(PhoneticList, PressedTwiceGivesTheSameListNotADoubledOne) {
  ProgramRun run;
  Rows rows;
  run.Type(0, u"hi");
  run.ClickControl(10, IDC_BTN_PHONETIC);
  run.ClickControl(20, IDC_BTN_PHONETIC);
  run.Probe(30, [&] { rows = ProgramRun::ListRows(); });
  run.Close(40);
  run.Run();
  EXPECT_EQ(rows, (Rows{u"Hotel (HOH-TEL)", u"India (INDEE-AH)"}));
}

TEST(PhoneticList, EveryChangeOfTheTextEmptiesListAndSymbolText) {
  // Typing, deleting, pasting, and a text set by the program all empty the list.
  struct Change {
    const char* what;
    std::function<void(ProgramRun&, std::uint64_t)> make;
  };
  const Change changes[] = {
      {"typing", [](ProgramRun& r, std::uint64_t t) { r.Type(t, u"x"); }},
      {"deleting", [](ProgramRun& r, std::uint64_t t) { r.Key(t, VK_BACK); }},
      {"pasting", [](ProgramRun& r, std::uint64_t t) { r.Paste(t, u"zz"); }},
      {"setting",
       [](ProgramRun& r, std::uint64_t t) {
         r.Probe(t, [] { ::SetWindowText(ProgramRun::Control(IDC_EDIT_TEXT), u"new"); });
       }},
  };
  for (const Change& change : changes) {
    ProgramRun run;
    Rows before, after{u"not read"};
    std::u16string symbolAfter = u"not read";
    run.Type(0, u"ab");
    run.ClickControl(10, IDC_BTN_PHONETIC);
    run.SelectRow(20, 0);
    run.ClickControl(30, IDC_BTN_MORSE);  // leaves the pattern in the symbol text, by 1330
    run.Probe(2000, [&] { before = ProgramRun::ListRows(); });
    run.ClickControl(2005, IDC_EDIT_TEXT);  // the button took the focus when it was pressed
    change.make(run, 2010);
    run.Probe(2100, [&] {
      after = ProgramRun::ListRows();
      symbolAfter = ProgramRun::Text(IDC_STATIC_SYMBOL);
    });
    run.Close(2200);
    run.Run();
    EXPECT_EQ(before.size(), 2u) << change.what;
    EXPECT_TRUE(after.empty()) << change.what;
    EXPECT_EQ(symbolAfter, u"") << change.what;
  }
}

TEST(PhoneticList, ALongTextArrivingAtOnceIsTakenWhole) {
  // Every typed unit is a change whose handler pumps the next unit inside itself: 30,000 units
  // waiting at once nest 30,000 handlers deep, more than an ordinary stack holds.
  const std::u16string text = std::u16string(14'999, u'a') + u"7" + std::u16string(15'000, u'b');
  ProgramRun run;
  std::u16string typed;
  Rows rows;
  run.Type(0, text);
  run.Probe(5, [&] { typed = ProgramRun::Text(IDC_EDIT_TEXT); });
  run.ClickControl(10, IDC_BTN_PHONETIC);
  run.Probe(20, [&] { rows = ProgramRun::ListRows(); });
  run.Close(30);
  run.Run();
  EXPECT_EQ(typed, text);
  ASSERT_EQ(rows.size(), text.size());
  EXPECT_EQ(rows.front(), u"Alfa (AL-FAH)");
  EXPECT_EQ(rows[14'999], u"Seven (SEV-EN)");
  EXPECT_EQ(rows.back(), u"Bravo (BRAH-VOH)");
}

TEST(PhoneticList, SelectingARowEmptiesTheSymbolTextAndLeavesThePicture) {
  ProgramRun run;
  std::u16string symbolBefore, symbolAfter = u"not read";
  HGDIOBJ pictureBefore = nullptr, pictureAfter = nullptr;
  run.Type(0, u"ab");
  run.ClickControl(10, IDC_BTN_PHONETIC);
  run.SelectRow(20, 0);
  run.ClickControl(30, IDC_BTN_MORSE);
  run.Probe(2000, [&] {
    symbolBefore = ProgramRun::Text(IDC_STATIC_SYMBOL);
    pictureBefore = ProgramRun::HeldPicture();
  });
  run.SelectRow(2010, 1);
  run.Probe(2100, [&] {
    symbolAfter = ProgramRun::Text(IDC_STATIC_SYMBOL);
    pictureAfter = ProgramRun::HeldPicture();
  });
  run.Close(2200);
  run.Run();
  EXPECT_EQ(symbolBefore, u". -");
  EXPECT_EQ(symbolAfter, u"");
  EXPECT_EQ(pictureBefore, pictureAfter);
}

// The list's scroll bar shows only while some rows are out of view. A small square of the strip
// where the bar shows, beside the first row, holds the up arrow's glyph while the bar shows, and
// the selected first row's highlight where the rows take the full width.
TEST(PhoneticList, TheScrollBarShowsOnlyWhileRowsAreOutOfView) {
  struct Look {
    std::uint64_t at = 0;
    bool bar = true;
    LONG width = 0;
  };
  const struct {
    const char* text;
    bool outOfView;
  } cases[] = {{"ab", false}, {"norvale", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ProgramRun run;
    Look atStart, filled, emptied;
    RECT strip{};  // in screen coordinates: where the bar shows, beside the first row
    const auto look = [](Look& l, std::uint64_t at) {
      return [&l, at] {
        HWND list = ProgramRun::Control(IDC_LIST_WORDS);
        l.at = at;
        l.bar = (::GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) != 0;
        RECT client{};
        ::GetClientRect(list, &client);
        l.width = client.right;
      };
    };
    run.Probe(0, look(atStart, 0));
    run.Probe(1, [&] {
      HWND list = ProgramRun::Control(IDC_LIST_WORDS);
      POINT corner{atStart.width - ::GetSystemMetrics(SM_CXVSCROLL) + 3, 3};
      ::ClientToScreen(list, &corner);
      strip = RECT{corner.x, corner.y, corner.x + 7, corner.y + 7};
    });
    const std::string text = c.text;
    run.Type(10, std::u16string(text.begin(), text.end()));
    run.ClickControl(20, IDC_BTN_PHONETIC);
    run.SelectRow(30, 0);
    run.Probe(40, look(filled, 40));
    run.ClickControl(45, IDC_EDIT_TEXT);
    run.Type(50, u"x");  // a change of the text empties the list
    run.Probe(60, look(emptied, 60));
    run.Close(70);
    run.Run();

    const auto count = [&](const Look& l, int colour) {
      const platform::gdi::Surface region = run.RegionAt(l.at, strip);
      const std::uint32_t rgb = platform::ToPixel(::GetSysColor(colour));
      return static_cast<int>(
          std::count_if(region.pixels.begin(), region.pixels.end(),
                        [&](std::uint32_t p) { return (p & 0xFFFFFF) == rgb; }));
    };
    const LONG full = atStart.width;
    const LONG narrow = full - ::GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_FALSE(atStart.bar) << "the list starts empty";
    EXPECT_EQ(count(atStart, COLOR_WINDOW), 49);
    EXPECT_EQ(filled.bar, c.outOfView);
    EXPECT_EQ(filled.width, c.outOfView ? narrow : full);
    if (c.outOfView) {
      EXPECT_GT(count(filled, COLOR_BTNTEXT), 0) << "the up arrow";
      EXPECT_EQ(count(filled, COLOR_HIGHLIGHT), 0);
    } else {
      EXPECT_EQ(count(filled, COLOR_HIGHLIGHT), 49) << "the highlight spans the full width";
    }
    EXPECT_FALSE(emptied.bar);
    EXPECT_EQ(emptied.width, full);
    EXPECT_EQ(count(emptied, COLOR_WINDOW), 49);
  }
}

}  // namespace
}  // namespace norvale::test
