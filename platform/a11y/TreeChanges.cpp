// Comparing two copies of the tree object by object (by path, which names an object for its
// life) and saying each difference as the event a reader listens for.
#include "a11y/TreeChanges.h"

#include <algorithm>
#include <iterator>

namespace platform::a11y {
namespace {

constexpr const char* kObjectEvents = "org.a11y.atspi.Event.Object";
constexpr const char* kWindowEvents = "org.a11y.atspi.Event.Window";

// Polite: said once the reader has finished what it is saying.
constexpr int kPolite = 1;

struct NamedState {
  State state;
  const char* name;
};
// The states whose changes are told; focus and activation are told on their own, in order.
constexpr NamedState kToldStates[] = {
    {State::Enabled, "enabled"}, {State::Sensitive, "sensitive"}, {State::Showing, "showing"},
    {State::Visible, "visible"}, {State::Selected, "selected"},
};

Event On(const std::string& path, const char* interface, const char* member,
         std::string detail = {}, int d1 = 0, int d2 = 0) {
  Event e;
  e.path = path;
  e.interface = interface;
  e.member = member;
  e.detail = std::move(detail);
  e.detail1 = d1;
  e.detail2 = d2;
  return e;
}

Event WithText(Event e, std::string text) {
  e.kind = Event::Value::String;
  e.text = std::move(text);
  return e;
}

Event WithObject(Event e, std::string path) {
  e.kind = Event::Value::Object;
  e.text = std::move(path);
  return e;
}

int IndexInParent(const Tree& tree, int node) {
  const int parent = tree.nodes[node].parent;
  if (parent < 0) return -1;
  const auto& siblings = tree.nodes[parent].children;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), node) - siblings.begin());
}

std::string PathOf(const Tree& tree, int node) {
  return node >= 0 ? tree.nodes[node].path : std::string();
}

// The rows of a list, as one announcement.
std::string RowsSaid(const Tree& tree, const Node& list) {
  std::string said;
  for (int child : list.children) {
    if (!said.empty()) said += ", ";
    said += tree.nodes[child].name;
  }
  return said;
}

bool RowsDiffer(const Tree& before, const Node& a, const Tree& after, const Node& b) {
  if (a.children.size() != b.children.size()) return true;
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    if (before.nodes[a.children[i]].name != after.nodes[b.children[i]].name) return true;
  }
  return false;
}

void TextChanges(const Node& a, const Node& b, std::vector<Event>& out) {
  if (a.text != b.text) {
    const std::size_t shorter = std::min(a.text.size(), b.text.size());
    std::size_t prefix = 0;
    while (prefix < shorter && a.text[prefix] == b.text[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix &&
           a.text[a.text.size() - 1 - suffix] == b.text[b.text.size() - 1 - suffix])
      ++suffix;
    const std::u32string gone = a.text.substr(prefix, a.text.size() - prefix - suffix);
    const std::u32string come = b.text.substr(prefix, b.text.size() - prefix - suffix);
    const int at = static_cast<int>(prefix);
    if (!gone.empty())
      out.push_back(WithText(
          On(b.path, kObjectEvents, "TextChanged", "delete", at, static_cast<int>(gone.size())),
          ToUtf8(gone)));
    if (!come.empty())
      out.push_back(WithText(
          On(b.path, kObjectEvents, "TextChanged", "insert", at, static_cast<int>(come.size())),
          ToUtf8(come)));
  }
  if (a.caret != b.caret || a.text != b.text)
    out.push_back(On(b.path, kObjectEvents, "TextCaretMoved", {}, b.caret));
  if (a.selectionStart != b.selectionStart || a.selectionEnd != b.selectionEnd)
    out.push_back(On(b.path, kObjectEvents, "TextSelectionChanged"));
}

}  // namespace

std::vector<Event> Changes(const Tree& before, const Tree& after) {
  std::vector<Event> out;
  // Gone: told from the last child back, so each index is still right when it is told.
  for (int i = static_cast<int>(before.nodes.size()) - 1; i > 0; --i) {
    const Node& gone = before.nodes[i];
    if (after.Find(gone.path) >= 0) continue;
    const std::string& parentPath = before.nodes[gone.parent].path;
    if (after.Find(parentPath) < 0) continue;  // told with its parent
    if (gone.parent == 0) out.push_back(On(gone.path, kWindowEvents, "Destroy"));
    out.push_back(WithObject(
        On(parentPath, kObjectEvents, "ChildrenChanged", "remove", IndexInParent(before, i)),
        gone.path));
  }
  // Come: in the order they stand, so each index is right once those before it are in.
  for (int i = 1; i < static_cast<int>(after.nodes.size()); ++i) {
    const Node& come = after.nodes[i];
    if (before.Find(come.path) >= 0) continue;
    const std::string& parentPath = after.nodes[come.parent].path;
    if (before.Find(parentPath) < 0) continue;
    out.push_back(
        WithObject(On(parentPath, kObjectEvents, "ChildrenChanged", "add", IndexInParent(after, i)),
                   come.path));
    if (come.parent == 0) out.push_back(On(come.path, kWindowEvents, "Create"));
  }
  // Names and states of what stayed.
  for (int i = 0; i < static_cast<int>(after.nodes.size()); ++i) {
    const Node& b = after.nodes[i];
    const int was = before.Find(b.path);
    if (was < 0) continue;
    const Node& a = before.nodes[was];
    if (a.name != b.name)
      out.push_back(
          WithText(On(b.path, kObjectEvents, "PropertyChange", "accessible-name"), b.name));
    for (const NamedState& s : kToldStates) {
      if (a.Has(s.state) != b.Has(s.state))
        out.push_back(On(b.path, kObjectEvents, "StateChanged", s.name, b.Has(s.state) ? 1 : 0));
    }
  }
  // The active window, then the focus in it: a reader ignores focus in a window not active.
  const std::string wasActive = PathOf(before, before.active);
  const std::string isActive = PathOf(after, after.active);
  if (wasActive != isActive) {
    if (!wasActive.empty() && after.Find(wasActive) >= 0) {
      out.push_back(On(wasActive, kObjectEvents, "StateChanged", "active", 0));
      out.push_back(On(wasActive, kWindowEvents, "Deactivate"));
    }
    if (!isActive.empty()) {
      out.push_back(On(isActive, kObjectEvents, "StateChanged", "active", 1));
      out.push_back(On(isActive, kWindowEvents, "Activate"));
    }
  }
  const std::string hadFocus = PathOf(before, before.focus);
  const std::string hasFocus = PathOf(after, after.focus);
  if (hadFocus != hasFocus) {
    if (!hadFocus.empty() && after.Find(hadFocus) >= 0)
      out.push_back(On(hadFocus, kObjectEvents, "StateChanged", "focused", 0));
    if (!hasFocus.empty()) out.push_back(On(hasFocus, kObjectEvents, "StateChanged", "focused", 1));
  }
  // Text, selection and what is said without the focus moving.
  for (int i = 0; i < static_cast<int>(after.nodes.size()); ++i) {
    const Node& b = after.nodes[i];
    const int was = before.Find(b.path);
    if (was < 0) continue;
    const Node& a = before.nodes[was];
    if ((b.interfaces & kText) != 0) TextChanges(a, b, out);
    if (b.role == Role::List) {
      const bool rowsChanged = RowsDiffer(before, a, after, b);
      if (a.selectedRow != b.selectedRow || rowsChanged) {
        out.push_back(On(b.path, kObjectEvents, "SelectionChanged"));
        if (b.selectedRow >= 0 && b.selectedRow < static_cast<int>(b.children.size()))
          out.push_back(
              WithObject(On(b.path, kObjectEvents, "ActiveDescendantChanged", {}, b.selectedRow),
                         after.nodes[b.children[b.selectedRow]].path));
      }
      if (rowsChanged && !b.Has(State::Focused) && !b.children.empty())
        out.push_back(
            WithText(On(b.path, kObjectEvents, "Announcement", {}, kPolite), RowsSaid(after, b)));
    }
    if (b.role == Role::Label && a.name != b.name && !b.name.empty())
      out.push_back(WithText(On(b.path, kObjectEvents, "Announcement", {}, kPolite), b.name));
  }
  return out;
}

}  // namespace platform::a11y
