// X key symbols to virtual-key codes, with the key's position as the fallback for letters and
// digits of other scripts.
#include "backend/xkb/KeySyms.h"

#include <xkbcommon/xkbcommon.h>

#include "win/WinDefs.h"

namespace platform::xkb {
namespace {

// X key codes are the kernel's evdev codes plus 8. The letters by their place on the keyboard,
// rows from the top: Q to P, A to L, Z to M.
constexpr std::uint32_t kEvdevOffset = 8;
constexpr char kTopRow[] = "QWERTYUIOP";    // evdev 16..25
constexpr char kMiddleRow[] = "ASDFGHJKL";  // evdev 30..38
constexpr char kBottomRow[] = "ZXCVBNM";    // evdev 44..50

unsigned ByPosition(std::uint32_t keycode) {
  if (keycode < kEvdevOffset) return 0;
  const std::uint32_t evdev = keycode - kEvdevOffset;
  if (evdev >= 2 && evdev <= 10) return '1' + (evdev - 2);  // the digit row: 1 to 9, then 0
  if (evdev == 11) return '0';
  if (evdev >= 16 && evdev <= 25) return static_cast<unsigned char>(kTopRow[evdev - 16]);
  if (evdev >= 30 && evdev <= 38) return static_cast<unsigned char>(kMiddleRow[evdev - 30]);
  if (evdev >= 44 && evdev <= 50) return static_cast<unsigned char>(kBottomRow[evdev - 44]);
  return 0;
}

}  // namespace

unsigned VirtualKeyOf(std::uint32_t keysym, std::uint32_t keycode) {
  if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return 'A' + (keysym - XKB_KEY_a);
  if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return keysym;
  if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return keysym;
  switch (keysym) {
    case XKB_KEY_BackSpace:
      return VK_BACK;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab:
      return VK_TAB;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return VK_RETURN;
    case XKB_KEY_Escape:
      return VK_ESCAPE;
    case XKB_KEY_space:
      return VK_SPACE;
    case XKB_KEY_Left:
      return VK_LEFT;
    case XKB_KEY_Right:
      return VK_RIGHT;
    case XKB_KEY_Up:
      return VK_UP;
    case XKB_KEY_Down:
      return VK_DOWN;
    case XKB_KEY_Home:
      return VK_HOME;
    case XKB_KEY_End:
      return VK_END;
    case XKB_KEY_Delete:
      return VK_DELETE;
    case XKB_KEY_Prior:
      return VK_PRIOR;
    case XKB_KEY_Next:
      return VK_NEXT;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R:
      return VK_SHIFT;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R:
      return VK_CONTROL;
    default:
      break;
  }
  // A character beyond ASCII (function keys, dead keys and the like are no characters and stay
  // unmapped): the key's position.
  if (xkb_keysym_to_utf32(keysym) > 0x7F) return ByPosition(keycode);
  return 0;
}

}  // namespace platform::xkb
