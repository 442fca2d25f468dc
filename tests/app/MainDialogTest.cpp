// The main dialog as a user meets it, through the real program entry and resources: the state at
// start, the notice, closing, the fonts, and the pump's rules.
#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "SpellerDlg.h"
#include "dialog/Dialog.h"
#include "gdi/GdiInternal.h"
#include "text/Text.h"
#include "window/WindowSystem.h"

#include <algorithm>
#include <functional>

namespace norvale::test {
namespace {

TEST(MainDialog, StartsEmptyWithTheUnlitLampAndTheEditFocused) {
  ProgramRun run;
  HWND focus = nullptr;
  HGDIOBJ picture = nullptr;
  HICON big = nullptr;
  HICON small = nullptr;
  std::u16string edit = u"?", symbol = u"?";
  std::vector<std::u16string> rows{u"?"};
  run.Probe(0, [&] {
    focus = ::GetFocus();
    picture = ProgramRun::HeldPicture();
    big = reinterpret_cast<HICON>(::SendMessage(ProgramRun::Dialog(), WM_GETICON, ICON_BIG, 0));
    small = reinterpret_cast<HICON>(::SendMessage(ProgramRun::Dialog(), WM_GETICON, ICON_SMALL, 0));
    edit = ProgramRun::Text(IDC_EDIT_TEXT);
    symbol = ProgramRun::Text(IDC_STATIC_SYMBOL);
    rows = ProgramRun::ListRows();
    EXPECT_EQ(focus, ProgramRun::Control(IDC_EDIT_TEXT));
    EXPECT_TRUE(platform::gdi::IsLiveObject(picture));
    EXPECT_TRUE(run.PictureShownAt(run.Clock().NowMs(), IDB_LAMP_OFF));
  });
  run.Close(10);
  run.Run();
  EXPECT_EQ(edit, u"");
  EXPECT_EQ(symbol, u"");
  EXPECT_TRUE(rows.empty());
  EXPECT_NE(big, nullptr);
  EXPECT_EQ(big, small);
  EXPECT_EQ(ProgramRun::Dialog(), nullptr) << "the dialog is gone once the program ends";
}

TEST(MainDialog, FillsTheScreenBetweenTheBarsAndShowsItsTitle) {
  ProgramRun run;
  RECT dialog{};
  run.Probe(0, [&] { ::GetWindowRect(ProgramRun::Dialog(), &dialog); });
  run.Close(10);
  run.Run();
  EXPECT_EQ(dialog, (RECT{0, 26, 240, 294}));
  // The desktop window carries the dialog's caption, as the navigation bar shows it.
  EXPECT_EQ(run.Backend().Title(), u"Norvale");
}

TEST(MainDialog, NoticeShowsFourLinesAndChangesNothing) {
  ProgramRun run;
  run.Type(0, u"ab");
  run.ClickControl(10, IDC_BTN_PHONETIC);
  run.ClickControl(20, IDC_BTN_ABOUT);
  std::vector<std::u16string> rows;
  run.Probe(30, [&] { rows = ProgramRun::ListRows(); });
  run.Close(40);
  run.Run();
  ASSERT_EQ(run.Boxes().size(), 1u);
  const BoxRecord& box = run.Boxes()[0];
  EXPECT_EQ(box.caption, u"norvale");
  EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONINFORMATION);
  EXPECT_EQ(box.type & MB_TYPEMASK, MB_OK);
  // Four lines, single line feeds, none at the end; the last two are the instructions.
  const std::u16string& t = box.text;
  EXPECT_EQ(std::count(t.begin(), t.end(), u'\n'), 3);
  EXPECT_EQ(t.find(u'\r'), std::u16string::npos);
  EXPECT_NE(t.back(), u'\n');
  EXPECT_NE(t.find(u"The Norvale authors"), std::u16string::npos);
  EXPECT_NE(t.find(u"example.org"), std::u16string::npos);
  EXPECT_NE(t.find(u"\nWrite a string then press translate button to obtain Phonetic words\n"
                   u"Finally select one row and press Morse button to observe morse char; moreover "
                   u"press Sign to observe sign language"),
            std::u16string::npos);
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"Alfa (AL-FAH)", u"Bravo (BRAH-VOH)"}));
}

TEST(MainDialog, CaptionOkEndsTheProgramWithIdok) {
  ProgramRun run;
  run.Type(0, u"sos");
  run.ClickControl(10, IDC_BTN_PHONETIC);
  run.PressOk(20);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(ProgramRun::Dialog(), nullptr);
  EXPECT_TRUE(run.Boxes().empty());
}

TEST(MainDialog, EscapeEndsTheProgram) {
  ProgramRun run;
  run.Key(0, VK_ESCAPE);
  run.Run();
  EXPECT_EQ(ProgramRun::Dialog(), nullptr);
}

// The desktop's close request ends the program even while a message box is in front: the box
// closes first, then the dialog, under the usual rule that a running handler returns first.
// Nobody answers the boxes here: without the close reaching the dialog, the run would wait for
// input the script does not give.
TEST(MainDialog, CloseRequestWithABoxOpenClosesTheBoxAndThenTheDialog) {
  struct Case {
    const char* name;
    std::function<void(ProgramRun&)> open;  // opens a box before the close
    std::u16string boxText;                 // empty: the notice
    std::uint64_t closeAt;
    std::uint64_t endsAt;  // when the dialog has ended
    std::size_t sleeps;
  };
  const std::vector<Case> cases{
      {"the notice", [](ProgramRun& run) { run.ClickControl(10, IDC_BTN_ABOUT); }, u"", 500, 500,
       0},
      {"no row selected", [](ProgramRun& run) { run.ClickControl(10, IDC_BTN_MORSE); },
       u"Must select one row", 500, 500, 0},
      // "ab": the notice opens in the pump after the first picture (600 ms); the close at 700
      // closes it, the slideshow goes on with its second picture and only then the dialog ends.
      {"the notice inside a slideshow",
       [](ProgramRun& run) {
         run.Type(0, u"ab");
         run.ClickControl(10, IDC_BTN_SIGN);
         run.ClickControl(100, IDC_BTN_ABOUT);
       },
       u"", 700, 1300, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run;
    run.SetBoxAnswerDelay(100000);
    c.open(run);
    run.Close(c.closeAt);
    EXPECT_NO_THROW(run.Run());
    ASSERT_EQ(run.Boxes().size(), 1u);
    if (c.boxText.empty()) {
      EXPECT_EQ(run.Boxes()[0].type & MB_ICONMASK, MB_ICONINFORMATION);
    } else {
      EXPECT_EQ(run.Boxes()[0].text, c.boxText);
    }
    EXPECT_TRUE(platform::dialog::OpenMessageBoxes().empty());
    EXPECT_EQ(ProgramRun::Dialog(), nullptr);
    EXPECT_EQ(run.Clock().NowMs(), c.endsAt);
    const auto& sleeps = run.Clock().Sleeps();
    ASSERT_EQ(sleeps.size(), c.sleeps);
    if (c.sleeps) {
      EXPECT_EQ(sleeps.back().start, c.closeAt) << "the show goes on at once";
    }
  }
}

TEST(MainDialog, SymbolTextUsesATwelvePointSerifFaceAndTheRestTheDialogFont) {
  ProgramRun run;
  LOGFONT symbol{}, edit{}, list{};
  run.Probe(0, [&] {
    auto fontOf = [](int id) {
      LOGFONT lf{};
      ::GetObject(
          reinterpret_cast<HGDIOBJ>(::SendMessage(ProgramRun::Control(id), WM_GETFONT, 0, 0)),
          sizeof lf, &lf);
      return lf;
    };
    symbol = fontOf(IDC_STATIC_SYMBOL);
    edit = fontOf(IDC_EDIT_TEXT);
    list = fontOf(IDC_LIST_WORDS);
  });
  run.Close(10);
  run.Run();
  EXPECT_EQ(symbol.lfHeight, -16);  // 12 points at 96 dpi
  EXPECT_EQ(std::u16string(symbol.lfFaceName), u"Garamond");
  EXPECT_TRUE(platform::text::DescribeFace(symbol).serif);
  EXPECT_EQ(std::u16string(edit.lfFaceName), u"System");
  EXPECT_EQ(edit.lfHeight, list.lfHeight);
  EXPECT_FALSE(platform::text::DescribeFace(edit).serif);
}

TEST(MainDialog, RunsLeaveNothingBehindButThePictureTheControlLastShows) {
  // The first run makes what lives for the process (the shell's fonts, the shared icon, the
  // symbol font). After that a run without playback leaves no drawing object behind; a run with
  // one leaves exactly the unlit lamp the control still shows, which the program hands to the
  // control and nobody releases when the dialog ends with the process.
  auto runOnce = [](bool play) {
    ProgramRun run;
    HGDIOBJ shown = nullptr;
    run.Type(0, u"a1");
    run.ClickControl(10, IDC_BTN_PHONETIC);
    if (play) {
      run.SelectRow(20, 0);
      run.ClickControl(30, IDC_BTN_MORSE);
      run.ClickControl(2000, IDC_BTN_SIGN);
    }
    run.Probe(4000, [&] { shown = ProgramRun::HeldPicture(); });
    run.Close(4010);
    run.Run();
    return std::pair{platform::gdi::LiveObjectCount(), shown};
  };
  runOnce(false);
  const int base = runOnce(false).first;
  EXPECT_EQ(runOnce(false).first, base);
  const auto [afterPlay, lamp] = runOnce(true);
  EXPECT_EQ(afterPlay, base + 1);
  EXPECT_TRUE(platform::gdi::IsLiveObject(lamp));
  ::DeleteObject(lamp);
  EXPECT_EQ(platform::gdi::LiveObjectCount(), base);
}

}  // namespace
}  // namespace norvale::test

namespace norvale::test {
namespace {

CSpellerDlg* MainDialog() {
  return dynamic_cast<CSpellerDlg*>(AfxGetApp()->m_pMainWnd);
}

TEST(PumpMessages, ReturnsAtOnceOnAnEmptyQueue) {
  ProgramRun run;
  std::uint64_t before = 0, after = 1;
  run.Probe(0, [&] {
    before = run.Clock().NowMs();
    MainDialog()->PumpMessages();
    after = run.Clock().NowMs();
  });
  run.Close(10);
  run.Run();
  EXPECT_EQ(before, after);
}

TEST(PumpMessages, StopsRightAfterTheDialogsCloseAndLeavesTheRestQueued) {
  ProgramRun run;
  std::size_t left = 0;
  UINT next = 0;
  run.Probe(0, [&] {
    HWND dlg = ProgramRun::Dialog();
    ::PostMessage(dlg, WM_APP + 1, 0, 0);
    ::PostMessage(dlg, WM_CLOSE, 0, 0);
    ::PostMessage(dlg, WM_APP + 2, 0, 0);
    ::PostMessage(dlg, WM_APP + 3, 0, 0);
    MainDialog()->PumpMessages();
    left = platform::window::QueueLength();
    // What the close itself queues (if anything) may come first; ours follow in order.
    MSG msg{};
    if (::PeekMessage(&msg, nullptr, WM_APP, WM_APP + 10, PM_NOREMOVE)) next = msg.message;
  });
  run.Run();  // the close dispatched by the pump ends the program
  EXPECT_GE(left, 2u);
  EXPECT_EQ(next, WM_APP + 2);
}

}  // namespace
}  // namespace norvale::test
namespace norvale::test {
namespace {

// Fifteen thousand characters typed at once (a typing tool, or input piled up while the program
// was stopped), on the ordinary stack a thread gets when the program's deep one cannot be made:
// every character is taken in order and the program lives on.
TEST(PumpMessages, ALongBurstOfTypingNeedsNoDeepStack) {
  ProgramRun run;
  std::u16string text;
  for (int i = 0; i < 15000; ++i) text.push_back(static_cast<char16_t>(u'a' + i % 26));
  run.Type(0, text);
  run.ClickControl(10, IDC_BTN_PHONETIC);
  std::u16string edit;
  std::size_t rows = 0;
  run.Probe(20, [&] {
    edit = ProgramRun::Text(IDC_EDIT_TEXT);
    rows = ProgramRun::ListRows().size();
  });
  run.Close(30);
  run.RunOnStack(std::size_t{8} << 20);
  EXPECT_EQ(edit, text);
  EXPECT_EQ(rows, text.size());
}

}  // namespace
}  // namespace norvale::test
