// Requests as taps and keys: positions come from the copy of the tree, keys are those the
// controls answer to (Home, Shift with the arrows and End, Delete, Down, Up).
#include "a11y/Actions.h"

#include <algorithm>

#include "win/WinDefs.h"

namespace platform::a11y {
namespace {

void AddTap(Input& in, int x, int y) {
  InputEvent down;
  down.kind = InputEvent::Kind::MouseDown;
  down.x = x;
  down.y = y;
  InputEvent up = down;
  up.kind = InputEvent::Kind::MouseUp;
  in.push_back(down);
  in.push_back(up);
}

void AddKey(Input& in, unsigned vk, bool shift = false, int times = 1) {
  for (int i = 0; i < times; ++i) {
    InputEvent key;
    key.kind = InputEvent::Kind::KeyDown;
    key.key = vk;
    key.shift = shift;
    in.push_back(key);
    key.kind = InputEvent::Kind::KeyUp;
    in.push_back(key);
  }
}

void AddText(Input& in, const std::u32string& text) {
  InputEvent typed;
  typed.kind = InputEvent::Kind::Text;
  for (char32_t c : text) {
    if (c >= 0x10000) {
      typed.text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      typed.text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      typed.text.push_back(static_cast<char16_t>(c));
    }
  }
  if (!typed.text.empty()) in.push_back(std::move(typed));
}

bool Usable(const Node& node) {
  return node.tappable && node.Has(State::Sensitive);
}

// A tap in the edit, then Home: the caret at the start whatever the tap hit; then the selection
// from `start` to `end` made with the arrow keys.
std::optional<Input> SelectInEdit(const Node& edit, int start, int end) {
  if (!Usable(edit)) return std::nullopt;
  const int size = static_cast<int>(edit.text.size());
  start = std::clamp(start, 0, size);
  end = std::clamp(end, start, size);
  Input in;
  AddTap(in, edit.tapX, edit.tapY);
  AddKey(in, VK_HOME);
  AddKey(in, VK_RIGHT, false, start);
  AddKey(in, VK_RIGHT, true, end - start);
  return in;
}

}  // namespace

std::optional<Input> Tap(const Node& node) {
  if (!Usable(node)) return std::nullopt;
  Input in;
  AddTap(in, node.tapX, node.tapY);
  return in;
}

std::optional<Input> SelectRow(const Tree& tree, const Node& list, int row) {
  if (row < 0 || row >= static_cast<int>(list.children.size())) return std::nullopt;
  const Node& target = tree.nodes[list.children[row]];
  if (Usable(target)) return Tap(target);
  // Not in view: from the top row showing, the list scrolls as the keys move the selection.
  if (list.topRow < 0 || list.topRow >= static_cast<int>(list.children.size())) return std::nullopt;
  const Node& top = tree.nodes[list.children[list.topRow]];
  if (!Usable(top)) return std::nullopt;
  Input in;
  AddTap(in, top.tapX, top.tapY);
  if (row > list.topRow) AddKey(in, VK_DOWN, false, row - list.topRow);
  if (row < list.topRow) AddKey(in, VK_UP, false, list.topRow - row);
  return in;
}

std::optional<Input> ReplaceText(const Node& edit, int start, int end, const std::u32string& text) {
  if (!edit.Has(State::Editable)) return std::nullopt;
  std::optional<Input> in = SelectInEdit(edit, start, end);
  if (!in) return in;
  // Typing replaces the selection; with nothing to type, Delete removes it.
  if (text.empty()) {
    if (std::clamp(end, 0, static_cast<int>(edit.text.size())) > std::max(start, 0))
      AddKey(*in, VK_DELETE);
  } else {
    AddText(*in, text);
  }
  return in;
}

std::optional<Input> PlaceCaret(const Node& edit, int start, int end) {
  return SelectInEdit(edit, start, end);
}

}  // namespace platform::a11y
