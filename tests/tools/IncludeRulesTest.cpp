// The include checker: reading the rules from a README's tables, and a small tree with one
// planted include per case, allowed or not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "IncludeRules.h"

namespace {

namespace fs = std::filesystem;
using norvale::includes::CheckTree;
using norvale::includes::ParseRules;
using norvale::includes::Rules;
using norvale::includes::RunChecker;
using norvale::includes::StaleEntries;

// A README in the manner of platform/README.md: a table that is not rules, the rooms' table with
// a sub-room and notes, and the table of folders outside platform/.
constexpr const char* kReadme = R"(# platform/

| name | meaning |
|---|---|
| `win/` | not a rule: no "may include" column |

| room | library | holds | may include |
|---|---|---|---|
| `win/` | `norvale_win` | types | — |
| `gdi/` | `norvale_gdi` | drawing | `win/` |
| `window/` | `norvale_window` | windows | `win/`, `gdi/`, `backend/Backend.h` |
| `backend/` | `norvale_backend` | the contract | — |
| `backend/headless/` | `norvale_backend` | the screen | `backend/Backend.h`, `window/Clock.h`; libpng |
| `backend/sdl2/` | `norvale_backend_sdl2` | the window | `backend/Backend.h`; SDL2 |

Prose between the tables.

| folder | may include |
|---|---|
| `spelling/` | `afx/`, `SpellerDlg.h` |
)";

// A function that returns a value cannot use ASSERT, so a failed parse is recorded and empty rules
// are handed back, which keeps the caller from reading an empty optional.
Rules ReadmeRules() {
  std::string error;
  auto rules = ParseRules(kReadme, error);
  EXPECT_TRUE(rules) << error;
  return rules.value_or(Rules{});
}

// The first table also has a `win/` row, but no "may include" column; reading it would put a
// second platform/win/ in front. The expected order is that of the README's rows, across both rule
// tables.
TEST(IncludeRulesParse, ReadsRoomsSubRoomsAndFoldersButNotOtherTables) {
  const Rules rules = ReadmeRules();
  std::vector<std::string> folders;
  for (const auto& rule : rules.rules) folders.push_back(rule.folder);
  EXPECT_EQ(folders, (std::vector<std::string>{"platform/win/", "platform/gdi/", "platform/window/",
                                               "platform/backend/", "platform/backend/headless/",
                                               "platform/backend/sdl2/", "spelling/"}));
  // A room is the first part of the name and is listed once, so the three backend rows give one
  // "backend". The folder outside platform/ gives none.
  EXPECT_EQ(rules.rooms, (std::vector<std::string>{"win", "gdi", "window", "backend"}));
}

TEST(IncludeRulesParse, EntriesAreTheBacktickedWordsOnly) {
  const Rules rules = ReadmeRules();
  // An ASSERT, because the lines below index up to 6 and must not run on a shorter list.
  ASSERT_EQ(rules.rules.size(), 7u);
  EXPECT_TRUE(rules.rules[0].mayInclude.empty());  // "—"
  EXPECT_EQ(rules.rules[2].mayInclude,
            (std::vector<std::string>{"win/", "gdi/", "backend/Backend.h"}));
  EXPECT_EQ(rules.rules[4].mayInclude,
            (std::vector<std::string>{"backend/Backend.h", "window/Clock.h"}));  // not libpng
  EXPECT_TRUE(rules.rules[4].isRoom);
  EXPECT_FALSE(rules.rules[6].isRoom);
}

// The table here is a well-formed folder table, which is not enough: without a room table the
// checker would not know which names are rooms.
TEST(IncludeRulesParse, RefusesAReadmeWithoutARoomTable) {
  std::string error;
  EXPECT_FALSE(
      ParseRules("# nothing\n\n| folder | may include |\n|---|---|\n| `app/` | `afx/` |\n", error));
  EXPECT_NE(error.find("room"), std::string::npos) << error;
}

// A fresh tree under the test's temporary folder, removed afterwards.
class IncludeTree : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time in separate trees.
    // Clearing the path first removes what an interrupted run with the same id may have left.
    root_ = fs::temp_directory_path() /
            ("norvale-include-rules-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // RunChecker reads the README from disk, whereas CheckTree and StaleEntries are handed parsed
    // rules.
    Write("platform/README.md", kReadme);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((root_ / file).parent_path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before a
    // checker reads it. Opening also truncates, which lets a test replace a file, as the last one
    // does with the README.
    std::ofstream(root_ / file) << text;
  }
  // Every folder and header the README's rows name.
  void WriteNamedParts() {
    // platform/afx is needed because the entry `afx/` in the spelling row is looked up under
    // platform/. SpellerDlg.h is not written, since entries without a slash are not looked up.
    for (const char* folder :
         {"platform/win", "platform/gdi", "platform/window", "platform/backend/headless",
          "platform/backend/sdl2", "platform/afx", "spelling"}) {
      fs::create_directories(root_ / folder);
    }
    Write("platform/backend/Backend.h", "// the contract\n");
    Write("platform/window/Clock.h", "// the clock\n");
  }

  fs::path root_;
};

// One case: the file to create, relative to the tree's root, the include line exactly as it stands
// in it, and whether the checker should accept it.
struct PlantedInclude {
  const char* file;
  const char* line;
  bool allowed;
};

TEST_F(IncludeTree, EachPlantedIncludeIsJudgedByItsFoldersRow) {
  const PlantedInclude cases[] = {
      {"platform/gdi/Fill.cpp", R"(#include "win/WinTypes.h")", true},
      {"platform/gdi/Fill.cpp", R"(#include "gdi/Surface.h")", true},     // its own room
      {"platform/gdi/Fill.cpp", R"(#include "FillRules.h")", true},       // beside the file
      {"platform/gdi/Fill.cpp", R"(#include <vector>)", true},            // the system's
      {"platform/gdi/Fill.cpp", R"(#include "window/Window.h")", false},  // a higher room
      {"platform/gdi/Fill.cpp", R"(#include <window/Window.h>)", false},
      {"platform/gdi/Fill.cpp", R"(  #  include "window/Window.h")", false},
      {"platform/gdi/Fill.cpp", "\t#include\t<window/Window.h>", false},
      {"platform/gdi/Fill.cpp", R"(#include "../window/Window.h")", false},
      {"platform/gdi/Fill.h", R"(#include "window/Window.h")", false},
      {"platform/window/Queue.cpp", R"(#include "backend/Backend.h")", true},
      {"platform/window/Queue.cpp", R"(#include "backend/headless/Headless.h")", false},
      {"platform/backend/headless/Screen.cpp", R"(#include "window/Clock.h")", true},
      {"platform/backend/headless/Screen.cpp", R"(#include "window/Window.h")", false},
      {"platform/backend/headless/Screen.cpp", R"(#include "backend/headless/Png.h")", true},
      {"platform/backend/headless/Screen.cpp", R"(#include "backend/sdl2/Scale.h")", false},
      {"platform/backend/sdl2/Window.cpp", R"(#include <SDL.h>)", true},
      {"platform/backend/Fit.cpp", R"(#include "backend/Backend.h")", true},
      {"platform/backend/Fit.cpp", R"(#include "backend/sdl2/Scale.h")", false},  // a sub-room
      {"spelling/Morse.cpp", R"(#include "SpellerDlg.h")", true},
      {"spelling/Morse.cpp", R"(#include "afx/AfxWnd.h")", true},
      {"spelling/Morse.cpp", R"(#include <memory>)", true},
      {"spelling/Morse.cpp", R"(#include "Speller.h")", false},  // every quoted include listed
      {"spelling/Morse.cpp", R"(#include "window/Window.h")", false},
      {"spelling/Morse.cpp", R"(#include <gdi/Gdi.h>)", false},
  };
  const Rules rules = ReadmeRules();
  for (const auto& planted : cases) {
    SCOPED_TRACE(std::string(planted.file) + ": " + planted.line);
    Write(planted.file, std::string("// a file\n") + planted.line + "\n");
    const auto violations = CheckTree(root_, rules);
    if (planted.allowed) {
      // The message is evaluated only when the expectation fails, that is when there is a
      // violation, so front() is not called on an empty list.
      EXPECT_TRUE(violations.empty()) << violations.front().message;
    } else {
      ASSERT_EQ(violations.size(), 1u);
      EXPECT_EQ(violations[0].file, planted.file);
      EXPECT_EQ(violations[0].line, 2);
    }
    // Each case must be alone in the tree. A refused Fill.cpp left behind would add a second
    // violation to the Fill.h case.
    fs::remove(root_ / planted.file);
  }
}

TEST_F(IncludeTree, AFolderInNoRowIsAViolation) {
  Write("platform/x11/Window.cpp", "#include \"win/WinTypes.h\"\n");
  const auto violations = CheckTree(root_, ReadmeRules());
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_EQ(violations[0].file, "platform/x11/Window.cpp");
  EXPECT_EQ(violations[0].line, 0);
}

// Three different reasons to pass: .txt is not a source extension, tests/ is not a top folder of
// any row, and a line whose first character is a slash holds no include.
TEST_F(IncludeTree, OnlySourcesUnderTheTablesFoldersAreRead) {
  Write("platform/gdi/notes.txt", "#include \"window/Window.h\"\n");
  Write("tests/platform/gdi/FillTest.cpp", "#include \"window/Window.h\"\n");
  Write("platform/gdi/Fill.cpp", "// #include \"window/Window.h\" is not an include\n");
  EXPECT_TRUE(CheckTree(root_, ReadmeRules()).empty());
}

// The other direction: the table held to the tree, so that a room moved or a header renamed
// cannot leave a row that allows what no longer exists.
TEST_F(IncludeTree, RowsAndEntriesThatNameNothingAreStale) {
  WriteNamedParts();
  // The complete tree has to be clean first, otherwise the two messages below could not be put
  // down to the two removals.
  EXPECT_TRUE(StaleEntries(root_, ReadmeRules()).empty());
  fs::remove(root_ / "platform/window/Clock.h");
  fs::remove_all(root_ / "platform/backend/sdl2");
  std::vector<std::string> messages;
  for (const auto& v : StaleEntries(root_, ReadmeRules())) messages.push_back(v.message);
  // Messages follow the rows: Clock.h is named by the headless row, which comes before the sdl2
  // row. The sdl2 row gives one message and not two, as its entry backend/Backend.h still exists.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("window/Clock.h"), std::string::npos) << messages[0];
  EXPECT_NE(messages[1].find("platform/backend/sdl2/"), std::string::npos) << messages[1];
}

TEST_F(IncludeTree, TheToolNamesEachWrongIncludeAndFails) {
  // With every named part present, no stale entry can cause the result 1; it comes from the two
  // wrong includes alone.
  WriteNamedParts();
  Write("platform/gdi/Fill.cpp", "#include \"win/WinTypes.h\"\n#include \"window/Window.h\"\n");
  Write("platform/win/Types.h", "#include \"gdi/Gdi.h\"\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunChecker(root_, out, err), 1);
  // Only the second line of Fill.cpp is wrong, so the number 2 in the text shows that the allowed
  // include above it was counted but not reported.
  EXPECT_NE(err.str().find("platform/gdi/Fill.cpp:2: \"window/Window.h\""), std::string::npos)
      << err.str();
  // The row of win holds a dash and no backticked word, so it may include no other room.
  EXPECT_NE(err.str().find("platform/win/Types.h:1: \"gdi/Gdi.h\""), std::string::npos)
      << err.str();
}

TEST_F(IncludeTree, TheToolPassesAnAllowedTreeAndRefusesAStaleOrMissingTable) {
  WriteNamedParts();
  Write("platform/gdi/Fill.cpp", "#include \"win/WinTypes.h\"\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunChecker(root_, out, err), 0) << err.str();
  // No source includes this header, so the result 1 here comes from the table alone, whose rows
  // still name it.
  fs::remove(root_ / "platform/backend/Backend.h");
  EXPECT_EQ(RunChecker(root_, out, err), 1);
  // The header is still missing, but a README without rules ends the run before the tree is looked
  // at, hence 2 and not 1.
  Write("platform/README.md", "# no rules\n");
  EXPECT_EQ(RunChecker(root_, out, err), 2);
}

}  // namespace
