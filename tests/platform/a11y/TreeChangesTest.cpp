// What readers are told when the copy of the tree changes: small trees made by hand, each
// change against the events it must give and their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "a11y/TreeChanges.h"

namespace platform::a11y {
namespace {

// Runs Changes() on a before and an after tree and compares the events it returns with the
// expected list. Each test starts from Fixtures with the same five nodes, edits one or both, and
// hands the trees to Said(), which flattens every event to a string so that content and order are
// mostly checked in one comparison. Nodes link to each other by index into Tree::nodes while the
// tests name them by path, with Find() turning one into the other. The states in kShown are what
// every node added by a Fixture starts with.
constexpr std::uint64_t kShown =
    Bit(State::Showing) | Bit(State::Visible) | Bit(State::Enabled) | Bit(State::Sensitive);

// A program with one frame holding an edit, a list and a label.
struct Fixture {
  Tree tree;
  // The parent arguments are indices given by the order of these calls: root 0, frame 1, edit 2,
  // list 3, label 4. Adding a node in between would shift them, and the active index below too.
  Fixture() {
    Add("/root", Role::Application, "Norvale", -1);
    Add("/frame", Role::Frame, "Norvale", 0).states |= Bit(State::Active);
    Add("/edit", Role::Entry, "", 1).interfaces = kText;
    Add("/list", Role::List, "", 1);
    Add("/label", Role::Label, "", 1);
    tree.active = 1;
  }
  // A parent must be added before its children; -1 means none. The returned reference points into
  // the vector and may dangle after the next Add(), so use it in the same statement.
  Node& Add(const std::string& path, Role role, const std::string& name, int parent) {
    Node n;
    n.path = path;
    n.role = role;
    n.name = name;
    n.states = kShown;
    n.parent = parent;
    const int index = static_cast<int>(tree.nodes.size());
    tree.nodes.push_back(n);
    if (parent >= 0) tree.nodes[parent].children.push_back(index);
    return tree.nodes.back();
  }
  // The path must name a node already in the tree, as the result of Find() is used directly as an
  // index.
  Node& At(const std::string& path) { return tree.nodes[tree.Find(path)]; }
  // Numbering starts at 0 on every call, so a second call on the same fixture would repeat the
  // paths.
  void Rows(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
      Add("/list_" + std::to_string(i), Role::ListItem, names[i], tree.Find("/list"));
  }
  // Clears the bit on every node first, so that one node at most has it and it agrees with
  // tree.focus, even when the focus was set before.
  void Focus(const std::string& path) {
    for (Node& n : tree.nodes) n.states &= ~Bit(State::Focused);
    At(path).states |= Bit(State::Focused);
    tree.focus = tree.Find(path);
  }
};

// Each event as "member detail d1 d2 text@path", for readable comparisons.
std::vector<std::string> Said(const Tree& before, const Tree& after) {
  std::vector<std::string> said;
  for (const Event& e : Changes(before, after)) {
    // An empty detail or text drops out together with its space, while the two numbers are always
    // there: a box's creation reads "Create 0 0@/box".
    said.push_back(e.member + (e.detail.empty() ? "" : " " + e.detail) + " " +
                   std::to_string(e.detail1) + " " + std::to_string(e.detail2) +
                   (e.text.empty() ? "" : " " + e.text) + "@" + e.path);
  }
  return said;
}

using Said_ = std::vector<std::string>;

TEST(TreeChanges, NothingChangedSaysNothing) {
  Fixture a;
  EXPECT_EQ(Said(a.tree, a.tree), Said_{});
}

TEST(TreeChanges, FocusMovesAreToldOffTheOldThenOnTheNew) {
  Fixture a, b;
  a.Focus("/edit");
  b.Focus("/list");
  EXPECT_EQ(Said(a.tree, b.tree),
            (Said_{"StateChanged focused 0 0@/edit", "StateChanged focused 1 0@/list"}));
}

// The two numbers of TextChanged are offset and length. From "abc" to "aXc" the shared ends stay
// out of it, leaving one character deleted at 1 and one inserted at 1; "ab" and "sos" share
// neither end, so all of it is replaced. The deletion comes before the insertion.
TEST(TreeChanges, TextIsToldAsWhatWentAndWhatCameAndWhereTheCaretIs) {
  const struct {
    std::u32string before, after;
    int caret;
    Said_ said;
  } cases[] = {
      {U"", U"sos", 3, {"TextChanged insert 0 3 sos@/edit", "TextCaretMoved 3 0@/edit"}},
      {U"sos", U"so", 2, {"TextChanged delete 2 1 s@/edit", "TextCaretMoved 2 0@/edit"}},
      {U"ab",
       U"sos",
       3,
       {"TextChanged delete 0 2 ab@/edit", "TextChanged insert 0 3 sos@/edit",
        "TextCaretMoved 3 0@/edit"}},
      {U"abc",
       U"aXc",
       2,
       {"TextChanged delete 1 1 b@/edit", "TextChanged insert 1 1 X@/edit",
        "TextCaretMoved 2 0@/edit"}},
      // Code points, not UTF-16 units: the emoji is one character.
      {U"a",
       U"a\U0001F600",
       2,
       {"TextChanged insert 1 1 \xF0\x9F\x98\x80@/edit", "TextCaretMoved 2 0@/edit"}},
  };
  for (const auto& c : cases) {
    Fixture a, b;
    a.At("/edit").text = c.before;
    b.At("/edit").text = c.after;
    b.At("/edit").caret = c.caret;
    EXPECT_EQ(Said(a.tree, b.tree), c.said);
  }
}

// The focus is on the edit in both trees, so no focus events mix in. Removal runs from the last
// row back, which keeps the index in each event right for the rows still there.
TEST(TreeChanges, RowsAddedAwayFromTheFocusAreAnnounced) {
  Fixture a, b;
  a.Focus("/edit");
  b.Focus("/edit");
  b.Rows({"Sierra (SEE-AIR-RAH)", "Oscar (OSS-CAH)"});
  EXPECT_EQ(Said(a.tree, b.tree),
            (Said_{"ChildrenChanged add 0 0 /list_0@/list", "ChildrenChanged add 1 0 /list_1@/list",
                   "SelectionChanged 0 0@/list",
                   "Announcement 1 0 Sierra (SEE-AIR-RAH), Oscar (OSS-CAH)@/list"}));
  // Emptied: removed from the last back, and nothing to announce.
  EXPECT_EQ(Said(b.tree, a.tree),
            (Said_{"ChildrenChanged remove 1 0 /list_1@/list",
                   "ChildrenChanged remove 0 0 /list_0@/list", "SelectionChanged 0 0@/list"}));
}

TEST(TreeChanges, ASelectedRowIsTheListsActiveDescendant) {
  Fixture a, b;
  a.Rows({"A", "B"});
  b.Rows({"A", "B"});
  b.Focus("/list");
  a.Focus("/list");
  // The selection is held twice, as the list's row index and as a state bit on the row, and the
  // expected events cover both.
  b.At("/list").selectedRow = 1;
  b.At("/list_1").states |= Bit(State::Selected);
  EXPECT_EQ(Said(a.tree, b.tree),
            (Said_{"StateChanged selected 1 0@/list_1", "SelectionChanged 0 0@/list",
                   "ActiveDescendantChanged 1 0 /list_1@/list"}));
}

TEST(TreeChanges, ALabelsNewNameIsToldAndAnnounced) {
  Fixture a, b;
  b.At("/label").name = "- - -";
  EXPECT_EQ(Said(a.tree, b.tree), (Said_{"PropertyChange accessible-name 0 0 - - -@/label",
                                         "Announcement 1 0 - - -@/label"}));
}

// The box is the root's second child, hence index 1. Its label and button get no add events of
// their own: only the top of the new subtree is reported.
TEST(TreeChanges, ABoxOpeningIsCreatedActivatedAndFocusedInThatOrder) {
  Fixture a, b;
  a.Focus("/edit");
  b.At("/frame").states &= ~Bit(State::Active);
  b.Add("/box", Role::Alert, "Norvale", 0).states |= Bit(State::Active);
  b.Add("/box_text", Role::Label, "Must select one row", b.tree.Find("/box"));
  b.Add("/ok", Role::PushButton, "OK", b.tree.Find("/box"));
  b.tree.active = b.tree.Find("/box");
  b.Focus("/ok");
  EXPECT_EQ(Said(a.tree, b.tree),
            (Said_{"ChildrenChanged add 1 0 /box@/root", "Create 0 0@/box",
                   "StateChanged active 0 0@/frame", "Deactivate 0 0@/frame",
                   "StateChanged active 1 0@/box", "Activate 0 0@/box",
                   "StateChanged focused 0 0@/edit", "StateChanged focused 1 0@/ok"}));
  // Closing it: destroyed, and the frame active again.
  a.Focus("/edit");
  const Said_ closing = Said(b.tree, a.tree);
  // Stops the test here if there are too few events, before the first two are read by index.
  ASSERT_GE(closing.size(), 2u);
  EXPECT_EQ(closing[0], "Destroy 0 0@/box");
  EXPECT_EQ(closing[1], "ChildrenChanged remove 1 0 /box@/root");
  // Searched for anywhere in the list, so only the first two events have a fixed place in this
  // check.
  EXPECT_NE(std::find(closing.begin(), closing.end(), "Activate 0 0@/frame"), closing.end());
}

}  // namespace
}  // namespace platform::a11y
