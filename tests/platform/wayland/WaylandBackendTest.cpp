// The Wayland back end against real compositors: sway on its headless back end (read back with
// grim, driven with swaymsg, wtype and wl-clipboard) and Weston on its headless back end. Each is
// skipped where it is missing. Covered: the screen shown sharp at its factor and output scale,
// the app id, resize onto the border, keys typed, the pointer as the stylus, the clipboard with
// other programs, the connection kept while the program's thread sleeps through a pointer
// flood, and the compositor going away. What every back end does alike (presenting, wake,
// title, close, raise) is the contract test's (tests/platform/backend/contract).
#include "TestScreen.h"
#include "backend/wayland/WaylandBackend.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "Compositor.h"
#include "VirtualPointer.h"
#include "backend/WindowFit.h"
#include "win/QuietThread.h"
#include "win/WinDefs.h"

namespace norvale::test {

using namespace platform;
using namespace platform::wayland;
namespace {

using Kind = InputEvent::Kind;

constexpr char kAppId[] = "org.example.NorvaleTest";

// The window as sway sees it: its content's place on the output (surface units) and names.
struct SwayWindow {
  bool found = false;
  int x = 0, y = 0, width = 0, height = 0;
  std::string title;
  std::string appId;
  bool focused = false;
  bool urgent = false;
};

SwayWindow FindWindow(const Compositor& sway, const std::string& appId = kAppId) {
  SwayWindow w;
  const std::string out = sway.Output(
      "swaymsg -t get_tree | python3 -c '"
      "import json, sys\n"
      "def walk(n):\n"
      "    if n.get(\"app_id\") == \"" +
      appId +
      "\":\n"
      "        r = n[\"rect\"]; print(r[\"x\"], r[\"y\"], r[\"width\"], r[\"height\"], "
      "int(n[\"focused\"]), int(n[\"urgent\"])); "
      "print(n[\"name\"]); print(n[\"app_id\"])\n"
      "    for c in n.get(\"nodes\", []) + n.get(\"floating_nodes\", []): walk(c)\n"
      "walk(json.load(sys.stdin))'");
  std::istringstream in(out);
  int focused = 0, urgent = 0;
  if (!(in >> w.x >> w.y >> w.width >> w.height >> focused >> urgent)) return w;
  w.focused = focused != 0;
  w.urgent = urgent != 0;
  in.ignore();
  std::getline(in, w.title);
  std::getline(in, w.appId);
  w.found = true;
  return w;
}

class WaylandBackendTest : public ::testing::Test {
protected:
  // A compositor and the back end on it, the pattern presented.
  void Start(Compositor::Kind kind, int outputScale = 1, std::optional<int> scale = 2,
             PixelSize output = {1280, 800}) {
    if (kind == Compositor::Kind::Sway)
      for (const char* tool : {"swaymsg", "python3"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
    m_compositor = std::make_unique<Compositor>(kind, output.width, output.height, outputScale);
    if (!m_compositor->Running()) GTEST_SKIP() << m_compositor->Why();
    m_options.title = u"Norvale test";
    m_options.appId = kAppId;
    m_options.scale = scale;
    m_options.waylandDisplay = m_compositor->SocketPath();
    std::string error;
    m_backend = CreateWaylandBackend(m_options, &error);
    ASSERT_TRUE(m_backend) << error;
    PresentAll(m_screen);
  }
  void PresentAll(const std::vector<std::uint32_t>& screen) {
    const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
    m_backend->Present(screen, std::span(&whole, 1));
  }
  // Waits until sway shows the window with `width` (surface units; 0: any).
  SwayWindow WaitWindow(int width = 0) {
    SwayWindow w;
    for (int i = 0; i < 100; ++i) {
      w = FindWindow(*m_compositor);
      if (w.found && (width == 0 || w.width == width)) break;
      std::vector<InputEvent> ignored;
      Pump(*m_backend, ignored, {}, 20);
    }
    return w;
  }
  int Run(const std::string& command, std::vector<InputEvent>& events,
          const std::function<bool(const std::vector<InputEvent>&)>& done = {}) {
    return RunPumping(*m_backend, *m_compositor, command, events, done);
  }
  // A screenshot once the compositor shows `want` at output pixel (x, y): it draws a little
  // after a commit, on its next frame.
  Shot ShotShowing(int x, int y, std::uint32_t want) {
    Shot shot;
    for (int i = 0; i < 50; ++i) {
      shot = Screenshot(*m_compositor);
      if (shot.width > x && shot.height > y && shot.At(x, y) == want) break;
      std::vector<InputEvent> ignored;
      Pump(*m_backend, ignored, {}, 20);
    }
    return shot;
  }
  // A virtual pointer on sway, once the window has seen it move: the seat gets its pointer only
  // as the device appears, so anything sent before would reach no wl_pointer of ours.
  std::unique_ptr<VirtualPointer> PointerOver(const SwayWindow& w) {
    auto pointer = VirtualPointer::Connect(m_compositor->SocketPath());
    if (!pointer) return nullptr;
    std::vector<InputEvent> events;
    for (int i = 0; i < 100; ++i) {
      pointer->MoveTo(w.x + 1 + i % 2, w.y + 1, 1280, 800);
      pointer->Flush();
      Pump(
          *m_backend, events, [](const std::vector<InputEvent>& got) { return !got.empty(); }, 20);
      if (!events.empty()) return pointer;
    }
    return nullptr;
  }
  // Checks that the screen is shown at `k` output pixels a device pixel, from (left, top).
  void ExpectScreenAt(const Shot& shot, int left, int top, int k,
                      const std::vector<std::uint32_t>& screen) {
    ASSERT_GE(shot.width, left + kScreenWidth * k);
    ASSERT_GE(shot.height, top + kScreenHeight * k);
    int wrong = 0;
    for (int y = 0; y < kScreenHeight * k && wrong < 5; ++y)
      for (int x = 0; x < kScreenWidth * k && wrong < 5; ++x) {
        const std::uint32_t want = screen[static_cast<std::size_t>(y / k) * kScreenWidth +
                                          static_cast<std::size_t>(x / k)];
        const std::uint32_t got = shot.At(left + x, top + y);
        if (got != want) {
          ADD_FAILURE() << "output pixel " << left + x << "," << top + y << " is " << std::hex
                        << got << ", not " << want;
          ++wrong;
        }
      }
  }

  std::unique_ptr<Compositor> m_compositor;
  BackendOptions m_options;
  std::unique_ptr<Backend> m_backend;
  std::vector<std::uint32_t> m_screen = Pattern(0);
};

// The factor is chosen in buffer pixels: NORVALE_SCALE=2 on an output of scale 2 is a window
// of 240 x 320 surface units, every device pixel 2 x 2 physical pixels; the automatic factor
// on a scale-2 output of 1280 x 1000 pixels is the largest that fits its pixels (3), not its
// surface units (1).
TEST_F(WaylandBackendTest, ShowsEveryDevicePixelAsWholeOutputPixels) {
  struct Case {
    int outputScale;
    std::optional<int> scale;
    int factor;  // output pixels a device pixel
  };
  for (const Case c : {Case{1, 2, 2}, Case{2, 2, 2}, Case{2, 3, 3}, Case{2, std::nullopt, 3}}) {
    SCOPED_TRACE("output scale " + std::to_string(c.outputScale) + ", factor " +
                 std::to_string(c.factor));
    m_backend.reset();
    Start(Compositor::Kind::Sway, c.outputScale, c.scale, PixelSize{1280, 1000});
    if (IsSkipped()) return;
    const int surfaceWidth = (kScreenWidth * c.factor + c.outputScale - 1) / c.outputScale;
    const SwayWindow w = WaitWindow(surfaceWidth);
    ASSERT_TRUE(w.found);
    ASSERT_EQ(w.width, surfaceWidth);
    const int left = w.x * c.outputScale, top = w.y * c.outputScale;
    ExpectScreenAt(ShotShowing(left + c.factor, top, m_screen[1]), left, top, c.factor, m_screen);
    // A frame that changes one rectangle shows it, and only the frame's own pixels change.
    std::vector<std::uint32_t> next = m_screen;
    for (int y = 100; y < 140; ++y)
      for (int x = 30; x < 90; ++x) next[static_cast<std::size_t>(y) * kScreenWidth + x] = 0xFF00FF;
    const ScreenRect changed{30, 100, 90, 140};
    m_backend->Present(next, std::span(&changed, 1));
    // And the frame after it, drawn into the other buffer, still has the first change.
    std::vector<std::uint32_t> third = next;
    third[0] = 0x123456;
    const ScreenRect corner{0, 0, 1, 1};
    m_backend->Present(third, std::span(&corner, 1));
    ExpectScreenAt(ShotShowing(left, top, third[0]), left, top, c.factor, third);
    m_backend.reset();
    m_compositor.reset();
  }
}

// The app id names the desktop entry, by which the compositor finds the program's icon; the
// title is there from the window's first frame on (its changes are the contract test's).
TEST_F(WaylandBackendTest, WindowHasTheAppIdAndTitleFromItsFirstFrame) {
  Start(Compositor::Kind::Sway);
  if (IsSkipped()) return;
  const SwayWindow w = WaitWindow();
  ASSERT_TRUE(w.found);
  EXPECT_EQ(w.appId, kAppId);
  EXPECT_EQ(w.title, "Norvale test");
}

// Without a token a raise asks for the user's attention, and only where it is needed: not for
// the window that has the focus (the program raises itself once as it starts), but for one that
// another window has taken it from.
TEST_F(WaylandBackendTest, RaiseWithoutATokenMarksOnlyAWindowWithoutTheFocus) {
  Start(Compositor::Kind::Sway);
  if (IsSkipped()) return;
  SwayWindow w = WaitWindow();
  ASSERT_TRUE(w.found);
  std::vector<InputEvent> events;
  for (int i = 0; i < 50 && !w.focused; ++i) {
    Pump(*m_backend, events, {}, 20);
    w = FindWindow(*m_compositor);
  }
  ASSERT_TRUE(w.focused);
  m_backend->Raise({});
  Pump(*m_backend, events, {}, 300);
  EXPECT_FALSE(FindWindow(*m_compositor).urgent) << "a window with the focus was marked";

  // Another window opens and takes the focus.
  BackendOptions other = m_options;
  other.appId = "org.example.Other";
  auto second = CreateWaylandBackend(other, nullptr);
  ASSERT_TRUE(second);
  const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
  second->Present(m_screen, std::span(&whole, 1));
  for (int i = 0; i < 50 && !FindWindow(*m_compositor, "org.example.Other").focused; ++i)
    Pump(*second, events, {}, 20);
  Pump(*m_backend, events, {}, 100);  // the first window hears it is no longer active
  m_backend->Raise({});
  bool urgent = false;
  for (int i = 0; i < 50 && !urgent; ++i) {
    Pump(*m_backend, events, {}, 20);
    urgent = FindWindow(*m_compositor).urgent;
  }
  EXPECT_TRUE(urgent);
}

// A window made larger shows the screen at the largest whole factor that fits, centred on the
// dark border; the mouse maps through that placement.
TEST_F(WaylandBackendTest, ResizedWindowCentresTheScreenOnTheBorder) {
  Start(Compositor::Kind::Sway);
  if (IsSkipped()) return;
  ASSERT_TRUE(WaitWindow().found);
  std::vector<InputEvent> events;
  Run("swaymsg '[app_id=" + std::string(kAppId) + "] resize set 900 700' >/dev/null", events);
  const SwayWindow w = WaitWindow(900);
  ASSERT_EQ(w.width, 900);
  ASSERT_EQ(w.height, 700);
  const ScreenPlacement p = PlaceScreen(PixelSize{900, 700});
  ASSERT_EQ(p.scale, 2);
  const Shot shot = ShotShowing(w.x + 1, w.y + 1, kBorderColour);
  EXPECT_EQ(shot.At(w.x + 1, w.y + 1), kBorderColour);
  EXPECT_EQ(shot.At(w.x + w.width - 2, w.y + w.height - 2), kBorderColour);
  ExpectScreenAt(shot, w.x + p.left, w.y + p.top, 2, m_screen);
}

// Keys typed on a virtual keyboard (wtype): text in order, the virtual keys with their
// modifiers, and Ctrl+key as a command without text.
TEST_F(WaylandBackendTest, TypedKeysAreKeysAndText) {
  if (!Have("wtype")) GTEST_SKIP() << "wtype is not installed";
  Start(Compositor::Kind::Sway);
  if (IsSkipped()) return;
  ASSERT_TRUE(WaitWindow().found);
  std::vector<InputEvent> events;
  const auto texts = [](const std::vector<InputEvent>& got) {
    std::u16string all;
    for (const InputEvent& e : got)
      if (e.kind == Kind::Text) all += e.text;
    return all;
  };
  // Each wtype is a new virtual keyboard, which the seat announces as it appears: a pause first,
  // so the window has its keyboard before the first key.
  Run("wtype -s 200 'Ab\u00e9' -M ctrl v -m ctrl -M shift -k Tab -m shift", events,
      [&](const std::vector<InputEvent>& got) {
        for (const InputEvent& e : got)
          if (e.kind == Kind::KeyUp && e.key == VK_TAB) return true;
        return false;
      });
  EXPECT_EQ(texts(events), u"Ab\u00e9");
  // wtype types each character by a key of its own keymap whose one symbol is that character,
  // so 'A' comes without Shift; Shift and Ctrl are seen where it holds them down.
  bool keyA = false, ctrlV = false, shiftTab = false;
  for (const InputEvent& e : events) {
    if (e.kind != Kind::KeyDown) continue;
    if (e.key == 'A' && !e.ctrl) keyA = true;
    if (e.key == 'V' && e.ctrl && !e.shift) ctrlV = true;
    if (e.key == VK_TAB && e.shift && !e.ctrl) shiftTab = true;
  }
  EXPECT_TRUE(keyA);
  EXPECT_TRUE(ctrlV);
  EXPECT_TRUE(shiftTab);
}

// On Wayland the client repeats a held key itself, at the compositor's rate (sway's: after
// 600 ms, 25 a second): a key held for a second is one press and a few repeats, each a key down
// and its text, then one release, and nothing after it.
TEST_F(WaylandBackendTest, HeldKeyRepeatsUntilItIsReleased) {
  Start(Compositor::Kind::Sway);
  if (IsSkipped()) return;
  ASSERT_TRUE(WaitWindow().found);
  auto keyboard = VirtualKeyboard::Connect(m_compositor->SocketPath());
  if (!keyboard) GTEST_SKIP() << "sway offers no virtual keyboard";
  std::vector<InputEvent> events;
  Pump(*m_backend, events, {}, 200);   // the seat announces the keyboard, its keymap follows
  constexpr std::uint32_t kKeyA = 30;  // evdev
  keyboard->Key(kKeyA, true);
  Pump(*m_backend, events, {}, 1000);
  keyboard->Key(kKeyA, false);
  Pump(*m_backend, events, {}, 300);
  int downs = 0, ups = 0;
  std::u16string text;
  bool afterRelease = false;
  for (const InputEvent& e : events) {
    if (e.kind == Kind::KeyDown && e.key == 'A') {
      ++downs;
      afterRelease = afterRelease || ups > 0;
    }
    if (e.kind == Kind::KeyUp && e.key == 'A') ++ups;
    if (e.kind == Kind::Text) text += e.text;
  }
  EXPECT_GE(downs, 3) << "a press and at least two repeats";
  EXPECT_LE(downs, 1 + 12) << "no more repeats than 25 a second for 400 ms allow";
  EXPECT_EQ(text, std::u16string(static_cast<std::size_t>(downs), u'a'));
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(afterRelease);
}

TEST_F(WaylandBackendTest, ClipboardBothWays) {
  for (const char* tool : {"wl-copy", "wl-paste", "wtype"})
    if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
  Start(Compositor::Kind::Sway);
  if (IsSkipped()) return;
  ASSERT_TRUE(WaitWindow().found);
  std::vector<InputEvent> events;
  // A key first: the compositor takes a selection only with a recent input event's serial, and
  // gives the clipboard to the window with the keyboard.
  Run("wtype -s 200 x", events);
  ASSERT_EQ(Run("printf 'Gr\\303\\274\\303\\237e 1' | wl-copy", events), 0);
  std::u16string got;
  for (int i = 0; i < 50 && got.empty(); ++i) {
    Pump(*m_backend, events, {}, 20);
    got = m_backend->GetClipboardText();
  }
  EXPECT_EQ(got, u"Grüße 1");

  // The copy comes from a key pressed after the other program's, as a user's Ctrl+C does: the
  // compositor refuses a selection older than the one it has.
  Run("wtype -s 200 y", events);
  m_backend->SetClipboardText(u"Norvale \u00e9t\u00e9");
  EXPECT_EQ(m_backend->GetClipboardText(), u"Norvale \u00e9t\u00e9");
  const std::string path = m_compositor->SocketPath() + ".paste";
  Run("timeout 5 wl-paste -n > '" + path + "'", events);
  std::ifstream in(path);
  std::string pasted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(pasted, "Norvale été");
}

// The pointer is the stylus: moves, the left button and the wheel's notches, mapped through
// the placement to device pixels.
TEST_F(WaylandBackendTest, PointerIsTheStylus) {
  Start(Compositor::Kind::Sway);
  if (IsSkipped()) return;
  const SwayWindow w = WaitWindow();
  ASSERT_TRUE(w.found);
  auto pointer = PointerOver(w);
  if (!pointer) GTEST_SKIP() << "sway offers no virtual pointer";
  // Device pixel (100, 50) at factor 2 is window pixel (200, 100) and the one after it.
  pointer->MoveTo(w.x + 201, w.y + 101, 1280, 800);
  pointer->Button(true);
  pointer->MoveTo(w.x + 221, w.y + 101, 1280, 800);
  pointer->Button(false);
  pointer->Wheel(2);
  pointer->Wheel(-1);
  pointer->Flush();
  std::vector<InputEvent> events;
  int notches = 0;
  Pump(*m_backend, events, [&](const std::vector<InputEvent>& got) {
    notches = 0;
    for (const InputEvent& e : got)
      if (e.kind == Kind::MouseWheel) notches += 1;
    return notches == 3;
  });
  std::vector<InputEvent> presses;
  std::vector<int> wheel;
  for (const InputEvent& e : events) {
    if (e.kind == Kind::MouseDown || e.kind == Kind::MouseUp) presses.push_back(e);
    if (e.kind == Kind::MouseWheel) wheel.push_back(e.wheel);
  }
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].kind, Kind::MouseDown);
  EXPECT_EQ(presses[0].x, 100);
  EXPECT_EQ(presses[0].y, 50);
  EXPECT_EQ(presses[1].kind, Kind::MouseUp);
  EXPECT_EQ(presses[1].x, 110);
  EXPECT_EQ(presses[1].y, 50);
  // Scrolling down is towards the user: negative notches.
  EXPECT_EQ(wheel, (std::vector<int>{-1, -1, 1}));
}

// While the program's thread sleeps (a Morse pattern takes up to 4.2 s) the compositor goes on
// sending, and drops a client whose events pile up past its socket's buffer. Here a pointer
// moves over the window 1,000 times, one move a millisecond as a fast mouse does, while nothing
// is called: the window lives and every move arrives afterwards, in order. Without the reader
// thread the same moves end the program with the lost-connection line, so the flood is a real
// one.
TEST_F(WaylandBackendTest, PointerFloodWhileTheProgramSleepsKeepsTheConnection) {
  GTEST_FLAG_SET(death_test_style, "fast");
  constexpr int kMoves = 1000;
  for (const bool reader : {true, false}) {
    SCOPED_TRACE(reader ? "with the reader thread" : "without it");
    m_backend.reset();
    m_compositor.reset();
    Start(Compositor::Kind::Sway);
    if (IsSkipped()) return;
    const SwayWindow w = WaitWindow();
    ASSERT_TRUE(w.found);
    auto pointer = PointerOver(w);
    if (!pointer) GTEST_SKIP() << "sway offers no virtual pointer";
    const auto flood = [&](Backend& backend) {
      for (int i = 0; i < kMoves; ++i) {
        pointer->MoveTo(w.x + 10 + i % 200, w.y + 10 + (i / 200) % 200, 1280, 800);
        pointer->Flush(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      pointer->Flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
      backend.Present(m_screen, std::span(&whole, 1));
    };
    if (reader) {
      flood(*m_backend);
      std::vector<InputEvent> events;
      const auto last = [](const std::vector<InputEvent>& got) {
        return !got.empty() && got.back().kind == Kind::MouseMove &&
               got.back().x == (10 + (kMoves - 1) % 200) / 2;
      };
      Pump(*m_backend, events, last);
      EXPECT_GE(events.size(), static_cast<std::size_t>(kMoves));
      EXPECT_TRUE(last(events));
    } else {
      m_backend.reset();
      BackendOptions options = m_options;
      const auto lose = [&] {
        HelperThreadsFailToStart() = true;
        auto backend = CreateWaylandBackend(options, nullptr);
        if (!backend) ::_exit(3);
        const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
        backend->Present(m_screen, std::span(&whole, 1));
        flood(*backend);
        for (;;) {
          backend->WaitInput();
          while (backend->PollInput()) {
          }
        }
      };
      EXPECT_EXIT(lose(), ::testing::ExitedWithCode(1),
                  "lost the connection to the Wayland compositor");
    }
  }
}

// The compositor goes away while the program waits or presents: one line on standard error
// and exit status 1, never a hang.
TEST_F(WaylandBackendTest, LostCompositorEndsTheProgramWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const bool whilePresenting : {false, true}) {
    m_compositor = std::make_unique<Compositor>(Compositor::Kind::Weston);
    if (!m_compositor->Running()) GTEST_SKIP() << m_compositor->Why();
    const pid_t server = m_compositor->Pid();
    BackendOptions options;
    options.waylandDisplay = m_compositor->SocketPath();
    options.scale = 1;
    const auto lose = [&] {
      auto backend = CreateWaylandBackend(options, nullptr);
      if (!backend) ::_exit(3);
      const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
      backend->Present(m_screen, std::span(&whole, 1));
      ::kill(server, SIGKILL);
      for (;;) {
        if (whilePresenting)
          backend->Present(m_screen, std::span(&whole, 1));
        else
          backend->WaitInput();
        while (backend->PollInput()) {
        }
      }
    };
    EXPECT_EXIT(lose(), ::testing::ExitedWithCode(1),
                "^[^\n]*: lost the connection to the Wayland compositor [^\n]*wayland-test\n$");
    m_compositor.reset();
  }
}

TEST(WaylandBackendOpenTest, NoCompositorIsAOneLineReason) {
  BackendOptions options;
  std::string error;
  EXPECT_FALSE(CreateWaylandBackend(options, &error));
  EXPECT_EQ(error, "cannot open a display: WAYLAND_DISPLAY is not set");
  options.waylandDisplay = "/nonexistent/wayland-none";
  EXPECT_FALSE(CreateWaylandBackend(options, &error));
  EXPECT_EQ(error,
            "cannot open a display: cannot connect to the Wayland compositor "
            "/nonexistent/wayland-none");
}

}  // namespace
}  // namespace norvale::test
