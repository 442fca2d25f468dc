// What other clients put in properties and send as events, taken no further than it deserves:
// a window manager's work area and frame beyond the screen, a ConfigureNotify any client can
// send, a flood of real resizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "XServer.h"
#include "backend/x11/X11Backend.h"
#include "backend/x11/X11Window.h"
#include "win/Screen.h"

namespace norvale::test {

using namespace platform;
using namespace platform::x11;
namespace {

using Kind = InputEvent::Kind;

class ForeignEventsTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    m_server = std::make_unique<XServer>();  // 1024 x 768
    if (!m_server->Running()) GTEST_SKIP() << "Xvfb did not start";
  }
  // The back end made the ordinary way, and its window.
  void Open() {
    std::string error;
    m_backend = CreateX11Backend({.title = u"norvale", .x11Display = m_server->Display()}, &error);
    ASSERT_TRUE(m_backend) << error;
    m_window = m_server->FindWindow();
    ASSERT_NE(m_window, 0u);
  }
  std::pair<int, int> WindowSize() const {
    xcb_connection_t* o = m_server->Observer();
    XcbPtr<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(o, xcb_get_geometry(o, m_window), nullptr));
    return g ? std::make_pair(int{g->width}, int{g->height}) : std::make_pair(0, 0);
  }
  void Sync() const {
    xcb_connection_t* o = m_server->Observer();
    XcbPtr<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(o, xcb_get_input_focus(o), nullptr));
  }
  void SetRootWorkArea(std::uint32_t width, std::uint32_t height) const {
    const std::uint32_t area[] = {0, 0, width, height};
    xcb_change_property(m_server->Observer(), XCB_PROP_MODE_REPLACE, m_server->Root(),
                        m_server->Atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 32, 4, area);
    Sync();
  }
  void PresentAll() {
    const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
    m_backend->Present(m_screen, std::span(&whole, 1));
  }
  // Whether the window shows the screen at factor 2 from (left, top).
  bool ShowsScreenAt(int left, int top) const {
    const auto pixels = m_server->Pixels(m_window, left, top, 2 * kScreenWidth, 2 * kScreenHeight);
    if (pixels.size() != 4u * kScreenWidth * kScreenHeight) return false;
    for (int y = 0; y < 2 * kScreenHeight; ++y)
      for (int x = 0; x < 2 * kScreenWidth; ++x)
        if (pixels[static_cast<std::size_t>(y) * 2 * kScreenWidth + x] !=
            m_screen[static_cast<std::size_t>(y / 2) * kScreenWidth + x / 2])
          return false;
    return true;
  }
  void TearDown() override {
    m_backend.reset();
    m_server.reset();
  }

  std::unique_ptr<XServer> m_server;
  std::unique_ptr<Backend> m_backend;
  xcb_window_t m_window = 0;
  std::vector<std::uint32_t> m_screen = [] {
    std::vector<std::uint32_t> s(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    return s;
  }();
};

TEST_F(ForeignEventsTest, AWorkAreaAndFrameBeyondTheScreenAreHeldToIt) {
  struct Case {
    std::uint32_t area[2];     // the root's _NET_WORKAREA size
    std::uint32_t extents[4];  // the window's _NET_FRAME_EXTENTS
    std::pair<int, int> size;
  };
  constexpr std::uint32_t kHuge = 0x80000000u;
  const Case cases[] = {
      // Read as ints, these are negative; held to the 1024 x 768 screen, factor 2 fits.
      {{kHuge, kHuge}, {1, 1, 20, 1}, {480, 640}},
      // Larger than the screen: the screen, not factor 8 (a window of 1920 x 2560).
      {{100000, 100000}, {0, 0, 0, 0}, {480, 640}},
      // Extents that would wrap when added: a frame as large as the screen leaves factor 1.
      {{1024, 768}, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, {240, 320}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area[0]);
    SetRootWorkArea(c.area[0], c.area[1]);
    Open();
    xcb_change_property(m_server->Observer(), XCB_PROP_MODE_REPLACE, m_window,
                        m_server->Atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4, c.extents);
    Sync();
    std::vector<InputEvent> events;
    Pump(
        *m_backend, events, [&](const auto&) { return WindowSize() == c.size; }, 300);
    EXPECT_EQ(WindowSize(), c.size);
    m_backend.reset();
  }
}

TEST_F(ForeignEventsTest, ASentConfigureNotifyLeavesTheSizeAndTheMouseAlone) {
  Open();
  PresentAll();
  ASSERT_EQ(WindowSize(), std::make_pair(480, 640));
  xcb_configure_notify_event_t forged{};
  forged.response_type = XCB_CONFIGURE_NOTIFY;
  forged.event = m_window;
  forged.window = m_window;
  forged.width = 30000;
  forged.height = 30000;
  xcb_send_event(m_server->Observer(), 0, m_window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&forged));
  // Then a click at window pixel (21, 41): device pixel (10, 20) at factor 2.
  xcb_button_press_event_t click{};
  click.response_type = XCB_BUTTON_PRESS;
  click.detail = XCB_BUTTON_INDEX_1;
  click.event = m_window;
  click.event_x = 21;
  click.event_y = 41;
  xcb_send_event(m_server->Observer(), 0, m_window, XCB_EVENT_MASK_BUTTON_PRESS,
                 reinterpret_cast<const char*>(&click));
  xcb_flush(m_server->Observer());
  std::vector<InputEvent> events;
  Pump(
      *m_backend, events, [](const auto& e) { return !e.empty(); }, 1000);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::MouseDown);
  EXPECT_EQ(events[0].x, 10);
  EXPECT_EQ(events[0].y, 20);
  EXPECT_TRUE(ShowsScreenAt(0, 0));
}

TEST_F(ForeignEventsTest, AFloodOfResizesIsDrawnOnceAtTheLastSize) {
  // Made here rather than by CreateX11Backend, so the requests it sends can be counted on its
  // connection.
  int screen = 0;
  xcb_connection_t* c = xcb_connect(m_server->Display().c_str(), &screen);
  auto conn = std::make_unique<Connection>(c, screen, m_server->Display());
  m_backend = std::make_unique<X11Window>(std::move(conn), BackendOptions{.title = u"norvale"}, 2,
                                          false, PixelSize{1024, 768});
  m_window = m_server->FindWindow();
  ASSERT_NE(m_window, 0u);
  PresentAll();
  xcb_connection_t* o = m_server->Observer();
  for (int i = 0; i < 5000; ++i) {
    const std::uint32_t size[] = {i % 2 == 0 ? 500u : 740u, 700};
    xcb_configure_window(o, m_window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  }
  const std::uint32_t last[] = {1000, 700};
  xcb_configure_window(o, m_window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, last);
  Sync();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the notifications are sent

  auto sequence = [c] {
    const unsigned s = xcb_get_input_focus(c).sequence;
    xcb_discard_reply(c, s);
    return s;
  };
  const unsigned before = sequence();
  std::vector<InputEvent> events;
  Pump(
      *m_backend, events, [&](const auto&) { return ShowsScreenAt(260, 30); }, 2000);
  const unsigned requests = sequence() - before - 1;
  EXPECT_TRUE(ShowsScreenAt(260, 30));  // 1000 x 700: factor 2, centred
  // A redraw costs a handful of requests; one for each of the 5,001 sizes would be thousands.
  EXPECT_LT(requests, 200u);
}

}  // namespace
}  // namespace norvale::test
