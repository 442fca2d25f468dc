// The keyboard through xkbcommon: the server's keymap and modifier state (kept current through
// XKB events, so layout switches and keymap changes apply at once), key repeat as the server
// sends it, and dead keys and Compose sequences from the locale's compose table, read at the
// first key press so they cost nothing before.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <deque>
#include <memory>

#include "backend/Backend.h"
#include "backend/xkb/Compose.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform::x11 {

class Keyboard {
public:
  // Null when the server has no usable XKB extension.
  static std::unique_ptr<Keyboard> Create(xcb_connection_t* connection);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // True when `event` was one of XKB's (state, keymap changes) and has been taken into account.
  bool HandleXkbEvent(const xcb_generic_event_t& event);
  // The core keyboard's mapping changed (an old-style client changed it): read it again.
  void Reload();

  // A key went down (or repeats) / up: the platform's key and text events for it.
  void Press(const xcb_key_press_event_t& event, std::deque<InputEvent>& out);
  void Release(const xcb_key_release_event_t& event, std::deque<InputEvent>& out);
  // The window lost the keyboard: a Compose sequence in progress is dropped.
  void FocusOut();

private:
  Keyboard(xcb_connection_t* connection, std::int32_t device, std::uint8_t eventBase,
           xkb_context* context);
  bool LoadKeymap();
  // The state a key event is translated in: ours for a real one, one made from the event's own
  // modifiers for a sent one.
  using StateRef = std::unique_ptr<xkb_state, void (*)(xkb_state*)>;
  StateRef StateOf(const xcb_key_press_event_t& event) const;
  unsigned KeyOf(xkb_state* state, std::uint32_t keycode) const;
  void KeyEvent(InputEvent::Kind kind, unsigned key, std::uint16_t state, bool pressed,
                std::deque<InputEvent>& out) const;

  xcb_connection_t* m_c;
  std::int32_t m_device;
  std::uint8_t m_eventBase;
  xkb_context* m_context;
  xkb_keymap* m_keymap = nullptr;
  xkb_state* m_state = nullptr;
  xkb::Compose m_compose{m_context};
};

}  // namespace platform::x11
