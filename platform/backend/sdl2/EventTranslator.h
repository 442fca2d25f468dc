// Turns SDL's input events into the platform's: window pixels to screen pixels, SDL key codes
// to virtual-key codes, UTF-8 text to UTF-16. Pure bookkeeping: it calls nothing in SDL.
#pragma once

#include <cstdint>
#include <optional>

#include "backend/Backend.h"

union SDL_Event;

namespace platform::sdl2 {

// The virtual-key code of a key, 0 for a key the device program never sees. Letters and digits
// go by the key's symbol in the active layout, as on the device; where that symbol is not a
// Latin letter or digit (a Cyrillic or Greek layout) the key's position is used instead, so
// Ctrl+C still means copy there.
// `symbol` is an SDL_Keycode, `scancode` an SDL_Scancode.
unsigned VirtualKeyOf(std::int32_t symbol, int scancode);

class EventTranslator {
public:
  explicit EventTranslator(int scale) : m_scale(scale) {}

  // The platform's event for `event`, or nothing when it is not input the platform takes
  // (other buttons, unmapped keys, window events).
  std::optional<InputEvent> Translate(const SDL_Event& event);

private:
  // Window pixels to screen pixels, rounding down so a drag that leaves the window to the left
  // or top (the mouse is captured while the button is held) gives negative screen coordinates
  // rather than folding back onto column or row 0.
  int ToScreen(int windowCoordinate) const;

  int m_scale;
  int m_lastX = 0;
  int m_lastY = 0;
};

}  // namespace platform::sdl2
