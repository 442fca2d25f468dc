// What changed between two copies of the tree, as the events a screen reader follows: windows
// created, destroyed, activated; focus; names; states; text inserted, deleted and the caret;
// rows added and removed, the selection; announcements of what changed away from the focus.
#pragma once

#include <string>
#include <vector>

#include "a11y/Tree.h"

namespace platform::a11y {

struct Event {
  enum class Value { Int, String, Object };
  std::string path;       // the object the event is about
  std::string interface;  // org.a11y.atspi.Event.Object, .Window
  std::string member;     // StateChanged, TextChanged, Create, ...
  std::string detail;     // "focused", "insert", "add", ...
  int detail1 = 0;
  int detail2 = 0;
  Value kind = Value::Int;
  std::string text;  // the value when it is a string, the object's path when it is an object
  friend bool operator==(const Event&, const Event&) = default;
};

// The events that take `before` to `after`, in the order a reader expects them: windows and
// children first, then names and states, then the focus, then text and selection, then
// announcements.
std::vector<Event> Changes(const Tree& before, const Tree& after);

}  // namespace platform::a11y
