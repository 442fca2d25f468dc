// xkbcommon on the compositor's keymap: key symbols become virtual keys (as on X11, by the
// shared table) and text; Ctrl+key is a command, never text.
#include "backend/wayland/Keyboard.h"

#include <xkbcommon/xkbcommon.h>

#include <string>

#include "backend/xkb/Compose.h"
#include "backend/xkb/KeySyms.h"
#include "win/WinDefs.h"

namespace platform::wayland {
namespace {

// Wayland sends evdev key codes; xkb's key codes are those plus 8, as X's are.
constexpr std::uint32_t kEvdevOffset = 8;

}  // namespace

Keyboard::Keyboard() : m_context(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

Keyboard::~Keyboard() {
  xkb_state_unref(m_state);
  xkb_keymap_unref(m_keymap);
  xkb_context_unref(m_context);
}

bool Keyboard::SetKeymap(const char* text, std::size_t size) {
  if (m_context == nullptr) return false;
  // The file holds the text and its terminating NUL, which xkbcommon does not want counted.
  while (size > 0 && text[size - 1] == '\0') --size;
  xkb_keymap* keymap = xkb_keymap_new_from_buffer(m_context, text, size, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) return false;
  xkb_state* state = xkb_state_new(keymap);
  if (state == nullptr) {
    xkb_keymap_unref(keymap);
    return false;
  }
  xkb_state_unref(m_state);
  xkb_keymap_unref(m_keymap);
  m_keymap = keymap;
  m_state = state;
  return true;
}

void Keyboard::SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                            std::uint32_t group) {
  if (m_state != nullptr) xkb_state_update_mask(m_state, depressed, latched, locked, 0, 0, group);
}

unsigned Keyboard::KeyOf(std::uint32_t keycode) const {
  // The key's symbol without Shift in its current layout, so Shift+1 is still the key '1'.
  const xkb_layout_index_t layout = xkb_state_key_get_layout(m_state, keycode);
  const xkb_keysym_t* syms = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(
      m_keymap, keycode, layout == XKB_LAYOUT_INVALID ? 0 : layout, 0, &syms);
  return count > 0 ? xkb::VirtualKeyOf(syms[0], keycode) : 0;
}

bool Keyboard::Active(const char* modifier) const {
  return xkb_state_mod_name_is_active(m_state, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

void Keyboard::KeyEvent(InputEvent::Kind kind, unsigned key, bool pressed,
                        std::deque<InputEvent>& out) const {
  InputEvent ev;
  ev.kind = kind;
  ev.key = key;
  // The modifiers with this key's own change applied: the compositor sends the new modifier
  // state only after the key itself.
  ev.shift = key == VK_SHIFT ? pressed : Active(XKB_MOD_NAME_SHIFT);
  ev.ctrl = key == VK_CONTROL ? pressed : Active(XKB_MOD_NAME_CTRL);
  out.push_back(std::move(ev));
}

void Keyboard::Press(std::uint32_t key, std::deque<InputEvent>& out) {
  if (m_state == nullptr) return;
  const xkb_keycode_t keycode = key + kEvdevOffset;
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(m_state, keycode);
  if (xkb::Compose::Step step = m_compose.Feed(sym); step.taken) {
    if (!step.text.empty()) {
      InputEvent text;
      text.kind = InputEvent::Kind::Text;
      text.text = std::move(step.text);
      out.push_back(std::move(text));
    }
    return;
  }
  if (const unsigned vk = KeyOf(keycode); vk != 0)
    KeyEvent(InputEvent::Kind::KeyDown, vk, true, out);
  if (Active(XKB_MOD_NAME_CTRL)) return;  // a command, never text
  char utf8[64];
  xkb_state_key_get_utf8(m_state, keycode, utf8, sizeof utf8);
  InputEvent text;
  text.kind = InputEvent::Kind::Text;
  text.text = xkb::TypedText(utf8);
  if (!text.text.empty()) out.push_back(std::move(text));
}

void Keyboard::Release(std::uint32_t key, std::deque<InputEvent>& out) {
  if (m_state == nullptr) return;
  if (const unsigned vk = KeyOf(key + kEvdevOffset); vk != 0)
    KeyEvent(InputEvent::Kind::KeyUp, vk, false, out);
}

bool Keyboard::Repeats(std::uint32_t key) const {
  return m_keymap != nullptr && xkb_keymap_key_repeats(m_keymap, key + kEvdevOffset) != 0;
}

void Keyboard::Leave() {
  m_compose.Reset();
}

}  // namespace platform::wayland
