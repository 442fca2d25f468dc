// The X11 back end against a real X server (Xvfb, started per test, skipped where it is
// missing): the window's properties and size, presenting with and without shared memory, expose
// and resize, the mouse and the wheel, keys, layouts, a dead key and a Compose sequence, the
// clipboard both ways (INCR included), raising without a window manager, and the loss of the
// display. What every back end keeps (presenting, waking, close, raise) is the contract test's.
#include "TestScreen.h"
#include "backend/WindowFit.h"
#include "backend/x11/X11Backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>

#include <fstream>
#include <sstream>
#include <thread>

#include "XServer.h"
#include "win/Utf.h"
#include "win/WinDefs.h"

namespace norvale::test {

using namespace platform;
using namespace platform::x11;
namespace {

using Kind = InputEvent::Kind;

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

class X11BackendTest : public ::testing::Test {
protected:
  void Start(const std::string& screen = "1024x768x24",
             const std::vector<std::string>& options = {}) {
    if (!Have("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    m_server = std::make_unique<XServer>(screen, options);
    if (!m_server->Running()) GTEST_SKIP() << "Xvfb did not start";
    std::string error;
    m_options.x11Display = m_server->Display();
    m_backend = CreateX11Backend(m_options, &error);
    ASSERT_TRUE(m_backend) << error;
    m_window = m_server->FindWindow();
    ASSERT_NE(m_window, 0u);
  }
  void PresentAll(const std::vector<std::uint32_t>& screen) {
    const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
    m_backend->Present(screen, std::span(&whole, 1));
  }
  // Another client's window, mapped over ours.
  xcb_window_t MapWindowOverOurs() {
    xcb_connection_t* o = m_server->Observer();
    const xcb_window_t other = xcb_generate_id(o);
    xcb_create_window(o, XCB_COPY_FROM_PARENT, other, m_server->Root(), 0, 0, 300, 300, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(o, other);
    return other;
  }
  std::pair<int, int> WindowSize() const {
    xcb_connection_t* c = m_server->Observer();
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, m_window), nullptr);
    const std::pair<int, int> size{g->width, g->height};
    std::free(g);
    return size;
  }
  int Run(const std::string& command, std::vector<InputEvent>& events,
          const std::function<bool(const std::vector<InputEvent>&)>& done = {}) {
    return RunPumping(*m_backend, m_server->Display(), command, events, done);
  }
  std::string Id() const { return std::to_string(m_window); }

  void TearDown() override {
    m_backend.reset();
    m_server.reset();
    m_options = {};
  }

  BackendOptions m_options{.title = u"norvale"};
  std::unique_ptr<XServer> m_server;
  std::unique_ptr<Backend> m_backend;
  xcb_window_t m_window = 0;
  std::vector<std::uint32_t> m_screen = Pattern(0);
};

TEST_F(X11BackendTest, WindowCarriesItsLatin1NameClassAndProtocols) {
  // The title and icon as every back end shows them are the contract test's; these are what
  // only X11 has: WM_NAME in Latin-1 beside _NET_WM_NAME, the class, the protocols.
  Start();
  m_backend->SetTitle(u"Speller \u00e9\u263a");
  // What the back end sent travels on its own connection: wait until the server has it.
  auto name = [&] { return m_server->Property(m_window, "WM_NAME", XCB_ATOM_STRING); };
  for (int i = 0; i < 200 && name() != "Speller \xe9?"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(name(), "Speller \xe9?");
  EXPECT_EQ(m_server->Property(m_window, "WM_CLASS", XCB_ATOM_STRING),
            std::string("norvale\0norvale\0", 16));
  const auto protocols = m_server->Property32(m_window, "WM_PROTOCOLS", XCB_ATOM_ATOM);
  EXPECT_NE(std::find(protocols.begin(), protocols.end(), m_server->Atom("WM_DELETE_WINDOW")),
            protocols.end());
}

TEST_F(X11BackendTest, TellsWhereTheScreenIsShownOnTheDesktop) {
  m_options.scale = 2;
  Start();
  if (IsSkipped()) return;
  PresentAll(m_screen);
  // No window manager: the window stays where it placed itself, centred on the display.
  xcb_connection_t* o = m_server->Observer();
  auto* at = xcb_translate_coordinates_reply(
      o, xcb_translate_coordinates(o, m_window, m_server->Root(), 0, 0), nullptr);
  ASSERT_NE(at, nullptr);
  const ScreenOnDesktop shown = m_backend->WhereShown();
  EXPECT_EQ(shown.scale, 2);
  EXPECT_EQ(shown.left, 0);
  EXPECT_EQ(shown.top, 0);
  ASSERT_TRUE(shown.window.has_value());
  EXPECT_EQ(shown.window->x, at->dst_x);
  EXPECT_EQ(shown.window->y, at->dst_y);
  EXPECT_EQ(shown.window->x, (1024 - 480) / 2);
  std::free(at);
}

TEST_F(X11BackendTest, WindowOpensAtTheFactorTheDisplayAndNorvaleScaleGive) {
  struct Case {
    const char* screen;
    const char* scale;
    int width;
    int height;
  };
  const Case cases[] = {
      {"1024x768x24", nullptr, 480, 640},   // 768 / 320: 2
      {"1920x1200x24", nullptr, 720, 960},  // 1200 / 320: 3
      {"640x480x24", nullptr, 240, 320},    // not even 2 fits
      {"1024x768x24", "1", 240, 320},       // asked for
      {"1024x768x24", "9", 480, 640},       // out of range: automatic
  };
  for (const Case& c : cases) {
    m_options.scale = ScaleSetting(c.scale);
    Start(c.screen);
    if (IsSkipped()) return;
    EXPECT_EQ(WindowSize(), std::make_pair(c.width, c.height)) << c.screen << " " << c.scale;
    TearDown();
  }
}

// Each way of presenting: shared memory, PutImage when asked for, and PutImage on a server
// without the extension.
struct PresentCase {
  const char* name;
  bool noShmSetting;
  bool serverWithoutShm;
};

class X11PresentTest : public X11BackendTest, public ::testing::WithParamInterface<PresentCase> {};

TEST_P(X11PresentTest, FramesChangedRectsExposeAndResizeReachTheWindow) {
  m_options.x11NoSharedMemory = GetParam().noShmSetting;
  std::vector<std::string> options;
  if (GetParam().serverWithoutShm) options = {"-extension", "MIT-SHM"};
  m_options.scale = 2;
  Start("1024x768x24", options);
  if (IsSkipped()) return;

  auto expectShown = [&](const std::vector<std::uint32_t>& screen, int left, int top,
                         const char* when) {
    const auto pixels = m_server->Pixels(m_window, left, top, 480, 640);
    ASSERT_EQ(pixels.size(), 480u * 640u);
    int wrong = 0;
    for (int y = 0; y < 640; ++y)
      for (int x = 0; x < 480; ++x)
        if (pixels[static_cast<std::size_t>(y) * 480 + x] !=
            (screen[static_cast<std::size_t>(y / 2) * kScreenWidth + x / 2] & 0xFFFFFF))
          ++wrong;
    EXPECT_EQ(wrong, 0) << when;
  };

  PresentAll(m_screen);
  expectShown(m_screen, 0, 0, "first frame");

  // Only the changed rectangle is sent: the caller's buffer changes everywhere, the window only
  // inside it.
  const std::vector<std::uint32_t> next = Pattern(100);
  const ScreenRect changed{10, 20, 50, 60};
  m_backend->Present(next, std::span(&changed, 1));
  std::vector<std::uint32_t> expected = m_screen;
  for (int y = changed.top; y < changed.bottom; ++y)
    for (int x = changed.left; x < changed.right; ++x)
      expected[static_cast<std::size_t>(y) * kScreenWidth + x] =
          next[static_cast<std::size_t>(y) * kScreenWidth + x];
  expectShown(expected, 0, 0, "changed rectangle");

  // Lost contents (an expose) are shown again from the caller's buffer.
  xcb_connection_t* o = m_server->Observer();
  xcb_clear_area(o, 1, m_window, 0, 0, 0, 0);
  xcb_flush(o);
  std::vector<InputEvent> events;
  Pump(*m_backend, events, {}, 300);
  expectShown(next, 0, 0, "after expose");

  // A larger window: the screen centred at the largest whole factor, the rest dark.
  const std::uint32_t size[] = {1000, 700};
  xcb_configure_window(o, m_window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  xcb_flush(o);
  Pump(*m_backend, events, {}, 300);
  expectShown(next, 260, 30, "resized");
  const auto corner = m_server->Pixels(m_window, 0, 0, 1, 1);
  ASSERT_EQ(corner.size(), 1u);
  EXPECT_EQ(corner[0], 0x202020u);
}

INSTANTIATE_TEST_SUITE_P(Ways, X11PresentTest,
                         ::testing::Values(PresentCase{"Shm", false, false},
                                           PresentCase{"NoShmSetting", true, false},
                                           PresentCase{"ServerWithoutShm", false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(X11BackendTest, MouseIsTheStylusAndTheWheelScrolls) {
  if (!Have("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  m_options.scale = 2;
  Start();
  if (IsSkipped()) return;
  PresentAll(m_screen);
  std::vector<InputEvent> events;
  Run("xdotool mousemove --sync --window " + Id() + " 21 41 click 1 click 4 click 5 click 3",
      events, [](const auto& e) { return e.size() >= 5; });
  std::vector<InputEvent> kept;
  for (const auto& e : events)
    if (e.kind != Kind::MouseMove) kept.push_back(e);
  ASSERT_GE(events.size(), 1u);
  EXPECT_EQ(events.front().kind, Kind::MouseMove);
  EXPECT_EQ(events.front().x, 10);
  EXPECT_EQ(events.front().y, 20);
  ASSERT_EQ(kept.size(), 4u);  // the right button is not the stylus
  EXPECT_EQ(kept[0].kind, Kind::MouseDown);
  EXPECT_EQ(kept[1].kind, Kind::MouseUp);
  EXPECT_EQ(kept[2].kind, Kind::MouseWheel);
  EXPECT_EQ(kept[2].wheel, 1);
  EXPECT_EQ(kept[3].wheel, -1);
  for (const auto& e : kept) EXPECT_EQ(std::make_pair(e.x, e.y), std::make_pair(10, 20));
}

// Keys and the text they type, in the order the platform gets them.
std::string Describe(const std::vector<InputEvent>& events) {
  std::ostringstream out;
  for (const auto& e : events) {
    if (e.kind == Kind::KeyDown)
      out << "down:" << e.key << (e.shift ? "+shift" : "") << (e.ctrl ? "+ctrl" : "") << " ";
    if (e.kind == Kind::Text) {
      out << "text:";
      for (char16_t u : e.text) out << std::hex << static_cast<unsigned>(u) << std::dec;
      out << " ";
    }
  }
  return out.str();
}

TEST_F(X11BackendTest, KeysLayoutsDeadKeysAndComposeGiveKeysAndText) {
  if (!Have("xdotool") || !Have("setxkbmap")) GTEST_SKIP() << "xdotool or setxkbmap missing";
  // The compose table is the locale's; the test chooses one that has the sequences below.
  ::setenv("LC_ALL", "en_US.UTF-8", 1);
  ::unsetenv("XCOMPOSEFILE");
  Start();
  if (IsSkipped()) return;
  PresentAll(m_screen);
  struct Case {
    const char* layout;  // setxkbmap arguments
    const char* keys;    // xdotool key arguments
    std::string expected;
  };
  const Case cases[] = {
      {"us", "a shift+a ctrl+c Return BackSpace shift+1",
       "down:65 text:61 down:16+shift down:65+shift text:41 down:17+ctrl down:67+ctrl down:13 "
       "down:8 down:16+shift down:49+shift text:21 "},
      // Another script: the text is Cyrillic, the key goes by its place (C).
      {"ru", "Cyrillic_es", "down:67 text:441 "},
      // A dead key and the letter: one composed character, no key for either.
      {"us -variant intl", "dead_acute e", "text:e9 "},
      {"us -option compose:ralt", "Multi_key o c", "text:a9 "},
  };
  for (const Case& c : cases) {
    std::vector<InputEvent> events;
    Run(std::string("setxkbmap ") + c.layout, events);
    Pump(*m_backend, events, {}, 200);  // the keymap change reaches the back end
    events.clear();
    Run("xdotool windowfocus --sync " + Id() + " key --delay 20 " + c.keys, events,
        [&](const auto& e) { return Describe(e) == c.expected; });
    EXPECT_EQ(Describe(events), c.expected) << c.layout << ": " << c.keys;
  }
}

TEST_F(X11BackendTest, AKeyAnotherClientSendsWithCtrlIsACommandNotText) {
  if (!Have("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  Start();
  if (IsSkipped()) return;
  PresentAll(m_screen);
  std::vector<InputEvent> events;
  // With --window, xdotool sends the events (XSendEvent): the server's keyboard state never
  // sees Ctrl go down, only the events' own modifiers carry it.
  const std::string expected = "down:17+ctrl down:86+ctrl ";
  Run("xdotool key --window " + Id() + " ctrl+v", events,
      [&](const auto& e) { return Describe(e) == expected; });
  EXPECT_EQ(Describe(events), expected);
}

TEST_F(X11BackendTest, KeysAnotherClientSendsTypeWithTheirOwnModifiers) {
  if (!Have("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  Start();
  if (IsSkipped()) return;
  PresentAll(m_screen);
  // Sent, the keys carry Shift only in their own state: the keyboard's never has it down.
  const std::u16string expected = u"Hi 5!";
  std::vector<InputEvent> events;
  auto typed = [](const std::vector<InputEvent>& e) {
    std::u16string text;
    for (const InputEvent& ev : e)
      if (ev.kind == Kind::Text) text += ev.text;
    return text;
  };
  Run("xdotool type --window " + Id() + " 'Hi 5!'", events,
      [&](const auto& e) { return typed(e).size() >= expected.size(); });
  EXPECT_TRUE(typed(events) == expected) << Utf16ToUtf8(typed(events));
}

TEST_F(X11BackendTest, AHeldKeyRepeatsAsKeyDownsAndIsReleasedOnce) {
  if (!Have("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  Start();
  if (IsSkipped()) return;
  PresentAll(m_screen);
  std::vector<InputEvent> events;
  // The server's own repeat starts after its delay (660 ms by default) and runs at 25 a second.
  Run("xdotool windowfocus --sync " + Id() + " keydown a sleep 1.2 keyup a", events,
      [](const auto& e) { return !e.empty() && e.back().kind == Kind::KeyUp; });
  int downs = 0, ups = 0, texts = 0;
  for (const auto& e : events) {
    if (e.kind == Kind::KeyDown && e.key == 'A') {
      EXPECT_EQ(ups, 0) << "a release came between two repeats";
      ++downs;
    }
    ups += e.kind == Kind::KeyUp && e.key == 'A';
    texts += e.kind == Kind::Text && e.text == u"a";
  }
  EXPECT_GE(downs, 3);
  EXPECT_EQ(texts, downs);
  EXPECT_EQ(ups, 1);
}

TEST_F(X11BackendTest, AFrameTooTallForTheWorkAreaLowersTheAutomaticFactor) {
  Start();  // 1024 x 768: factor 2, 640 pixels high
  if (IsSkipped()) return;
  ASSERT_EQ(WindowSize(), std::make_pair(480, 640));
  // A window manager's frame of 150 pixels in height: 640 + 150 no longer fits in 768.
  const std::uint32_t extents[] = {5, 5, 140, 10};  // left, right, top, bottom
  xcb_change_property(m_server->Observer(), XCB_PROP_MODE_REPLACE, m_window,
                      m_server->Atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4, extents);
  xcb_flush(m_server->Observer());
  std::vector<InputEvent> events;
  Pump(*m_backend, events, {}, 300);
  EXPECT_EQ(WindowSize(), std::make_pair(240, 320));
}

TEST_F(X11BackendTest, ClipboardGoesOutAndComesInSmallAndLarge) {
  if (!Have("xclip")) GTEST_SKIP() << "xclip is not installed";
  Start();
  if (IsSkipped()) return;
  PresentAll(m_screen);
  const std::string dir = ::testing::TempDir();
  std::string large;
  for (int i = 0; large.size() < 1'000'000; ++i)
    large += "line " + std::to_string(i) + " \xe2\x98\xba\n";
  for (const std::string& text : {std::string("Gr\xc3\xbc\xc3\x9f"
                                              "e \xe2\x98\xba"),
                                  large}) {
    // Out: copied here, read by xclip (INCR for the large one).
    m_backend->SetClipboardText(Utf8ToUtf16(text));
    std::vector<InputEvent> events;
    const std::string out = dir + "/x11_clip_out";
    EXPECT_EQ(Run("xclip -o -selection clipboard -target UTF8_STRING > " + out, events), 0);
    std::ifstream read(out, std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(read)), {});
    EXPECT_EQ(got.size(), text.size());
    EXPECT_TRUE(got == text);
    // Kept while another program does not copy: asked again, same answer (up to what the edit
    // takes).
    EXPECT_TRUE(m_backend->GetClipboardText() == Utf8ToUtf16(text).substr(0, 30'000));

    // In: copied by xclip, pasted here.
    const std::string in = dir + "/x11_clip_in";
    std::ofstream(in, std::ios::binary) << text;
    EXPECT_EQ(Run("xclip -i -selection clipboard < " + in, events), 0);
    // A large one as far as the edit takes it.
    const std::u16string wide = Utf8ToUtf16(text);
    EXPECT_TRUE(m_backend->GetClipboardText() == wide.substr(0, 30'000)) << text.size();
  }
}

TEST_F(X11BackendTest, ARequestorThatVanishesInTheMiddleOfALargePasteLeavesTheClipboardWorking) {
  if (!Have("xclip")) GTEST_SKIP() << "xclip is not installed";
  Start();
  if (IsSkipped()) return;
  PresentAll(m_screen);
  const std::string large(3 * 64 * 1024 + 17, 'x');
  m_backend->SetClipboardText(Utf8ToUtf16(large));
  // A requestor asks for it, gets the INCR start, and goes away without reading a step.
  xcb_connection_t* o = m_server->Observer();
  const xcb_window_t requestor = xcb_generate_id(o);
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(o, XCB_COPY_FROM_PARENT, requestor, m_server->Root(), 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
  xcb_convert_selection(o, requestor, m_server->Atom("CLIPBOARD"), m_server->Atom("UTF8_STRING"),
                        m_server->Atom("PASTE"), XCB_CURRENT_TIME);
  xcb_flush(o);
  std::vector<InputEvent> events;
  Pump(*m_backend, events, {}, 200);
  EXPECT_EQ(m_server->Property32(requestor, "PASTE", m_server->Atom("INCR")).size(), 1u);
  // Deleting the property asks for the first step; the window is gone before it arrives.
  xcb_delete_property(o, requestor, m_server->Atom("PASTE"));
  xcb_destroy_window(o, requestor);
  xcb_flush(o);
  Pump(*m_backend, events, {}, 200);
  // Still there for the next program, whole.
  const std::string out = ::testing::TempDir() + "/x11_clip_after";
  EXPECT_EQ(Run("xclip -o -selection clipboard -target UTF8_STRING > " + out, events), 0);
  std::ifstream read(out, std::ios::binary);
  const std::string got((std::istreambuf_iterator<char>(read)), {});
  EXPECT_EQ(got.size(), large.size());
}

TEST_F(X11BackendTest, RaiseWithoutWindowManagerPutsTheWindowOnTop) {
  Start();
  if (IsSkipped()) return;
  xcb_connection_t* o = m_server->Observer();
  const xcb_window_t other = MapWindowOverOurs();
  xcb_flush(o);
  auto topmost = [&] {
    auto* tree = xcb_query_tree_reply(o, xcb_query_tree(o, m_server->Root()), nullptr);
    const int n = xcb_query_tree_children_length(tree);
    const xcb_window_t top = n > 0 ? xcb_query_tree_children(tree)[n - 1] : 0;
    std::free(tree);
    return top;
  };
  ASSERT_EQ(topmost(), other);
  m_backend->Raise({});
  // The request travels on the back end's own connection: wait until the server has done it.
  for (int i = 0; i < 200 && topmost() != m_window; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(topmost(), m_window);
}

// The display goes away while the program waits for input or presents: one line on standard
// error and exit status 1, never a hang.
TEST(X11Connect, AFailedConnectionSaysWhy) {
  struct Case {
    const char* display;
    std::string reason;
  };
  const Case cases[] = {
      {"not a display", "it is not a valid display name"},
      {":4999", std::strerror(ECONNREFUSED)},  // nobody listens there
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(CreateX11Backend({.x11Display = c.display}, &error), nullptr);
    EXPECT_EQ(error, std::string("cannot open a display: cannot connect to X display ") +
                         c.display + ": " + c.reason);
  }
  // Every descriptor taken: the socket cannot be made, and the line says so. In a child, whose
  // descriptor limit may be lowered without harm.
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit few{16, 16};
    ::setrlimit(RLIMIT_NOFILE, &few);
    while (::open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) {
    }
    std::string error;
    const bool refused = CreateX11Backend({.x11Display = ":4999"}, &error) == nullptr;
    ::_exit(refused && error.ends_with(std::string(": ") + std::strerror(EMFILE)) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ConnectFailure(XCB_CONN_ERROR, 0), "the server refused the connection");
  EXPECT_EQ(ConnectFailure(XCB_CONN_CLOSED_INVALID_SCREEN, 0), "it has no such screen");
}

TEST_F(X11BackendTest, LostDisplayEndsTheProgramWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const bool whilePresenting : {false, true}) {
    Start();
    if (IsSkipped()) return;
    PresentAll(m_screen);
    const pid_t server = m_server->Pid();
    EXPECT_EXIT(
        {
          ::kill(server, SIGKILL);
          for (;;) {
            if (whilePresenting)
              PresentAll(m_screen);
            else
              m_backend->WaitInput();
            while (m_backend->PollInput()) {
            }
          }
        },
        ::testing::ExitedWithCode(1), "^[^\n]*: lost the connection to the X display :[0-9]+\n$");
    TearDown();
  }
}

}  // namespace
}  // namespace norvale::test
