// X key symbols to the platform's virtual-key codes. Plain arithmetic, so tests need no display.
#pragma once

#include <cstdint>

namespace platform::xkb {

// The virtual-key code of a key whose unshifted symbol in the active layout is `keysym`, or 0
// for a key the device program never sees. Letters and digits go by that symbol, as on the
// device; where it is a character of another script (a Cyrillic or Greek layout) the key's
// position (`keycode`, the X key code of an evdev keyboard) is used instead, so Ctrl+C still
// means copy there.
unsigned VirtualKeyOf(std::uint32_t keysym, std::uint32_t keycode);

}  // namespace platform::xkb
