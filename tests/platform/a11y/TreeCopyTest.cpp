// The readers' copy of the tree, read from the real program on the headless screen: the main
// dialog and its controls with their roles, names, states and places; the list's rows and its
// selection; the notice box as an alert; and, without a session bus, nothing of the bridge
// loaded.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "ProgramRun.h"
#include "SpellerDlg.h"
#include "a11y/A11y.h"
#include "a11y/Tree.h"
#include "shell/Shell.h"

namespace norvale::test {
namespace {

using platform::a11y::BuildTree;
using platform::a11y::Node;
using platform::a11y::Role;
using platform::a11y::State;
using platform::a11y::Tree;

// The list of known windows starts empty on each call, so a copy doesn't depend on one taken
// earlier.
platform::a11y::Tree Copy() {
  std::vector<HWND> known;
  return BuildTree("Norvale", known);
}

// Children are stored as indices into tree.nodes, so a child takes two lookups. Both use at(),
// which throws on a missing child instead of reading past the end. The result refers into the
// tree, so the tree must outlive it.
const Node& Child(const Tree& tree, int parent, std::size_t i) {
  return tree.nodes.at(tree.nodes.at(parent).children.at(i));
}

TEST(TreeCopy, MainDialogAsReadersSeeIt) {
  ProgramRun run;
  Tree tree;
  RECT phonetic{};
  // The first argument of each step orders it: 0 types, 10 spells, 20 selects, 30 copies and 40
  // closes. The results are checked only after Run returns, when the probe has filled tree and
  // phonetic.
  run.Type(0, u"sos");
  run.ClickControl(10, IDC_BTN_PHONETIC);
  run.SelectRow(20, 1);
  // The tree and the button's rectangle are taken in the same probe, while the dialog is still
  // open, so the two can be compared exactly further down.
  run.Probe(30, [&] {
    tree = Copy();
    phonetic = ProgramRun::ScreenRect(IDC_BTN_PHONETIC);
  });
  run.Close(40);
  run.Run();

  ASSERT_FALSE(tree.nodes.empty());
  EXPECT_EQ(tree.nodes[0].role, Role::Application);
  EXPECT_EQ(tree.nodes[0].name, "Norvale");
  ASSERT_EQ(tree.nodes[0].children.size(), 1u);
  const int frameIndex = tree.nodes[0].children[0];
  const Node& frame = tree.nodes[frameIndex];
  EXPECT_EQ(frame.role, Role::Frame);
  EXPECT_EQ(frame.name, "Norvale");
  EXPECT_TRUE(frame.Has(State::Active));
  // The active window is recorded twice, as a state on its node and as an index in the tree, and
  // the two must agree.
  EXPECT_EQ(tree.active, frameIndex);

  const struct {
    Role role;
    const char* name;
  } expected[] = {
      {Role::Entry, ""},
      {Role::List, ""},
      {Role::PushButton, "Phonetic"},
      {Role::PushButton, "?"},
      {Role::PushButton, "Morse"},
      {Role::Label, ""},
      {Role::Image, ""},
      {Role::PushButton, "Sign"},
      {Role::PushButton, "ok"},
      {Role::PushButton, "Input panel"},
  };
  // The count must match before the loop, because Child throws when the frame has fewer children
  // than the table. The order matters too: the checks below take the edit as child 0, the list as
  // 1 and the Phonetic button as 2.
  ASSERT_EQ(frame.children.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(Child(tree, frameIndex, i).role, expected[i].role) << i;
    EXPECT_EQ(Child(tree, frameIndex, i).name, expected[i].name) << i;
    EXPECT_TRUE(Child(tree, frameIndex, i).Has(State::Showing)) << i;
  }

  const Node& edit = Child(tree, frameIndex, 0);
  EXPECT_EQ(edit.text, U"sos");
  // The caret stands behind the last of the three typed letters.
  EXPECT_EQ(edit.caret, 3);
  EXPECT_TRUE(edit.Has(State::Editable));
  EXPECT_TRUE(edit.Has(State::SingleLine));
  EXPECT_FALSE(edit.Has(State::Focused));

  const int listIndex = tree.nodes[frameIndex].children[1];
  const Node& list = tree.nodes[listIndex];
  // Rows count from zero, so selecting row 1 of "sos" picks its second letter, Oscar.
  EXPECT_EQ(list.selectedRow, 1);
  EXPECT_TRUE(list.Has(State::Focused));  // the tap on the row put the focus there
  ASSERT_EQ(list.children.size(), 3u);
  EXPECT_EQ(Child(tree, listIndex, 0).name, "Sierra (SEE-AIR-RAH)");
  EXPECT_EQ(Child(tree, listIndex, 1).name, "Oscar (OSS-CAH)");
  for (int row = 0; row < 3; ++row) {
    const Node& item = Child(tree, listIndex, static_cast<std::size_t>(row));
    EXPECT_EQ(item.role, Role::ListItem);
    EXPECT_EQ(item.Has(State::Selected), row == 1) << row;
    EXPECT_EQ(item.Has(State::Focused), row == 1) << row;
    EXPECT_TRUE(item.tappable) << row;
  }
  // The focus is told on the row it is in, as readers expect of a list.
  EXPECT_EQ(tree.focus, listIndex);

  const Node& button = Child(tree, frameIndex, 2);
  EXPECT_EQ(button.extents.x, phonetic.left);
  EXPECT_EQ(button.extents.y, phonetic.top);
  // A RECT's right and bottom edges lie just outside it, so the plain difference is the width,
  // with no one added.
  EXPECT_EQ(button.extents.width, phonetic.right - phonetic.left);
  EXPECT_EQ(button.extents.height, phonetic.bottom - phonetic.top);
}

TEST(TreeCopy, NoticeBoxIsAnActiveAlertWithItsTextAndButton) {
  ProgramRun run;
  // The box opened at 0 has to stay up until the probe at 20 has copied it, and be gone before the
  // close at 100. A delay under 20 could leave the probe without a box.
  run.SetBoxAnswerDelay(50);
  Tree tree;
  run.ClickControl(0, IDC_BTN_MORSE);  // no row selected
  run.Probe(20, [&] { tree = Copy(); });
  run.Close(100);
  run.Run();

  ASSERT_EQ(run.Boxes().size(), 1u);
  // Two windows under the application (in the order they stand, the box on top).
  ASSERT_EQ(tree.nodes.at(0).children.size(), 2u);
  const int boxIndex = tree.nodes[0].children[0];
  const Node& box = tree.nodes[boxIndex];
  EXPECT_EQ(box.role, Role::Alert);
  EXPECT_TRUE(box.Has(State::Active));
  EXPECT_EQ(tree.active, boxIndex);
  const Node& frame = tree.nodes[tree.nodes[0].children[1]];
  EXPECT_EQ(frame.role, Role::Frame);
  EXPECT_FALSE(frame.Has(State::Active));
  // The label comes first and the button last; other children may stand between them. With at
  // least two, back() can't be the label again.
  ASSERT_GE(box.children.size(), 2u);
  EXPECT_EQ(Child(tree, boxIndex, 0).role, Role::Label);
  EXPECT_EQ(Child(tree, boxIndex, 0).name, "Must select one row");
  const Node& ok = tree.nodes[box.children.back()];
  EXPECT_EQ(ok.role, Role::PushButton);
  EXPECT_EQ(ok.name, "OK");
}

TEST(TreeCopy, RaisedInputPanelShowsItsKeysAsButtons) {
  ProgramRun run;
  Tree tree;
  RECT panel{};
  // The panel is raised in a step of its own, ahead of the probe that copies the tree and measures
  // the panel.
  run.Probe(5, [&] { ::SHSipShow(TRUE); });
  run.Probe(10, [&] {
    tree = Copy();
    ::GetWindowRect(platform::shell::InputPanel(), &panel);
  });
  run.Close(20);
  run.Run();

  const Node* keys = nullptr;
  // The pointer refers into tree.nodes, which stays unchanged from here on. If several panels were
  // present, the last would be taken.
  for (const Node& n : tree.nodes) {
    if (n.role == Role::Panel) keys = &n;
  }
  ASSERT_NE(keys, nullptr);
  ASSERT_FALSE(keys->children.empty());
  std::vector<std::string> names;
  for (int k : keys->children) {
    const Node& key = tree.nodes[k];
    EXPECT_EQ(key.role, Role::PushButton);
    EXPECT_GE(key.tapY, panel.top);
    // The bottom edge is exclusive: with a panel from 200 to 280, a tap at 279 is inside and one
    // at 280 is not.
    EXPECT_LT(key.tapY, panel.bottom);
    names.push_back(key.name);
  }
  EXPECT_EQ(names.front(), "1");
  EXPECT_NE(std::find(names.begin(), names.end(), "Backspace"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "q"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Space"), names.end());
}

// Without a session bus the bridge starts no thread and maps nothing of libsystemd, however
// often the program presents.
TEST(TreeCopy, WithoutASessionBusNothingOfTheBridgeIsLoaded) {
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
  ProgramRun run;
  std::unique_ptr<platform::a11y::Accessibility> bridge;
  // The bridge is made inside the running program and dropped at 30, before the close, so the
  // typing and the click happen while it exists.
  run.Probe(0, [&] { bridge = std::make_unique<platform::a11y::Accessibility>("Norvale"); });
  run.Type(10, u"ab");
  run.ClickControl(20, IDC_BTN_PHONETIC);
  run.Probe(30, [&] { bridge.reset(); });
  run.Close(40);
  run.Run();

  // This lists the files mapped into the whole test process, so a libsystemd mapped by anything
  // else in it would fail the check too.
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) EXPECT_EQ(line.find("libsystemd"), std::string::npos) << line;
}

}  // namespace
}  // namespace norvale::test
