// Compose sequences through xkbcommon's compose tables, and typed text.
#include "backend/xkb/Compose.h"

#include <xkbcommon/xkbcommon-compose.h>

#include <cstdlib>

#include "win/Utf.h"

namespace platform::xkb {
namespace {

// The locale the compose table is chosen by, as the C library would resolve LC_CTYPE.
const char* ComposeLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

std::u16string TypedText(const char* utf8) {
  const auto first = static_cast<unsigned char>(utf8[0]);
  if (first == 0 || first < 0x20 || first == 0x7F) return {};
  return Utf8ToUtf16(utf8);
}

Compose::~Compose() {
  xkb_compose_state_unref(m_state);
  xkb_compose_table_unref(m_table);
}

Compose::Step Compose::Feed(std::uint32_t keysym) {
  if (!m_loaded) {
    // Read at the first key, not at start: most starts type nothing before the first frame.
    m_loaded = true;
    m_table =
        xkb_compose_table_new_from_locale(m_context, ComposeLocale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (m_table != nullptr) m_state = xkb_compose_state_new(m_table, XKB_COMPOSE_STATE_NO_FLAGS);
  }
  if (m_state == nullptr || xkb_compose_state_feed(m_state, keysym) != XKB_COMPOSE_FEED_ACCEPTED)
    return {};
  switch (xkb_compose_state_get_status(m_state)) {
    case XKB_COMPOSE_COMPOSING:
      return {true, {}};  // part of a sequence: neither a key nor text yet
    case XKB_COMPOSE_COMPOSED: {
      char utf8[64];
      xkb_compose_state_get_utf8(m_state, utf8, sizeof utf8);
      xkb_compose_state_reset(m_state);
      return {true, TypedText(utf8)};
    }
    case XKB_COMPOSE_CANCELLED:
      // A sequence that leads nowhere swallows its last key, as input methods do.
      xkb_compose_state_reset(m_state);
      return {true, {}};
    case XKB_COMPOSE_NOTHING:
      break;
  }
  return {};
}

void Compose::Reset() {
  if (m_state != nullptr) xkb_compose_state_reset(m_state);
}

}  // namespace platform::xkb
