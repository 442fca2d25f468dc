// Reading the window tree into the readers' copy: each top level of the program, its controls
// by class and style, the list's rows, and the shell's parts around the main dialog. Only the
// platform's public calls and messages are used, as any program could read them.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "a11y/Tree.h"
#include "dialog/MessageBox.h"
#include "shell/Shell.h"
#include "win/Utf.h"
#include "window/Desktop.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace platform::a11y {

// Trusts the map only while it holds as many entries as there are nodes. A node added after
// Index(), or two nodes sharing a path, makes the sizes differ and sends the search to the loop.
// Both ways give the lowest index for a path. A path rewritten in place leaves the sizes equal, so
// it needs Index() again.
int Tree::Find(const std::string& path) const {
  if (byPath.size() == nodes.size()) {
    const auto found = byPath.find(path);
    return found == byPath.end() ? -1 : found->second;
  }
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
    if (nodes[i].path == path) return i;
  }
  return -1;
}

void Tree::Index() {
  byPath.clear();
  byPath.reserve(nodes.size());
  // emplace keeps the first entry for a repeated path, which is also the one the loop in Find()
  // would return.
  for (int i = 0; i < static_cast<int>(nodes.size()); ++i) byPath.emplace(nodes[i].path, i);
}

// Counts the characters that begin before the offset, so the result indexes what ToCodePoints()
// makes of the same text. For "a", a surrogate pair and "b", unit offset 3 gives 2; offset 2,
// inside the pair, also gives 2, as the high half has already been counted. Offsets outside the
// text are clamped to its ends.
int CodePointOffset(const std::u16string& text, int unitOffset) {
  int points = 0;
  const int end = std::clamp(unitOffset, 0, static_cast<int>(text.size()));
  for (int i = 0; i < end; ++i) {
    // The low half of a pair is the same character as the high half before it.
    if (!(IsLowSurrogate(text[i]) && i > 0 && IsHighSurrogate(text[i - 1]))) ++points;
  }
  return points;
}

std::u32string ToCodePoints(const std::u16string& text) {
  std::u32string points;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // Both halves must be there to be joined; a high half at the very end fails the bounds test
    // before the next unit is read. CodePointOffset() counts lone halves as one each too, and the
    // two must go on agreeing or carets and selections shift.
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      points.push_back(CombineSurrogates(unit, text[i + 1]));
      ++i;
    } else {
      points.push_back(unit);  // a lone half stays what it is
    }
  }
  return points;
}

std::string ToUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    // A lone surrogate has no UTF-8 form: the replacement character stands for it.
    if (IsSurrogate(c) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC. The replacement character set
      // above also leaves through this branch.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

namespace {

std::u16string WindowText(HWND hwnd) {
  const int length = ::GetWindowTextLength(hwnd);
  // One unit more than the length, for the terminator the call writes. The resize below cuts the
  // string to what was really copied, and a negative answer counts as no text.
  std::u16string text(static_cast<std::size_t>(std::max(length, 0)) + 1, u'\0');
  const int got = ::GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

std::u16string ClassName(HWND hwnd) {
  char16_t name[64] = {};
  const int length = ::GetClassName(hwnd, name, 64);
  return std::u16string(name, static_cast<std::size_t>(std::max(length, 0)));
}

std::string Utf8(const std::u16string& text) {
  return ToUtf8(ToCodePoints(text));
}

Box BoxOf(const RECT& r) {
  return Box{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The handle in hex makes the path, so a window has the same path in each copy of the tree, which
// is what Changes() matches by. Handle 0x1a2b ends in "w1a2b"; rows and drawn parts append "_" and
// a suffix. Prefix, 16 digits and terminator take 45 bytes of the 64.
std::string WindowPath(HWND hwnd) {
  char path[64];
  std::snprintf(path, sizeof path, "/org/a11y/atspi/accessible/w%llx",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hwnd)));
  return path;
}

// Appends nodes to a tree it only refers to, so the tree must outlive it. A parent goes in before
// its children, which gives it the lower index.
class Builder {
public:
  explicit Builder(Tree& tree) : m_tree(tree) {}

  // The push may move the whole vector, so a reference into nodes taken before a call to Add() is
  // dead after it; callers hold on to the returned index instead. Children are listed in the order
  // they are added.
  int Add(Node node, int parent) {
    node.parent = parent;
    const int index = static_cast<int>(m_tree.nodes.size());
    m_tree.nodes.push_back(std::move(node));
    if (parent >= 0) m_tree.nodes[parent].children.push_back(index);
    return index;
  }

  // The states every window shares: shown, enabled, focused.
  static std::uint64_t WindowStates(HWND hwnd) {
    std::uint64_t states = 0;
    // WS_VISIBLE is the window's own flag, while IsWindowVisible also asks its ancestors: a
    // control in a hidden dialog is Visible but not Showing.
    if (::GetWindowLong(hwnd, GWL_STYLE) & static_cast<LONG>(WS_VISIBLE))
      states |= Bit(State::Visible);
    if (::IsWindowVisible(hwnd)) states |= Bit(State::Showing);
    if (::IsWindowEnabled(hwnd)) states |= Bit(State::Enabled) | Bit(State::Sensitive);
    if (::GetFocus() == hwnd) states |= Bit(State::Focused);
    return states;
  }

  Node WindowNode(HWND hwnd) {
    Node node;
    node.path = WindowPath(hwnd);
    node.window = reinterpret_cast<std::uintptr_t>(hwnd);
    node.states = WindowStates(hwnd);
    node.interfaces = kComponent;
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    node.extents = BoxOf(r);
    // The window rectangle is already in screen coordinates, so its middle needs no offset from
    // the parent: edges 10 and 30 give 20.
    node.tapX = (r.left + r.right) / 2;
    node.tapY = (r.top + r.bottom) / 2;
    node.tappable = node.Has(State::Showing);
    return node;
  }

  // Picks role, interfaces and states from the window class and style. Edit and ListBox return
  // early, since their content goes into text or rows and their name stays empty; other classes
  // take the window text as name.
  void AddControl(HWND hwnd, int parent) {
    Node node = WindowNode(hwnd);
    const std::u16string cls = ClassName(hwnd);
    const auto style = static_cast<DWORD>(::GetWindowLong(hwnd, GWL_STYLE));
    if (cls == u"Edit") {
      node.role = Role::Entry;
      node.interfaces |= kText;
      node.states |= Bit(State::Focusable) | Bit(State::SelectableText);
      if (!(style & ES_MULTILINE)) node.states |= Bit(State::SingleLine);
      // A read-only edit still offers its text, caret and selection, but neither the Editable
      // state nor the interface for changing it.
      if (!(style & ES_READONLY)) {
        node.states |= Bit(State::Editable);
        node.interfaces |= kEditableText;
      }
      const std::u16string text = WindowText(hwnd);
      // EM_GETSEL answers in UTF-16 units, so both ends are converted against the very string that
      // becomes node.text. With a surrogate pair before "a", a selection of 2 to 3 becomes 1 to 2.
      DWORD start = 0;
      DWORD end = 0;
      ::SendMessage(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                    reinterpret_cast<LPARAM>(&end));
      node.text = ToCodePoints(text);
      node.selectionStart = CodePointOffset(text, static_cast<int>(start));
      node.selectionEnd = CodePointOffset(text, static_cast<int>(end));
      // The message gives the ends in ascending order without saying which holds the caret; the
      // later one is used.
      node.caret = node.selectionEnd;
      const int index = Add(std::move(node), parent);
      // The node was moved into the tree, so its states are read back from there.
      if (m_tree.nodes[index].Has(State::Focused)) m_tree.focus = index;
      return;
    }
    if (cls == u"ListBox") {
      node.role = Role::List;
      node.interfaces |= kSelection;
      node.states |= Bit(State::Focusable);
      // LB_GETCURSEL answers -1 when nothing is selected, the same value selectedRow uses for
      // none.
      const auto selected = static_cast<int>(::SendMessage(hwnd, LB_GETCURSEL, 0, 0));
      node.selectedRow = selected;
      // The list goes in before its rows: AddRows() needs its index as their parent and reads its
      // states, path and selected row from the tree.
      const int index = Add(std::move(node), parent);
      AddRows(hwnd, index);
      if (m_tree.nodes[index].Has(State::Focused)) m_tree.focus = index;
      return;
    }
    node.name = Utf8(WindowText(hwnd));
    if (cls == u"Button") {
      node.role = Role::PushButton;
      node.interfaces |= kAction;
      node.states |= Bit(State::Focusable);
    } else if (cls == u"Static" && ((style & 0x1F) == SS_BITMAP || (style & 0x1F) == SS_ICON)) {
      // The low five bits of a static's style are its kind, the rest are flags, hence the mask in
      // the test above.
      node.role = Role::Image;
      node.interfaces |= kImage;
      node.name.clear();
    } else {
      node.role = Role::Label;
    }
    const int index = Add(std::move(node), parent);
    if (m_tree.nodes[index].Has(State::Focused)) m_tree.focus = index;
  }

  void AddRows(HWND list, int listIndex) {
    const auto count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
    const auto top = static_cast<int>(::SendMessage(list, LB_GETTOPINDEX, 0, 0));
    // At least 1, so an error or zero height still gives each row a place of its own.
    const auto height = std::max(1, static_cast<int>(::SendMessage(list, LB_GETITEMHEIGHT, 0, 0)));
    RECT client{};
    ::GetClientRect(list, &client);
    POINT origin{0, 0};
    ::ClientToScreen(list, &origin);
    // This reference dies at the first Add() in the loop below, so what the rows need of the list
    // is copied out first.
    const Node& owner = m_tree.nodes[listIndex];
    // Showing and Focused are left out, because they are settled row by row.
    const std::uint64_t inherited =
        owner.states & (Bit(State::Enabled) | Bit(State::Sensitive) | Bit(State::Visible));
    const bool listShowing = owner.Has(State::Showing);
    const bool listFocused = owner.Has(State::Focused);
    const int selected = owner.selectedRow;
    const std::string base = owner.path;
    const std::uintptr_t window = owner.window;
    m_tree.nodes[listIndex].topRow = top;
    for (int row = 0; row < count; ++row) {
      const auto length = static_cast<int>(::SendMessage(list, LB_GETTEXTLEN, row, 0));
      std::u16string text(static_cast<std::size_t>(std::max(length, 0)) + 1, u'\0');
      const auto got = static_cast<int>(
          ::SendMessage(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data())));
      // An error answer is negative and becomes an empty name; the upper bound drops the
      // terminator's slot.
      text.resize(static_cast<std::size_t>(std::clamp(got, 0, std::max(length, 0))));
      Node item;
      // Rows are named by position, not content: inserting one at the top appears to Changes() as
      // new names on the old paths and one more path at the end.
      item.path = base + "_" + std::to_string(row);
      item.role = Role::ListItem;
      item.name = Utf8(text);
      item.row = row;
      item.window = window;
      item.interfaces = kComponent;
      item.states = inherited | Bit(State::Selectable) | Bit(State::Focusable);
      // Rows above the top one get a place above the list. With origin.y 100, top 3 and height 20,
      // row 5 lies at 140 and row 2 at 80. In a client area 50 high, row 5 (offset 40) is in view
      // and row 6 (offset 60) is not.
      const int y = origin.y + (row - top) * height;
      item.extents = Box{origin.x, y, client.right, height};
      // A row shows when any of it lies in the list's client area.
      const bool inView = row >= top && (row - top) * height < client.bottom;
      if (listShowing && inView) item.states |= Bit(State::Showing);
      item.tapX = origin.x + client.right / 2;
      item.tapY = y + height / 2;
      item.tappable = listShowing && inView;
      // A selection of -1 matches no row. The selected row is marked Focused along with its list,
      // yet m_tree.focus stays on the list itself.
      if (row == selected) {
        item.states |= Bit(State::Selected);
        if (listFocused) item.states |= Bit(State::Focused);
      }
      Add(std::move(item), listIndex);
    }
  }

  // The shell's parts that the main dialog is worked with: the round ok, the input panel's
  // button, and the keys while the panel is up.
  void AddShellParts(HWND topLevel, int parent) {
    const std::uint64_t shown =
        Bit(State::Visible) | Bit(State::Showing) | Bit(State::Enabled) | Bit(State::Sensitive);
    const RECT ok = shell::OkButtonRect();
    // An empty rectangle means there is no such button now, and no node is made.
    if (ok.right > ok.left) {
      Node node = ShellButton(WindowPath(topLevel) + "_ok", "ok", ok, shown);
      Add(std::move(node), parent);
    }
    if (HWND bar = shell::MenuBarOf(topLevel); bar != nullptr && ::IsWindowVisible(bar)) {
      const RECT sip = shell::InputPanelButtonRect(bar);
      if (sip.right > sip.left) {
        Add(ShellButton(WindowPath(topLevel) + "_sip", "Input panel", sip, shown), parent);
      }
    }
    HWND panel = shell::InputPanel();
    if (panel == nullptr || !::IsWindowVisible(panel)) return;
    RECT panelRect{};
    ::GetWindowRect(panel, &panelRect);
    Node keys;
    keys.path = WindowPath(panel);
    keys.role = Role::Panel;
    keys.name = "Input panel keys";
    keys.states = shown;
    keys.interfaces = kComponent;
    keys.extents = BoxOf(panelRect);
    const int keysIndex = Add(std::move(keys), parent);
    int k = 0;
    for (const shell::InputPanelKey& key : shell::InputPanelKeys()) {
      // Key cells are relative to the panel's corner; adding it gives screen pixels, so a cell top
      // of 10 in a panel at 200 becomes 210.
      RECT cell = key.cell;
      cell.left += panelRect.left;
      cell.right += panelRect.left;
      cell.top += panelRect.top;
      cell.bottom += panelRect.top;
      Add(ShellButton(WindowPath(panel) + "_" + std::to_string(k++), Utf8(key.name), cell, shown),
          keysIndex);
    }
  }

  // Leaves window at 0, so an action on the part has only the tap point at its middle to go by.
  static Node ShellButton(std::string path, std::string name, const RECT& r, std::uint64_t states) {
    Node node;
    node.path = std::move(path);
    node.role = Role::PushButton;
    node.name = std::move(name);
    node.states = states;
    node.interfaces = kComponent | kAction;
    node.extents = BoxOf(r);
    node.tapX = (r.left + r.right) / 2;
    node.tapY = (r.top + r.bottom) / 2;
    node.tappable = true;
    return node;
  }

  void AddTopLevel(HWND hwnd) {
    Node node = WindowNode(hwnd);
    node.name = Utf8(WindowText(hwnd));
    // Overrides WindowNode(): the top level itself takes no tap, only the parts in it do.
    node.tappable = false;
    const bool shellManaged = window::IsShellManaged(hwnd);
    // A message box draws its text itself: a reader hears it as the alert's label.
    std::optional<std::u16string> boxText;
    for (const dialog::OpenBox& box : dialog::OpenMessageBoxes()) {
      if (box.hwnd == hwnd) boxText = box.text;
    }
    // Tested before shellManaged, so a message box is an alert whichever way it is managed.
    if (boxText) {
      node.role = Role::Alert;
      node.states |= Bit(State::Modal);
    } else if (shellManaged) {
      node.role = Role::Frame;
    } else {
      node.role = Role::Dialog;
    }
    if (::GetActiveWindow() == hwnd) node.states |= Bit(State::Active);
    // Parent 0 is the application, which BuildTree() must have added already.
    const int index = Add(std::move(node), 0);
    if (m_tree.nodes[index].Has(State::Active)) m_tree.active = index;
    if (m_tree.nodes[index].Has(State::Focused)) m_tree.focus = index;
    if (boxText) {
      Node label;
      label.path = WindowPath(hwnd) + "_text";
      label.role = Role::Label;
      label.name = Utf8(*boxText);
      // Only these four states pass to the label; Active, Focused and Modal stay with the box.
      label.states = m_tree.nodes[index].states & (Bit(State::Visible) | Bit(State::Showing) |
                                                   Bit(State::Enabled) | Bit(State::Sensitive));
      label.interfaces = kComponent;
      label.extents = m_tree.nodes[index].extents;
      Add(std::move(label), index);
    }
    // Only direct children are visited, in sibling order, and that becomes their order in the
    // tree.
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      AddControl(child, index);
    }
    if (shellManaged) AddShellParts(hwnd, index);
  }

private:
  Tree& m_tree;
};

// The shell's own windows (bars, input panel) are parts of the screen, not windows of the
// program: they take no activation.
bool IsProgramWindow(HWND hwnd) {
  return (::GetWindowLong(hwnd, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_NOACTIVATE)) == 0;
}

}  // namespace

Tree BuildTree(const std::string& applicationName, std::vector<HWND>& known) {
  Tree tree;
  tree.shown = window::DesktopScreenPlacement();
  Builder builder(tree);
  Node app;
  app.path = kRootPath;
  app.role = Role::Application;
  app.name = applicationName;
  app.interfaces = kApplication;
  // Must be the first Add(), as the application has to be nodes[0].
  builder.Add(std::move(app), -1);

  // The top levels now, from any one of them; then in the order first seen.
  std::vector<HWND> now;
  // Any top level will do to start from, since the walk goes to the first sibling. With neither
  // window, the list stays empty, known is cleared and the tree holds just the application.
  HWND any = shell::NavigationBar();
  if (any == nullptr) any = ::GetActiveWindow();
  for (HWND h = any ? ::GetWindow(any, GW_HWNDFIRST) : nullptr; h != nullptr;
       h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (IsProgramWindow(h)) now.push_back(h);
  }
  // Drop the gone, then append the new: known A, B, C with C, D, A now becomes A, C, D.
  std::erase_if(known,
                [&now](HWND h) { return std::find(now.begin(), now.end(), h) == now.end(); });
  for (HWND h : now) {
    if (std::find(known.begin(), known.end(), h) == known.end()) known.push_back(h);
  }
  // A hidden window gets no node but keeps its place in known, so it returns to the same order
  // when shown.
  for (HWND h : known) {
    if (::IsWindowVisible(h)) builder.AddTopLevel(h);
  }
  // Comes after the last Add(), for Find() passes over an index smaller than the node list.
  tree.Index();
  return tree;
}

}  // namespace platform::a11y
