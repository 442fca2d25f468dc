// What a reader's request becomes: the taps and keys a user would make for it, handed to the
// window system so they take their turn with the user's own input. Each returns nothing when the
// request cannot be made that way (the object does not show, or has no such part).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "a11y/Tree.h"
#include "backend/Backend.h"

namespace platform::a11y {

using Input = std::vector<InputEvent>;

// A tap on the middle of the object (a button's click, a key of the input panel).
std::optional<Input> Tap(const Node& node);
// A list's row selected: a tap on it where it shows, else a tap on the top row showing and the
// arrow keys from there.
std::optional<Input> SelectRow(const Tree& tree, const Node& list, int row);
// The edit's text: a tap to put the focus in it, then the keys that select and type.
std::optional<Input> ReplaceText(const Node& edit, int start, int end, const std::u32string& text);
std::optional<Input> PlaceCaret(const Node& edit, int start, int end);

}  // namespace platform::a11y
