// Turns SDL's input events into the platform's: window pixels to screen pixels (wherever the
// screen sits in the window), SDL key codes to virtual-key codes, UTF-8 text to UTF-16. Pure
// bookkeeping: it calls nothing in SDL.
#pragma once

#include <cstdint>
#include <optional>

#include "backend/Backend.h"
#include "backend/WindowFit.h"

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
  explicit EventTranslator(ScreenPlacement placement) : m_placement(placement) {}
  // The screen at `scale` from the window's top-left corner, as a window opens.
  explicit EventTranslator(int scale) : m_placement{scale, 0, 0} {}

  // Where the screen is now drawn (the window was resized); later events map through it.
  void SetPlacement(ScreenPlacement placement) { m_placement = placement; }

  // The platform's event for `event`, or nothing when it is not input the platform takes
  // (other buttons, unmapped keys, window events, a press on the border around the screen and
  // the release that ends it: the stylus only touches the screen).
  std::optional<InputEvent> Translate(const SDL_Event& event);

private:
  ScreenPlacement m_placement;
  int m_lastX = 0;
  int m_lastY = 0;
  bool m_pressIgnored = false;
};

}  // namespace platform::sdl2
