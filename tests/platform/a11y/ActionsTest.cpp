// Readers' requests made on the real program on the headless screen: each becomes the taps and
// keys it stands for, handed over from another thread as a reader's would be, and the program
// handles them as it would the user's own.
#include <gtest/gtest.h>

#include <thread>

#include "ProgramRun.h"
#include "SpellerDlg.h"
#include "a11y/Actions.h"
#include "a11y/Tree.h"
#include "window/Desktop.h"

namespace norvale::test {
namespace {

using platform::a11y::BuildTree;
using platform::a11y::Node;
using platform::a11y::Role;
using platform::a11y::Tree;

Tree Copy() {
  std::vector<HWND> known;
  return BuildTree("Norvale", known);
}

const Node& Named(const Tree& tree, Role role, const std::string& name = {}) {
  for (const Node& n : tree.nodes) {
    if (n.role == role && (name.empty() || n.name == name)) return n;
  }
  throw std::runtime_error("no " + name);
}

// Hands the input over from a thread of its own, as the bridge's thread does.
void FromAnotherThread(std::optional<platform::a11y::Input> input) {
  ASSERT_TRUE(input.has_value());
  std::thread([&input] { platform::window::RequestInput(std::move(*input)); }).join();
}

TEST(Actions, ClickPressesTheButton) {
  ProgramRun run;
  run.Type(0, u"sos");
  run.Probe(10, [] {
    FromAnotherThread(platform::a11y::Tap(Named(Copy(), Role::PushButton, "Phonetic")));
  });
  std::vector<std::u16string> rows;
  run.Probe(20, [&] { rows = ProgramRun::ListRows(); });
  run.Close(30);
  run.Run();
  EXPECT_EQ(rows.size(), 3u);
}

TEST(Actions, TextIsReplacedInsertedAndDeletedWithKeys) {
  const struct {
    const char* what;
    int start, end;
    std::u32string text;
    std::u16string result;
  } cases[] = {
      {"replace all", 0, 3, U"hello", u"hello"},
      {"insert", 1, 1, U"XY", u"sXYos"},
      {"delete", 0, 2, U"", u"s"},
      {"past the end", 2, 99, U"!", u"so!"},
      {"a pair", 3, 3, U"\U0001F600", u"sos\U0001F600"},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    std::u16string text;
    run.Type(0, u"sos");
    run.ClickControl(5, IDC_BTN_PHONETIC);  // the focus away from the edit
    run.Probe(10, [&] {
      const Tree tree = Copy();
      FromAnotherThread(
          platform::a11y::ReplaceText(Named(tree, Role::Entry), c.start, c.end, c.text));
    });
    run.Probe(20, [&] { text = ProgramRun::Text(IDC_EDIT_TEXT); });
    run.Close(30);
    run.Run();
    EXPECT_EQ(text, c.result) << c.what;
  }
}

TEST(Actions, SelectingARowTapsItOrReachesItWithTheArrowKeys) {
  // Twenty rows: the list shows the first few, so the last is reached from the top one.
  for (const int row : {1, 19}) {
    ProgramRun run;
    int selected = -2;
    run.Type(0, u"abcdefghijklmnopqrst");
    run.ClickControl(10, IDC_BTN_PHONETIC);
    run.Probe(20, [&] {
      const Tree tree = Copy();
      const Node& list = Named(tree, Role::List);
      EXPECT_EQ(tree.nodes[list.children[static_cast<std::size_t>(row)]].tappable, row == 1);
      FromAnotherThread(platform::a11y::SelectRow(tree, list, row));
    });
    run.Probe(30, [&] { selected = ProgramRun::ListSelection(); });
    run.Close(40);
    run.Run();
    EXPECT_EQ(selected, row);
  }
}

TEST(Actions, WhatCannotBeDoneIsRefused) {
  ProgramRun run;
  run.Probe(0, [] {
    const Tree tree = Copy();
    // No such row; no rows at all.
    EXPECT_FALSE(platform::a11y::SelectRow(tree, Named(tree, Role::List), 0));
    // A button that does not show cannot be tapped.
    Node hidden = Named(tree, Role::PushButton, "Morse");
    hidden.tappable = false;
    EXPECT_FALSE(platform::a11y::Tap(hidden));
    // Text in a control that is not editable.
    Node readOnly = Named(tree, Role::Entry);
    readOnly.states &= ~platform::a11y::Bit(platform::a11y::State::Editable);
    EXPECT_FALSE(platform::a11y::ReplaceText(readOnly, 0, 0, U"x"));
  });
  run.Close(10);
  run.Run();
}

}  // namespace
}  // namespace norvale::test
