// The keyboard on Wayland: the compositor's keymap (sent as a file) compiled by xkbcommon, the
// modifier state the compositor sends, key symbols to virtual keys and text, dead keys and
// Compose from the locale's compose table (read at the first key press), and what a held key
// repeats as: on Wayland the client repeats keys itself, at the rate the compositor names.
#pragma once

#include <cstdint>
#include <deque>

#include "backend/Backend.h"
#include "backend/xkb/Compose.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform::wayland {

class Keyboard {
public:
  Keyboard();
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // The keymap in xkb's text form; false (and the old one kept) where it does not compile.
  bool SetKeymap(const char* text, std::size_t size);
  bool HasKeymap() const { return m_keymap != nullptr; }
  void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                    std::uint32_t group);

  // `key` is the evdev key code the compositor sends. A press (or a repeat of it) and a release.
  void Press(std::uint32_t key, std::deque<InputEvent>& out);
  void Release(std::uint32_t key, std::deque<InputEvent>& out);
  // Whether the keymap says the key repeats while held (letters do, Shift does not).
  bool Repeats(std::uint32_t key) const;
  // The keyboard left the window: a Compose sequence in progress is dropped.
  void Leave();

private:
  unsigned KeyOf(std::uint32_t keycode) const;
  void KeyEvent(InputEvent::Kind kind, unsigned key, bool pressed,
                std::deque<InputEvent>& out) const;
  bool Active(const char* modifier) const;

  xkb_context* m_context;
  xkb_keymap* m_keymap = nullptr;
  xkb_state* m_state = nullptr;
  xkb::Compose m_compose{m_context};
};

}  // namespace platform::wayland
