// xkbcommon-x11: the keymap from the server, the state from XKB's state events, dead keys and
// Compose through the locale's compose table; key symbols become virtual keys and text.
#include "backend/x11/Keyboard.h"

// xkb.h names a member "explicit", which C++ reserves: the name is changed while it is read,
// which clang would otherwise report as a keyword hidden by a macro.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
#include <xkbcommon/xkbcommon-x11.h>

#include <string>

#include "backend/xkb/Compose.h"
#include "backend/xkb/KeySyms.h"
#include "win/WinDefs.h"

namespace platform::x11 {
namespace {}  // namespace

std::unique_ptr<Keyboard> Keyboard::Create(xcb_connection_t* c) {
  std::uint8_t eventBase = 0;
  if (xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                  XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr,
                                  &eventBase, nullptr) == 0)
    return nullptr;
  const std::int32_t device = xkb_x11_get_core_keyboard_device_id(c);
  if (device < 0) return nullptr;
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (context == nullptr) return nullptr;
  std::unique_ptr<Keyboard> keyboard(new Keyboard(c, device, eventBase, context));
  if (!keyboard->LoadKeymap()) return nullptr;

  const auto xkbDevice = static_cast<xcb_xkb_device_spec_t>(device);
  const std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                               XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
  const std::uint16_t maps = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                             XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                             XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                             XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
  xcb_xkb_select_events(c, xkbDevice, events, 0, events, maps, maps, nullptr);
  // A held key repeats as presses only, without a release between them: each repeat is one
  // more key down, as on the device.
  xcb_xkb_per_client_flags(c, xkbDevice, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                           XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0);
  return keyboard;
}

Keyboard::Keyboard(xcb_connection_t* connection, std::int32_t device, std::uint8_t eventBase,
                   xkb_context* context)
    : m_c(connection), m_device(device), m_eventBase(eventBase), m_context(context) {}

Keyboard::~Keyboard() {
  xkb_state_unref(m_state);
  xkb_keymap_unref(m_keymap);
  xkb_context_unref(m_context);
}

bool Keyboard::LoadKeymap() {
  xkb_keymap* keymap =
      xkb_x11_keymap_new_from_device(m_context, m_c, m_device, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) return false;
  xkb_state* state = xkb_x11_state_new_from_device(keymap, m_c, m_device);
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

void Keyboard::Reload() {
  LoadKeymap();
}

bool Keyboard::HandleXkbEvent(const xcb_generic_event_t& event) {
  if ((event.response_type & 0x7F) != m_eventBase) return false;
  // Every XKB event starts alike: its own type in the second byte, the device further on.
  const auto& any = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
  if (any.deviceID != m_device) return true;
  switch (any.xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY: {
      const auto& changed = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t&>(event);
      if ((changed.changed & XCB_XKB_NKN_DETAIL_KEYCODES) != 0) LoadKeymap();
      break;
    }
    case XCB_XKB_MAP_NOTIFY:
      LoadKeymap();
      break;
    case XCB_XKB_STATE_NOTIFY:
      xkb_state_update_mask(m_state, any.baseMods, any.latchedMods, any.lockedMods,
                            static_cast<xkb_layout_index_t>(any.baseGroup),
                            static_cast<xkb_layout_index_t>(any.latchedGroup), any.lockedGroup);
      break;
    default:
      break;
  }
  return true;
}

Keyboard::StateRef Keyboard::StateOf(const xcb_key_press_event_t& event) const {
  // A real key event changed the server's keyboard state, which XKB's state events keep ours
  // in step with. One another client sent (XSendEvent: xdotool, a password manager) changed
  // nothing there: only its own modifiers and group, in its state field, say what it types.
  if ((event.response_type & 0x80) == 0) return StateRef(m_state, [](xkb_state*) {});
  xkb_state* sent = xkb_state_new(m_keymap);
  if (sent == nullptr) return StateRef(m_state, [](xkb_state*) {});
  // The core modifiers are XKB's eight real ones, in the same bit order; the group is in bits
  // 13 and 14.
  xkb_state_update_mask(sent, event.state & 0xFFu, 0, 0, 0, 0,
                        static_cast<xkb_layout_index_t>((event.state >> 13) & 0x3u));
  return StateRef(sent, &xkb_state_unref);
}

unsigned Keyboard::KeyOf(xkb_state* state, std::uint32_t keycode) const {
  // The key's symbol without Shift in its current layout, so Shift+1 is still the key '1'.
  const xkb_layout_index_t layout = xkb_state_key_get_layout(state, keycode);
  const xkb_keysym_t* syms = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(
      m_keymap, keycode, layout == XKB_LAYOUT_INVALID ? 0 : layout, 0, &syms);
  return count > 0 ? xkb::VirtualKeyOf(syms[0], keycode) : 0;
}

void Keyboard::KeyEvent(InputEvent::Kind kind, unsigned key, std::uint16_t state, bool pressed,
                        std::deque<InputEvent>& out) const {
  InputEvent ev;
  ev.kind = kind;
  ev.key = key;
  // The modifiers with this key's own change already applied.
  ev.shift = key == VK_SHIFT ? pressed : (state & XCB_MOD_MASK_SHIFT) != 0;
  ev.ctrl = key == VK_CONTROL ? pressed : (state & XCB_MOD_MASK_CONTROL) != 0;
  out.push_back(std::move(ev));
}

void Keyboard::Press(const xcb_key_press_event_t& event, std::deque<InputEvent>& out) {
  const xkb_keycode_t keycode = event.detail;
  const StateRef state = StateOf(event);
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(state.get(), keycode);
  if (xkb::Compose::Step step = m_compose.Feed(sym); step.taken) {
    if (!step.text.empty()) {
      InputEvent text;
      text.kind = InputEvent::Kind::Text;
      text.text = std::move(step.text);
      out.push_back(std::move(text));
    }
    return;
  }
  if (const unsigned key = KeyOf(state.get(), keycode); key != 0)
    KeyEvent(InputEvent::Kind::KeyDown, key, event.state, true, out);
  // A key pressed with Ctrl is a command, never text. The keyboard state says so for real
  // presses; an event another client sent (XSendEvent) says so only in its own modifiers, so
  // both are asked.
  if ((event.state & XCB_MOD_MASK_CONTROL) != 0) return;
  char utf8[64];
  xkb_state_key_get_utf8(state.get(), keycode, utf8, sizeof utf8);
  InputEvent text;
  text.kind = InputEvent::Kind::Text;
  text.text = xkb::TypedText(utf8);
  if (!text.text.empty()) out.push_back(std::move(text));
}

void Keyboard::Release(const xcb_key_release_event_t& event, std::deque<InputEvent>& out) {
  if (const unsigned key = KeyOf(StateOf(event).get(), event.detail); key != 0)
    KeyEvent(InputEvent::Kind::KeyUp, key, event.state, false, out);
}

void Keyboard::FocusOut() {
  m_compose.Reset();
}

}  // namespace platform::x11
