// SDL input events to the platform's input events.
#include "backend/sdl2/EventTranslator.h"

#include <SDL.h>

#include <utility>

#include "win/Utf.h"
#include "win/WinDefs.h"

namespace platform::sdl2 {

unsigned VirtualKeyOf(std::int32_t symbol, int scancode) {
  if (symbol >= SDLK_a && symbol <= SDLK_z) return 'A' + static_cast<unsigned>(symbol - SDLK_a);
  if (symbol >= SDLK_0 && symbol <= SDLK_9) return '0' + static_cast<unsigned>(symbol - SDLK_0);
  switch (symbol) {
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_END:
      return VK_END;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    default:
      break;
  }
  // A symbol that is a character of another script: fall back to where the key sits. Symbols
  // that are not characters (function keys and the like) carry SDLK_SCANCODE_MASK and stay
  // unmapped.
  if ((symbol & SDLK_SCANCODE_MASK) == 0 && symbol > 0x7F) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
      return 'A' + static_cast<unsigned>(scancode - SDL_SCANCODE_A);
    // SDL numbers the digit row 1 to 9 and then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
      return '1' + static_cast<unsigned>(scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return '0';
  }
  return 0;
}

std::optional<InputEvent> EventTranslator::Translate(const SDL_Event& event) {
  InputEvent out;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      const ScreenPoint at = WindowToScreen(m_placement, event.button.x, event.button.y);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        m_pressIgnored = !at.onScreen;
        if (m_pressIgnored) return std::nullopt;
        out.kind = InputEvent::Kind::MouseDown;
      } else {
        if (std::exchange(m_pressIgnored, false)) return std::nullopt;
        out.kind = InputEvent::Kind::MouseUp;
      }
      m_lastX = out.x = at.x;
      m_lastY = out.y = at.y;
      return out;
    }
    case SDL_MOUSEMOTION: {
      // Moves pass wherever they are: while the button is held the mouse is captured and a drag
      // may leave the screen, which the window under the stylus is told about.
      const ScreenPoint at = WindowToScreen(m_placement, event.motion.x, event.motion.y);
      out.kind = InputEvent::Kind::MouseMove;
      m_lastX = out.x = at.x;
      m_lastY = out.y = at.y;
      return out;
    }
    case SDL_MOUSEWHEEL:
      // SDL's y is already positive away from the user, with the desktop's natural-scrolling
      // choice applied, which is what the user expects the list to do.
      if (event.wheel.y == 0) return std::nullopt;
      out.kind = InputEvent::Kind::MouseWheel;
      out.wheel = event.wheel.y;
      out.x = m_lastX;
      out.y = m_lastY;
      return out;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.key = VirtualKeyOf(event.key.keysym.sym, event.key.keysym.scancode);
      if (out.key == 0) return std::nullopt;
      out.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      out.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
      out.ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
      return out;
    case SDL_TEXTINPUT:
      out.kind = InputEvent::Kind::Text;
      out.text = Utf8ToUtf16(event.text.text);
      if (out.text.empty()) return std::nullopt;
      return out;
    case SDL_QUIT:
      out.kind = InputEvent::Kind::CloseRequest;
      return out;
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_CLOSE) return std::nullopt;
      out.kind = InputEvent::Kind::CloseRequest;
      return out;
    default:
      return std::nullopt;
  }
}

}  // namespace platform::sdl2
