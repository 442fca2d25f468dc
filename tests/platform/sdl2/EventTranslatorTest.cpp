// SDL events to the platform's input: coordinates divided by the scale, the left button only,
// the wheel at the last mouse position, the mapped keys with their modifiers, text in UTF-16,
// one close request per close.
#include "backend/sdl2/EventTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "win/WinDefs.h"

namespace norvale::test {

using namespace platform;
using namespace platform::sdl2;

namespace {

using Kind = InputEvent::Kind;

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Wheel(int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  return e;
}

SDL_Event Window(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

TEST(EventTranslator, MouseIsTheStylusAtScreenPixels) {
  EventTranslator t(3);
  struct Case {
    SDL_Event event;
    Kind kind;
    int x;
    int y;
  };
  const Case cases[] = {
      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0), Kind::MouseDown, 0, 0},
      {Motion(5, 8), Kind::MouseMove, 1, 2},
      {Motion(719, 959), Kind::MouseMove, 239, 319},
      {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 6, 9), Kind::MouseUp, 2, 3},
      // Dragged out of the window to the left and top: below zero, not folded onto row 0.
      {Motion(-1, -3), Kind::MouseMove, -1, -1},
      {Motion(-4, -6), Kind::MouseMove, -2, -2},
      {Motion(800, 1000), Kind::MouseMove, 266, 333},
  };
  for (const Case& c : cases) {
    const auto got = t.Translate(c.event);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->kind, c.kind);
    EXPECT_EQ(got->x, c.x);
    EXPECT_EQ(got->y, c.y);
  }
  EXPECT_FALSE(t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 3)));
  EXPECT_FALSE(t.Translate(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 3, 3)));
}

TEST(EventTranslator, AfterAResizeTheMouseFollowsTheScreenAndTheBorderTakesNoTouch) {
  // Opened at 2, then maximised to 1366 x 740: the screen at 2 from (443, 50).
  EventTranslator t(2);
  t.SetPlacement(PlaceScreen({1366, 740}));
  struct Case {
    SDL_Event event;
    bool taken;
    Kind kind;
    int x;
    int y;
  };
  const Case cases[] = {
      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 443 + 20, 50 + 30), true, Kind::MouseDown, 10,
       15},
      // A drag off the screen onto the border and back, then the release on the border.
      {Motion(300, 40), true, Kind::MouseMove, -72, -5},
      {Motion(443 + 479, 50 + 639), true, Kind::MouseMove, 239, 319},
      {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1000, 700), true, Kind::MouseUp, 278, 325},
      // A press on the border is no touch, and nor is the release that ends it, even when it
      // comes over the screen.
      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100), false, Kind::MouseDown, 0, 0},
      {Motion(500, 100), true, Kind::MouseMove, 28, 25},
      {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 500, 100), false, Kind::MouseUp, 0, 0},
      // The next press on the screen counts again, with its release.
      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 443, 50), true, Kind::MouseDown, 0, 0},
      {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 442, 49), true, Kind::MouseUp, -1, -1},
      // The pixel just past the screen's last is border.
      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 443 + 480, 60), false, Kind::MouseDown, 0, 0},
      {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 443 + 480, 60), false, Kind::MouseUp, 0, 0},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(index++);
    const auto got = t.Translate(c.event);
    ASSERT_EQ(got.has_value(), c.taken);
    if (!got) continue;
    EXPECT_EQ(got->kind, c.kind);
    EXPECT_EQ(got->x, c.x);
    EXPECT_EQ(got->y, c.y);
  }
}

TEST(EventTranslator, WheelComesAtTheLastMousePosition) {
  EventTranslator t(2);
  t.Translate(Motion(100, 200));
  auto got = t.Translate(Wheel(1));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->kind, Kind::MouseWheel);
  EXPECT_EQ(got->wheel, 1);
  EXPECT_EQ(got->x, 50);
  EXPECT_EQ(got->y, 100);
  // A click moves the position too.
  t.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 30));
  got = t.Translate(Wheel(-3));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->wheel, -3);
  EXPECT_EQ(got->x, 10);
  EXPECT_EQ(got->y, 15);
  // A purely sideways scroll is nothing the device has.
  EXPECT_FALSE(t.Translate(Wheel(0)));
}

TEST(EventTranslator, KeysBecomeVirtualKeysWithModifiers) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    unsigned key;
  };
  const Case mapped[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_z, SDL_SCANCODE_Z, 'Z'},
      {SDLK_q, SDL_SCANCODE_A, 'Q'},  // a French layout: the key's symbol counts
      {SDLK_0, SDL_SCANCODE_0, '0'},
      {SDLK_9, SDL_SCANCODE_9, '9'},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
      {SDLK_TAB, SDL_SCANCODE_TAB, VK_TAB},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, VK_RIGHT},
      {SDLK_UP, SDL_SCANCODE_UP, VK_UP},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
      {SDLK_HOME, SDL_SCANCODE_HOME, VK_HOME},
      {SDLK_END, SDL_SCANCODE_END, VK_END},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
      // A Cyrillic layout: the symbols are not Latin, so the key's position names it.
      {0x0441, SDL_SCANCODE_C, 'C'},
      {0x0444, SDL_SCANCODE_A, 'A'},
      {0x00e9, SDL_SCANCODE_2, '2'},
      {0x00e0, SDL_SCANCODE_0, '0'},
  };
  EventTranslator t(1);
  for (const Case& c : mapped) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      const auto got = t.Translate(Key(type, c.sym, c.scancode));
      ASSERT_TRUE(got) << c.sym;
      EXPECT_EQ(got->kind, type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp);
      EXPECT_EQ(got->key, c.key) << c.sym;
      EXPECT_FALSE(got->shift);
      EXPECT_FALSE(got->ctrl);
    }
  }
  const Case unmapped[] = {{SDLK_F1, SDL_SCANCODE_F1, 0},
                           {SDLK_LALT, SDL_SCANCODE_LALT, 0},
                           {SDLK_COMMA, SDL_SCANCODE_COMMA, 0},
                           {0x00e9, SDL_SCANCODE_SLASH, 0}};
  for (const Case& c : unmapped)
    EXPECT_FALSE(t.Translate(Key(SDL_KEYDOWN, c.sym, c.scancode))) << c.sym;

  struct Modifiers {
    Uint16 mod;
    bool shift;
    bool ctrl;
  };
  for (const Modifiers& m :
       {Modifiers{KMOD_LSHIFT, true, false}, Modifiers{KMOD_RSHIFT, true, false},
        Modifiers{KMOD_LCTRL, false, true}, Modifiers{KMOD_RCTRL, false, true},
        Modifiers{KMOD_LSHIFT | KMOD_RCTRL, true, true},
        Modifiers{KMOD_LALT | KMOD_NUM | KMOD_CAPS, false, false}}) {
    const auto got = t.Translate(Key(SDL_KEYDOWN, SDLK_v, SDL_SCANCODE_V, m.mod));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->shift, m.shift) << m.mod;
    EXPECT_EQ(got->ctrl, m.ctrl) << m.mod;
  }
}

TEST(EventTranslator, TextArrivesWholeInUtf16) {
  EventTranslator t(2);
  const struct {
    const char* utf8;
    std::u16string_view utf16;
  } cases[] = {{"s", u"s"},
               {"\xc3\xa8", u"\u00e8"},
               {"\xe6\x97\xa5\xe6\x9c\xac", u"\u65e5\u672c"},
               {"\xf0\x9f\x98\x80", u"\U0001F600"}};
  for (const auto& c : cases) {
    const auto got = t.Translate(Text(c.utf8));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->kind, Kind::Text);
    EXPECT_EQ(got->text, c.utf16);
  }
  EXPECT_FALSE(t.Translate(Text("")));
}

TEST(EventTranslator, CloseAndQuitAreCloseRequestsOtherWindowEventsNothing) {
  EventTranslator t(1);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_TRUE(t.Translate(quit));
  EXPECT_EQ(t.Translate(quit)->kind, Kind::CloseRequest);
  const auto close = t.Translate(Window(SDL_WINDOWEVENT_CLOSE));
  ASSERT_TRUE(close);
  EXPECT_EQ(close->kind, Kind::CloseRequest);
  for (SDL_WindowEventID id : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED,
                               SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_ENTER})
    EXPECT_FALSE(t.Translate(Window(id)));
  SDL_Event editing{};
  editing.type = SDL_TEXTEDITING;  // a composition still in progress
  EXPECT_FALSE(t.Translate(editing));
}

}  // namespace
}  // namespace norvale::test
