// The SDL2 back end through SDL's dummy video driver (no display needed): what lands in the
// window surface at any factor, input from SDL's queue, a wake whose SDL event PollInput took,
// the clipboard's UTF-8; and a clean refusal when no display can be opened. What every back end
// keeps is the contract test's (tests/platform/backend/contract).
#include "backend/sdl2/Sdl2Backend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace norvale::test {

using namespace platform;
using namespace platform::sdl2;

namespace {

using namespace std::chrono_literals;
using Kind = InputEvent::Kind;

// Pushes a close request if the test has not finished in time, so a WaitInput that never
// returns fails the test instead of hanging it.
class Watchdog {
public:
  explicit Watchdog(std::chrono::milliseconds limit)
      : m_thread([this, limit] {
          std::unique_lock lock(m_mutex);
          if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(m_mutex);
      m_finished = true;
    }
    m_done.notify_one();
    m_thread.join();
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_finished = false;
  std::thread m_thread;
};

class Sdl2BackendTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    m_backend = CreateSdl2Backend({.title = u"Norvale \u00e8 \U0001F600", .scale = 3}, &error);
    ASSERT_NE(m_backend, nullptr) << error;
    m_sdl = dynamic_cast<Sdl2Backend*>(m_backend.get());
    ASSERT_NE(m_sdl, nullptr);
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) m_screen[y * kScreenWidth + x] = (y << 12) | (x << 2);
  }
  void TearDown() override { m_backend.reset(); }

  void PresentWhole() {
    const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
    m_backend->Present(m_screen, std::span(&whole, 1));
  }
  // The window's pixel at window coordinates, without its unused top byte.
  std::uint32_t WindowPixel(int x, int y) const {
    SDL_Surface* surface = SDL_GetWindowSurface(m_sdl->Window());
    const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0x00FFFFFF;
  }
  // True when every window pixel shows the screen pixel it scales, where the screen is placed,
  // and the border colour around it; the first mismatch otherwise.
  ::testing::AssertionResult WindowShows(const std::vector<std::uint32_t>& screen) const {
    const ScreenPlacement& p = m_sdl->Placement();
    SDL_Surface* surface = SDL_GetWindowSurface(m_sdl->Window());
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        const bool inside = x >= p.left && x < p.Right() && y >= p.top && y < p.Bottom();
        const std::uint32_t want =
            inside ? screen[((y - p.top) / p.scale) * kScreenWidth + (x - p.left) / p.scale]
                   : kBorderColour;
        if (WindowPixel(x, y) != want)
          return ::testing::AssertionFailure() << "window pixel " << x << ", " << y;
      }
    return ::testing::AssertionSuccess();
  }
  // As SDL's driver queues an event it read: 1 when SDL's queue keeps it, 0 when the back end's
  // filter took it, -1 when SDL's queue was full and it was lost.
  void Push(SDL_Event event) { ASSERT_GE(SDL_PushEvent(&event), 0) << SDL_GetError(); }
  static SDL_Event WindowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(what);
    return event;
  }

  std::vector<std::uint32_t> m_screen =
      std::vector<std::uint32_t>(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  std::unique_ptr<Backend> m_backend;
  Sdl2Backend* m_sdl = nullptr;
};

TEST_F(Sdl2BackendTest, WindowIsTheScreenScaledAndResizable) {
  EXPECT_EQ(m_sdl->Scale(), 3);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(m_sdl->Window(), &w, &h);
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 960);
  EXPECT_NE(SDL_GetWindowFlags(m_sdl->Window()) & SDL_WINDOW_RESIZABLE, 0u);
  SDL_GetWindowMinimumSize(m_sdl->Window(), &w, &h);
  EXPECT_EQ(w, kScreenWidth);
  EXPECT_EQ(h, kScreenHeight);
  EXPECT_EQ(SDL_GetWindowFlags(m_sdl->Window()) & SDL_WINDOW_OPENGL, 0u);
  EXPECT_STREQ(SDL_GetWindowTitle(m_sdl->Window()), "Norvale \xc3\xa8 \xf0\x9f\x98\x80");
}

TEST_F(Sdl2BackendTest, PresentShowsEachPixelAsABlock) {
  PresentWhole();
  EXPECT_TRUE(WindowShows(m_screen));
}

TEST_F(Sdl2BackendTest, PresentTouchesOnlyTheChangedRectangles) {
  PresentWhole();
  std::vector<std::uint32_t> shown = m_screen;
  for (auto& pixel : m_screen) pixel ^= 0x00FFFFFF;
  // Two changed rectangles, one sticking out of the screen, and empty or inverted ones.
  const ScreenRect changed[] = {
      {10, 20, 30, 25}, {230, 300, 400, 400}, {50, 50, 50, 60}, {90, 90, 80, 80}};
  m_backend->Present(m_screen, changed);
  for (const ScreenRect& r : {changed[0], ScreenRect{230, 300, 240, 320}})
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        shown[y * kScreenWidth + x] = m_screen[y * kScreenWidth + x];
  EXPECT_TRUE(WindowShows(shown));
}

TEST_F(Sdl2BackendTest, ExposedWindowIsShownWholeAgain) {
  PresentWhole();
  // A later frame that changed only a corner: the re-shown window must have it too.
  m_screen[0] = 0x00123456;
  const ScreenRect corner{0, 0, 1, 1};
  m_backend->Present(m_screen, std::span(&corner, 1));
  SDL_Surface* surface = SDL_GetWindowSurface(m_sdl->Window());
  SDL_FillRect(surface, nullptr, 0);  // what an uncovered window shows before it is painted
  Push(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
  EXPECT_FALSE(m_backend->PollInput());
  EXPECT_TRUE(WindowShows(m_screen));
}

// A focus change commits the window again: on Wayland the frame around it shows its new state
// only with the next commit of the window's own surface, and vanished when another window closed.
TEST_F(Sdl2BackendTest, AFocusChangeShowsTheWindowWholeAgain) {
  PresentWhole();
  for (const auto change : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    SCOPED_TRACE(change == SDL_WINDOWEVENT_FOCUS_LOST ? "focus lost" : "focus gained");
    SDL_Surface* surface = SDL_GetWindowSurface(m_sdl->Window());
    SDL_FillRect(surface, nullptr, 0);  // stands for what the window last committed
    Push(WindowEvent(change));
    EXPECT_FALSE(m_backend->PollInput());
    EXPECT_TRUE(WindowShows(m_screen));
  }
}

TEST_F(Sdl2BackendTest, AResizedWindowShowsTheScreenCentredAtTheLargestFactorAndTheMouseFollows) {
  PresentWhole();
  struct Case {
    int width;
    int height;
    ScreenPlacement placement;
  };
  const Case cases[] = {
      {1366, 740, {2, 443, 50}},  // maximised on a small laptop
      {720, 1200, {3, 0, 120}},   // taller than it is wide
      {500, 330, {1, 130, 5}},    // nearly as small as it may be
      {720, 960, {3, 0, 0}},      // back to the size it opened at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    SDL_SetWindowSize(m_sdl->Window(), c.width, c.height);
    EXPECT_FALSE(m_backend->PollInput());  // the size change repaints the window
    EXPECT_EQ(m_sdl->Scale(), c.placement.scale);
    EXPECT_EQ(m_sdl->Placement().left, c.placement.left);
    EXPECT_EQ(m_sdl->Placement().top, c.placement.top);
    EXPECT_TRUE(WindowShows(m_screen));
    // A later change lands in the screen's new place.
    m_screen[5 * kScreenWidth + 7] ^= 0x00FFFFFF;
    const ScreenRect one{7, 5, 8, 6};
    m_backend->Present(m_screen, std::span(&one, 1));
    EXPECT_TRUE(WindowShows(m_screen));
    // The stylus at the middle of device pixel (7, 5), and on the border's top-left corner.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = c.placement.left + 7 * c.placement.scale + c.placement.scale / 2;
    down.button.y = c.placement.top + 5 * c.placement.scale + c.placement.scale / 2;
    Push(down);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    Push(up);
    const auto pressed = m_backend->PollInput();
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->x, 7);
    EXPECT_EQ(pressed->y, 5);
    ASSERT_TRUE(m_backend->PollInput());
    if (c.placement.left > 0 || c.placement.top > 0) {
      down.button.x = 0;
      down.button.y = 0;
      Push(down);
      EXPECT_FALSE(m_backend->PollInput()) << "a press on the border is no touch";
    }
  }
}

// A window manager that ignores the minimum size (a tiling one, or a client resizing the window
// itself) can make the window smaller than the screen: it shows the screen's top-left part at
// factor 1, as the X11 back end does, rather than nothing at all.
TEST_F(Sdl2BackendTest, AWindowSmallerThanTheScreenShowsItsTopLeftPart) {
  PresentWhole();
  SDL_SetWindowMinimumSize(m_sdl->Window(), 1, 1);
  struct Case {
    int width;
    int height;
    ScreenPlacement placement;
  };
  const Case cases[] = {
      {239, 319, {1, 0, 0}},
      {100, 400, {1, 0, 40}},  // the height fits: centred in it
      {300, 50, {1, 30, 0}},
      {1, 1, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    SDL_SetWindowSize(m_sdl->Window(), c.width, c.height);
    EXPECT_FALSE(m_backend->PollInput());  // the size change repaints the window
    EXPECT_EQ(m_sdl->Scale(), 1);
    EXPECT_EQ(m_sdl->Placement().left, c.placement.left);
    EXPECT_EQ(m_sdl->Placement().top, c.placement.top);
    EXPECT_TRUE(WindowShows(m_screen));
    // A change that lies partly outside the window shows the part inside it.
    m_screen[0] ^= 0x00FFFFFF;
    m_screen[kScreenWidth - 1] ^= 0x00FFFFFF;
    const ScreenRect topRow{0, 0, kScreenWidth, 1};
    m_backend->Present(m_screen, std::span(&topRow, 1));
    EXPECT_TRUE(WindowShows(m_screen));
  }
}

TEST_F(Sdl2BackendTest, AHugeBacklogOfInputIsKeptWhole) {
  // What a program stopped for a while finds once it goes on: far more events than SDL's own
  // queue holds (65,535), read in one go.
  constexpr int kKeys = 30000;
  for (int i = 0; i < kKeys; ++i) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    Push(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    const char letter[2] = {static_cast<char>('a' + i % 26), '\0'};
    SDL_strlcpy(text.text.text, letter, sizeof text.text.text);
    Push(text);
    key.type = SDL_KEYUP;
    Push(key);
  }
  std::u16string typed;
  int events = 0;
  while (const auto got = m_backend->PollInput()) {
    ++events;
    if (got->kind == Kind::Text) typed += got->text;
  }
  EXPECT_EQ(events, 3 * kKeys);
  ASSERT_EQ(typed.size(), static_cast<std::size_t>(kKeys));
  for (int i = 0; i < kKeys; ++i)
    ASSERT_EQ(typed[i], static_cast<char16_t>(u'a' + i % 26)) << "at " << i;
}

TEST_F(Sdl2BackendTest, InputComesInOrderScaledAndTranslated) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 31;
  down.button.y = 62;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xc3\xa0\xf0\x9f\x98\x80", sizeof text.text.text);
  const SDL_Event ignored = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_RETURN;
  key.key.keysym.mod = KMOD_LSHIFT;
  Push(down);
  Push(ignored);
  Push(text);
  Push(key);

  auto first = m_backend->PollInput();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->kind, Kind::MouseDown);
  EXPECT_EQ(first->x, 10);
  EXPECT_EQ(first->y, 20);
  auto second = m_backend->PollInput();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->kind, Kind::Text);
  EXPECT_EQ(second->text, u"\u00e0\U0001F600");
  auto third = m_backend->PollInput();
  ASSERT_TRUE(third);
  EXPECT_EQ(third->kind, Kind::KeyDown);
  EXPECT_EQ(third->key, 0x0Du);
  EXPECT_TRUE(third->shift);
  EXPECT_FALSE(m_backend->PollInput());
}

TEST_F(Sdl2BackendTest, WaitInputKeepsTheEventForPollInput) {
  Watchdog watchdog(5s);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 9;
  motion.motion.y = 3;
  Push(motion);
  m_backend->WaitInput();
  const auto got = m_backend->PollInput();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->kind, Kind::MouseMove);
  EXPECT_EQ(got->x, 3);
  EXPECT_EQ(got->y, 1);
  EXPECT_FALSE(m_backend->PollInput());
}

// Waits until input comes that a thread pushes 100 ms from now, and says whether the wait
// lasted that long: a wait that ended on a leftover wake finds no input afterwards.
::testing::AssertionResult WaitLastsUntilInput(Backend& backend) {
  std::thread typist([] {
    std::this_thread::sleep_for(100ms);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "o", sizeof text.text.text);
    SDL_PushEvent(&text);
  });
  backend.WaitInput();
  const auto got = backend.PollInput();
  typist.join();
  if (!got) return ::testing::AssertionFailure() << "WaitInput returned before any input came";
  if (got->kind != Kind::Text || got->text != u"o")
    return ::testing::AssertionFailure() << "unexpected input";
  return ::testing::AssertionSuccess();
}

TEST_F(Sdl2BackendTest, WakeBeforeTheWaitCountsOnceEvenIfPollInputSwallowedIt) {
  Watchdog watchdog(5s);
  m_backend->Wake();
  m_backend->Wake();                     // two wakes before anyone waits are one
  EXPECT_FALSE(m_backend->PollInput());  // takes the wake's SDL event
  m_backend->WaitInput();                // still returns at once
  EXPECT_FALSE(m_backend->PollInput());
  EXPECT_TRUE(WaitLastsUntilInput(*m_backend));
}

TEST_F(Sdl2BackendTest, ClipboardCarriesUtf16) {
  m_backend->SetClipboardText(u"Sierra \u00e8 \U0001F600");
  EXPECT_EQ(m_backend->GetClipboardText(), u"Sierra \u00e8 \U0001F600");
  char* raw = SDL_GetClipboardText();
  EXPECT_STREQ(raw, "Sierra \xc3\xa8 \xf0\x9f\x98\x80");
  SDL_free(raw);
  m_backend->SetClipboardText(u"a\xd800z");
  EXPECT_EQ(m_backend->GetClipboardText(), u"a\ufffdz");
  // Text another program put there, not valid UTF-8.
  SDL_SetClipboardText(
      "x\xff"
      "y");
  EXPECT_EQ(m_backend->GetClipboardText(), u"x\ufffdy");
}

TEST(Sdl2BackendCreate, NoDisplayGivesNullAndOneLineReason) {
  const char* saved = std::getenv("DISPLAY");
  const std::string display = saved ? saved : "";
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  // Unset: SDL's own choice, which would fall back to its offscreen driver.
  for (const char* driver : {"", "x11", "no-such-driver"}) {
    if (*driver != '\0') {
      ::setenv("SDL_VIDEODRIVER", driver, 1);
    } else {
      ::unsetenv("SDL_VIDEODRIVER");
    }
    std::string error;
    EXPECT_EQ(CreateSdl2Backend({.title = u"Norvale"}, &error), nullptr) << driver;
    EXPECT_FALSE(error.empty()) << driver;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL left running after a failed start";
  }
  if (saved) ::setenv("DISPLAY", display.c_str(), 1);
  // And a working start after the failed ones.
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  EXPECT_NE(CreateSdl2Backend({.title = u"Norvale"}, &error), nullptr) << error;
}

TEST(Sdl2BackendCreate, ScaleComesFromTheDisplayUnlessSet) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  auto backend = CreateSdl2Backend({.title = u"Norvale"}, &error);
  ASSERT_NE(backend, nullptr) << error;
  // The dummy display is 1024 x 768, where two take 640 of its 768 lines and three too many.
  EXPECT_EQ(dynamic_cast<Sdl2Backend&>(*backend).Scale(), 2);
  backend.reset();
  for (const char* setting : {"8", "1"}) {
    backend = CreateSdl2Backend({.title = u"Norvale", .scale = *setting - '0'}, &error);
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_EQ(dynamic_cast<Sdl2Backend&>(*backend).Scale(), *setting - '0');
    backend.reset();
  }
  backend = CreateSdl2Backend({.title = u"Norvale", .scale = ScaleSetting("9")}, &error);
  ASSERT_NE(backend, nullptr) << error;
  EXPECT_EQ(dynamic_cast<Sdl2Backend&>(*backend).Scale(), 2);
}

}  // namespace
}  // namespace norvale::test
