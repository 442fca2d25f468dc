// The program's screens with the fonts built into it and with the font mapper alone: the main
// dialog, a filled list, the symbol text, the input panel and the notice box look the same to
// the pixel, and the built-in run never starts fontconfig or FreeType. Its own process, so that
// nothing before it has started them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ProgramRun.h"
#include "SpellerDlg.h"
#include "shell/Shell.h"
#include "text/BakedFace.h"
#include "text/FontCatalog.h"

namespace norvale::test {
namespace {

constexpr POINT kSipButton{platform::kScreenWidth - 18, platform::kScreenHeight - 13};
constexpr int kPanelTop =
    platform::kScreenHeight - platform::shell::kMenuBarHeight - platform::shell::kInputPanelHeight;

struct Seen {
  std::vector<platform::headless::Frame> frames;
  std::size_t boxes = 0;
  std::size_t rows = 0;
  std::size_t symbols = 0;
  bool panelUp = false;
};

// The user's path through every screen: text typed, the list filled, a row played in Morse (the
// symbol text), the input panel raised and a key tapped on it, the notice read, the end.
Seen RunThroughEveryScreen() {
  ProgramRun run;
  Seen seen;
  run.SetBoxAnswerDelay(300);
  run.Type(0, u"Zebra 42");
  run.ClickControl(10, IDC_BTN_PHONETIC);
  run.SelectRow(20, 1);
  run.ClickControl(30, IDC_BTN_MORSE);
  run.ClickAt(3000, kSipButton.x, kSipButton.y);
  run.ClickAt(3100, 30, kPanelTop + 30);
  run.Probe(3200, [&] {
    seen.rows = ProgramRun::ListRows().size();
    seen.panelUp = ::SHSipIsUp();
  });
  run.ClickControl(3300, IDC_BTN_ABOUT);
  run.Close(4500);
  run.Run();
  seen.frames.assign(run.Backend().Frames().begin(), run.Backend().Frames().end());
  seen.boxes = run.Boxes().size();
  seen.symbols = run.SymbolTexts().size();
  return seen;
}

TEST(BuiltInFonts, EveryScreenIsTheSameAsWithTheFontMapperAndNeedsNoFontLibrary) {
  if (platform::text::BakedFaces().empty()) GTEST_SKIP() << "built without built-in fonts";
  ASSERT_FALSE(platform::text::FontLibrariesStarted());
  const Seen built = RunThroughEveryScreen();
  EXPECT_FALSE(platform::text::FontLibrariesStarted())
      << "a text of the program needed fontconfig or FreeType: a font it realises is not built in";

  platform::text::UseBuiltInFonts(false);
  const Seen mapped = RunThroughEveryScreen();
  platform::text::UseBuiltInFonts(true);
  EXPECT_TRUE(platform::text::FontLibrariesStarted());

  // The run went where it should: a filled list, the symbol shown, the panel up, one notice.
  EXPECT_GT(built.rows, 1u);
  EXPECT_GT(built.symbols, 0u);
  EXPECT_TRUE(built.panelUp);
  EXPECT_EQ(built.boxes, 1u);
  ASSERT_EQ(built.frames.size(), mapped.frames.size());
  for (std::size_t i = 0; i < built.frames.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i << " at " << built.frames[i].timeMs << " ms");
    EXPECT_EQ(built.frames[i].timeMs, mapped.frames[i].timeMs);
    EXPECT_TRUE(built.frames[i].pixels == mapped.frames[i].pixels) << "the pixels differ";
  }
}

}  // namespace
}  // namespace norvale::test
