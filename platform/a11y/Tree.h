// The copy of the window tree that screen readers are answered from: every accessible object
// with its role, name, states, place on the screen and what it holds (text, rows), made on the
// program's thread from the windows' public state and read by the bridge's thread afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/Backend.h"
#include "win/WinTypes.h"

namespace platform::a11y {

// Roles by their numbers on the accessibility bus.
enum class Role : std::uint32_t {
  Alert = 2,
  Dialog = 16,
  Frame = 23,
  Image = 27,
  Label = 29,
  List = 31,
  ListItem = 32,
  Panel = 39,
  PushButton = 43,
  Application = 75,
  Entry = 79,
};

// States by their numbers on the accessibility bus; a node keeps them as bits of a mask.
enum class State : unsigned {
  Active = 1,
  Editable = 7,
  Enabled = 8,
  Focusable = 11,
  Focused = 12,
  Modal = 16,
  Selectable = 22,
  Selected = 23,
  Sensitive = 24,
  Showing = 25,
  SingleLine = 26,
  Visible = 30,
  SelectableText = 38,
};

constexpr std::uint64_t Bit(State s) {
  return std::uint64_t{1} << static_cast<unsigned>(s);
}

// The interfaces an object offers beyond Accessible (every object has that one).
enum Interface : unsigned {
  kApplication = 1u << 0,
  kComponent = 1u << 1,
  kText = 1u << 2,
  kEditableText = 1u << 3,
  kAction = 1u << 4,
  kSelection = 1u << 5,
  kImage = 1u << 6,
};

// A place on the device screen, in its pixels.
struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

struct Node {
  std::string path;  // the object's path on the bus, which names it for as long as it lives
  Role role = Role::Panel;
  std::string name;  // UTF-8
  std::uint64_t states = 0;
  unsigned interfaces = 0;
  Box extents;
  int parent = -1;  // index in Tree::nodes; -1 for the application
  std::vector<int> children;

  // Text: the characters (code points), the caret and the selection in code points.
  std::u32string text;
  int caret = 0;
  int selectionStart = 0;
  int selectionEnd = 0;

  // A list: the selected row (-1: none). A row: its index.
  int selectedRow = -1;
  int row = -1;

  // What an action on it becomes: the window (0 for a part drawn by the shell), and where a tap
  // on it lands (in screen pixels; `tappable` is false where nothing of it shows).
  std::uintptr_t window = 0;
  int tapX = 0;
  int tapY = 0;
  bool tappable = false;
  // A list: what the keyboard reaches of its rows from a tap on the top one showing.
  int topRow = 0;

  bool Has(State s) const { return (states & Bit(s)) != 0; }
};

struct Tree {
  std::vector<Node> nodes;  // nodes[0] is the application
  // Where the device screen is shown, when the copy was made: what maps the nodes' extents
  // (device pixels) to the window's and the desktop's.
  ScreenOnDesktop shown;
  int focus = -1;   // the node with the focus, -1 for none
  int active = -1;  // the active window's node

  // The node of a path, -1 for none: through the index once Index() made it (a list may hold
  // tens of thousands of rows), else by looking at each.
  int Find(const std::string& path) const;
  void Index();
  std::unordered_map<std::string, int> byPath;
};

// A box of device pixels as a reader asks for it: `coords` 0 on the desktop (where the display
// tells the window's place; else as 1), 1 in the window.
inline Box Shown(const Box& device, const ScreenOnDesktop& shown, std::uint32_t coords) {
  Box box{shown.left + device.x * shown.scale, shown.top + device.y * shown.scale,
          device.width * shown.scale, device.height * shown.scale};
  if (coords == 0 && shown.window) {
    box.x += shown.window->x;
    box.y += shown.window->y;
  }
  return box;
}

inline constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";

// Reads the window tree through the public API (window texts, list rows, edit selections, the
// shell's parts) on the program's thread. `known` keeps the top levels in the order first seen,
// so a window keeps its index under the application while others come and go.
Tree BuildTree(const std::string& applicationName, std::vector<HWND>& known);

// Offsets of the text in UTF-16 units (as the edit keeps them) and in code points (as readers
// count).
int CodePointOffset(const std::u16string& text, int unitOffset);
std::u32string ToCodePoints(const std::u16string& text);
std::string ToUtf8(std::u32string_view text);

}  // namespace platform::a11y
