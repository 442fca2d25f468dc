// The clipboard against other X clients that misbehave: owners whose INCR transfer never ends
// or drips, requestors that start transfers and never read them, a request naming our own
// window, a SelectionClear sent by a client that is not the new owner. The clipboard runs on a
// connection of its own here, pumped by the test, so its transfers can be counted.
#include "backend/x11/Clipboard.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "XServer.h"
#include "backend/x11/WindowSetup.h"
#include "win/Utf.h"

namespace norvale::test {

using namespace platform;
using namespace platform::x11;
namespace {

using namespace std::chrono_literals;

template <class T>
XcbPtr<T> Reply(T* reply) {
  return XcbPtr<T>(reply);
}

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
  auto r = Reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return r ? r->atom : XCB_NONE;
}

// An owner of CLIPBOARD on a connection and thread of its own that answers every request with
// an INCR transfer of `stream`, one step of `chunk` bytes each time the requestor deletes the
// property, after `pause`.
class IncrOwner {
public:
  IncrOwner(const std::string& display, std::string stream, std::size_t chunk,
            std::chrono::milliseconds pause)
      : m_stream(std::move(stream)), m_chunk(chunk), m_pause(pause) {
    m_c = xcb_connect(display.c_str(), nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    m_window = xcb_generate_id(m_c);
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    m_clipboard = Intern(m_c, "CLIPBOARD");
    m_incr = Intern(m_c, "INCR");
    m_utf8 = Intern(m_c, "UTF8_STRING");
    xcb_set_selection_owner(m_c, m_window, m_clipboard, XCB_CURRENT_TIME);
    Reply(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));  // owned now
    m_thread = std::thread([this] { Serve(); });
  }
  ~IncrOwner() {
    m_stop = true;
    m_thread.join();
    xcb_disconnect(m_c);
  }

private:
  void Serve() {
    xcb_window_t requestor = 0;
    xcb_atom_t property = 0;
    std::size_t sent = 0;
    while (!m_stop) {
      pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
      ::poll(&fd, 1, 20);
      while (EventPtr e{xcb_poll_for_event(m_c)}) {
        if ((e->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
          const auto& r = reinterpret_cast<const xcb_selection_request_event_t&>(*e);
          requestor = r.requestor;
          property = r.property;
          sent = 0;
          const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
          xcb_change_window_attributes(m_c, requestor, XCB_CW_EVENT_MASK, &mask);
          const auto size = static_cast<std::uint32_t>(m_stream.size());
          xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, requestor, property, m_incr, 32, 1,
                              &size);
          xcb_selection_notify_event_t n{};
          n.response_type = XCB_SELECTION_NOTIFY;
          n.time = r.time;
          n.requestor = requestor;
          n.selection = r.selection;
          n.target = r.target;
          n.property = property;
          xcb_send_event(m_c, 0, requestor, 0, reinterpret_cast<const char*>(&n));
        } else if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
          const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(*e);
          if (p.window != requestor || p.atom != property || p.state != XCB_PROPERTY_DELETE)
            continue;
          std::this_thread::sleep_for(m_pause);
          const std::size_t n = std::min(m_chunk, m_stream.size() - sent);
          xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, requestor, property, m_utf8, 8,
                              static_cast<std::uint32_t>(n), m_stream.data() + sent);
          sent += n;
        }
      }
      xcb_flush(m_c);
    }
  }

  std::string m_stream;
  std::size_t m_chunk;
  std::chrono::milliseconds m_pause;
  xcb_connection_t* m_c = nullptr;
  xcb_window_t m_window = 0;
  xcb_atom_t m_clipboard = 0, m_incr = 0, m_utf8 = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

class ClipboardTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    m_server = std::make_unique<XServer>();
    if (!m_server->Running()) GTEST_SKIP() << "Xvfb did not start";
    int screen = 0;
    xcb_connection_t* c = xcb_connect(m_server->Display().c_str(), &screen);
    m_conn = std::make_unique<Connection>(c, screen, m_server->Display());
    m_window = CreateWindow(*m_conn, 1);
    m_clipboard = std::make_unique<Clipboard>(*m_conn, m_window);
    // A round trip, so the window exists before the observer looks at it.
    Reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  }
  // Hands the clipboard its events until `done` holds or `ms` have passed.
  void Pump(const std::function<bool()>& done, int ms = 2000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
      m_conn->Flush();
      while (EventPtr e = m_conn->Next()) m_clipboard->Handle(*e);
      if (done && done()) return;
      pollfd fd{xcb_get_file_descriptor(m_conn->Get()), POLLIN, 0};
      ::poll(&fd, 1, 5);
    }
  }
  // A window of the observer's that asks for the clipboard as UTF8_STRING into PASTE.
  xcb_window_t Request(xcb_window_t requestor = 0) {
    xcb_connection_t* o = m_server->Observer();
    if (requestor == 0) {
      requestor = xcb_generate_id(o);
      xcb_create_window(o, XCB_COPY_FROM_PARENT, requestor, m_server->Root(), 0, 0, 1, 1, 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    xcb_convert_selection(o, requestor, m_server->Atom("CLIPBOARD"), m_server->Atom("UTF8_STRING"),
                          m_server->Atom("PASTE"), XCB_CURRENT_TIME);
    xcb_flush(o);
    return requestor;
  }
  std::uint32_t EventMasks(xcb_window_t window) const {
    xcb_connection_t* o = m_server->Observer();
    auto a =
        Reply(xcb_get_window_attributes_reply(o, xcb_get_window_attributes(o, window), nullptr));
    return a ? a->all_event_masks : 0;
  }

  void TearDown() override {
    m_clipboard.reset();
    m_conn.reset();
    m_server.reset();
  }

  std::unique_ptr<XServer> m_server;
  std::unique_ptr<Connection> m_conn;
  xcb_window_t m_window = 0;
  std::unique_ptr<Clipboard> m_clipboard;
};

TEST_F(ClipboardTest, APasteKeepsWhatTheEditTakesAndGivesUpAfterOneSecondInAll) {
  // 29,999 ASCII units, then characters of two units each: the cut at 30,000 would split one.
  std::string stream(Clipboard::kMaxPasteUnits - 1, 'a');
  while (stream.size() < 4'000'000) stream += "\xf0\x9f\x98\x80\xc3\xa9";
  std::u16string expected = Utf8ToUtf16(stream).substr(0, Clipboard::kMaxPasteUnits - 1);
  struct Case {
    const char* what;
    std::size_t chunk;
    std::chrono::milliseconds pause;  // before each step
    std::u16string pasted;
  };
  const Case cases[] = {
      // An owner that sends 4 MB as fast as it is read: only the first 30,000 units are read.
      {"endless", 64 * 1024, 0ms, expected},
      // One that drips 8 KiB every 200 ms: nothing, once one second has passed in all (what
      // the edit takes would come after 2.2 s, each step well within a second).
      {"dripping", 8 * 1024, 200ms, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IncrOwner owner(m_server->Display(), stream, c.chunk, c.pause);
    const std::u16string got = m_clipboard->Get();
    EXPECT_EQ(got.size(), c.pasted.size());
    EXPECT_TRUE(got == c.pasted);
  }
}

TEST_F(ClipboardTest, StalledRequestorsShareOneCopyAtMostSixteenAtOnceAndEndWhenTheyGo) {
  m_clipboard->Set(std::u16string(90'000, u'x'));
  std::vector<xcb_window_t> requestors;
  for (int i = 0; i < 1000; ++i) requestors.push_back(Request());
  Pump([&] { return false; }, 300);
  EXPECT_EQ(m_clipboard->Transfers(), Clipboard::kMaxTransfers);
  // The first were given the INCR start; the rest were refused (no property).
  EXPECT_EQ(m_server->Property32(requestors.front(), "PASTE", m_server->Atom("INCR")).size(), 1u);
  EXPECT_TRUE(m_server->Property(requestors.back(), "PASTE", XCB_GET_PROPERTY_TYPE_ANY).empty());

  // They vanish without reading a step: every transfer ends.
  for (xcb_window_t w : requestors) xcb_destroy_window(m_server->Observer(), w);
  xcb_flush(m_server->Observer());
  Pump([&] { return m_clipboard->Transfers() == 0; });
  EXPECT_EQ(m_clipboard->Transfers(), 0u);

  // One that stays but stops reading is dropped once it made no progress for five seconds.
  const xcb_window_t idle = Request();
  Pump([&] { return m_clipboard->Transfers() == 1; });
  ASSERT_EQ(m_clipboard->Transfers(), 1u);
  const auto now = Clipboard::Clock::now();
  const auto left = m_clipboard->Expire(now);
  ASSERT_TRUE(left.has_value());
  EXPECT_LE(*left, Clipboard::kStallTime);
  EXPECT_GT(*left, Clipboard::kStallTime - 2s);
  EXPECT_EQ(m_clipboard->Transfers(), 1u);
  EXPECT_FALSE(m_clipboard->Expire(now + Clipboard::kStallTime).has_value());
  EXPECT_EQ(m_clipboard->Transfers(), 0u);
  (void)idle;
}

TEST_F(ClipboardTest, ARequestNamingOurOwnWindowLeavesItsEventMaskAlone) {
  const std::uint32_t before = EventMasks(m_window);
  ASSERT_NE(before & XCB_EVENT_MASK_BUTTON_PRESS, 0u);
  for (const std::size_t size : {std::size_t{10}, std::size_t{200'000}}) {
    m_clipboard->Set(std::u16string(size, u'y'));
    Request(m_window);
    Pump([&] { return false; }, 200);
    EXPECT_EQ(EventMasks(m_window), before) << size;
    EXPECT_EQ(m_clipboard->Transfers(), 0u) << size;
  }
}

TEST_F(ClipboardTest, AForgedSelectionClearKeepsTheCopyAndWeNeverAskOurselves) {
  m_clipboard->Set(u"kept");
  xcb_selection_clear_event_t clear{};
  clear.response_type = XCB_SELECTION_CLEAR;
  clear.owner = m_window;
  clear.selection = m_server->Atom("CLIPBOARD");
  // Sent at the latest time there is, so it is not taken for a stale one.
  clear.time = 0xFFFFFFFF;
  xcb_send_event(m_server->Observer(), 0, m_window, 0, reinterpret_cast<const char*>(&clear));
  xcb_flush(m_server->Observer());
  Pump([&] { return false; }, 200);
  EXPECT_TRUE(m_clipboard->Get() == u"kept");
  // And other programs still get it.
  const xcb_window_t requestor = Request();
  Pump([&] { return !m_server->Property(requestor, "PASTE", XCB_GET_PROPERTY_TYPE_ANY).empty(); });
  EXPECT_EQ(m_server->Property(requestor, "PASTE", XCB_GET_PROPERTY_TYPE_ANY), "kept");

  // A real one (the server's, as another client cleared the selection) drops it.
  xcb_set_selection_owner(m_server->Observer(), XCB_NONE, m_server->Atom("CLIPBOARD"),
                          XCB_CURRENT_TIME);
  xcb_flush(m_server->Observer());
  Pump([&] { return false; }, 200);
  EXPECT_TRUE(m_clipboard->Get().empty());
}

}  // namespace
}  // namespace norvale::test
