// Key symbols to virtual keys: letters in either case, digits, the named keys, keys the program
// never sees, and the position fallback for letters and digits of other scripts.
#include "backend/xkb/KeySyms.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "win/WinDefs.h"

namespace norvale::test {

using namespace platform;
using namespace platform::xkb;
namespace {

TEST(KeySymsTest, SymbolsAndPositionsGiveTheVirtualKey) {
  struct Case {
    std::uint32_t keysym;
    std::uint32_t keycode;
    unsigned expected;
  };
  const Case cases[] = {
      {XKB_KEY_a, 38, 'A'},
      {XKB_KEY_z, 52, 'Z'},
      {XKB_KEY_Q, 24, 'Q'},
      {XKB_KEY_0, 19, '0'},
      {XKB_KEY_9, 18, '9'},
      {XKB_KEY_BackSpace, 22, VK_BACK},
      {XKB_KEY_Tab, 23, VK_TAB},
      {XKB_KEY_ISO_Left_Tab, 23, VK_TAB},
      {XKB_KEY_Return, 36, VK_RETURN},
      {XKB_KEY_KP_Enter, 104, VK_RETURN},
      {XKB_KEY_Escape, 9, VK_ESCAPE},
      {XKB_KEY_space, 65, VK_SPACE},
      {XKB_KEY_Left, 113, VK_LEFT},
      {XKB_KEY_Right, 114, VK_RIGHT},
      {XKB_KEY_Up, 111, VK_UP},
      {XKB_KEY_Down, 116, VK_DOWN},
      {XKB_KEY_Home, 110, VK_HOME},
      {XKB_KEY_End, 115, VK_END},
      {XKB_KEY_Delete, 119, VK_DELETE},
      {XKB_KEY_Prior, 112, VK_PRIOR},
      {XKB_KEY_Next, 117, VK_NEXT},
      {XKB_KEY_Shift_R, 62, VK_SHIFT},
      {XKB_KEY_Control_L, 37, VK_CONTROL},
      // Not for the program: function keys, dead keys, punctuation.
      {XKB_KEY_F1, 67, 0},
      {XKB_KEY_dead_acute, 48, 0},
      {XKB_KEY_Multi_key, 108, 0},
      {XKB_KEY_comma, 59, 0},
      // Other scripts by position: Cyrillic es on the C key, a Greek letter on the top row,
      // a Latin-1 letter on the digit row, the 0 key.
      {XKB_KEY_Cyrillic_es, 54, 'C'},
      {XKB_KEY_Greek_finalsmallsigma, 25, 'W'},
      {XKB_KEY_eacute, 11, '2'},
      {XKB_KEY_agrave, 19, '0'},
      // ... but nothing on a key that is no letter or digit there.
      {XKB_KEY_Cyrillic_ha, 34, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VirtualKeyOf(c.keysym, c.keycode), c.expected) << std::hex << c.keysym;
}

}  // namespace
}  // namespace norvale::test
