// What the keyboard back ends share of xkbcommon beyond the key symbols: dead keys and Compose
// sequences from the locale's compose table (read at the first key that needs it), and which
// text a key types.
#pragma once

#include <cstdint>
#include <string>

struct xkb_context;
struct xkb_compose_table;
struct xkb_compose_state;

namespace platform::xkb {

// Text the platform takes as typed from a key's UTF-8: control characters (Ctrl+letter, Return,
// Backspace) are keys, never text.
std::u16string TypedText(const char* utf8);

class Compose {
public:
  // `context` is the keyboard's own and outlives this.
  explicit Compose(xkb_context* context) : m_context(context) {}
  ~Compose();
  Compose(const Compose&) = delete;
  Compose& operator=(const Compose&) = delete;

  // What a pressed key's symbol does to the sequence in progress. `taken`: the key is part of a
  // sequence (its start, a step, its end or a dead end) and neither a key nor text of its own;
  // `text` is what a sequence the key ended composes. Otherwise an ordinary key.
  struct Step {
    bool taken = false;
    std::u16string text;
  };
  Step Feed(std::uint32_t keysym);
  // Drops a sequence in progress (the window lost the keyboard).
  void Reset();

private:
  xkb_context* m_context;
  bool m_loaded = false;
  xkb_compose_table* m_table = nullptr;
  xkb_compose_state* m_state = nullptr;
};

}  // namespace platform::xkb
