// Activation on X11: the startup id a start was launched with on the window before it maps and
// the launcher's "remove" message after; a later start's id in a raise, its time in
// _NET_ACTIVE_WINDOW. An observer plays the window manager and the launcher.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <map>
#include <thread>

#include "XServer.h"
#include "backend/x11/StartupNotification.h"
#include "backend/x11/X11Backend.h"

namespace norvale::test {

using namespace platform;
using namespace platform::x11;
namespace {

TEST(StartupNotification, TheIdsTimeAndTheRemoveMessage) {
  struct TimeCase {
    std::string_view id;
    std::optional<xcb_timestamp_t> time;
  };
  const TimeCase times[] = {
      {"gnome-shell-2121-host-norvale-4_TIME90211", 90211},
      {"a_TIME1_TIME4294967295", 4294967295u},    // the last one counts
      {"launcher_TIME4294967296", std::nullopt},  // beyond 32 bits
      {"launcher_TIME99999999999", std::nullopt},
      {"launcher_TIME", std::nullopt},
      {"launcher_TIME12a", std::nullopt},
      {"launcher-12", std::nullopt},
      {"", std::nullopt},
  };
  for (const TimeCase& c : times) EXPECT_EQ(StartupIdTime(c.id), c.time) << c.id;

  EXPECT_EQ(RemoveMessage("kde-1_TIME5"), "remove: ID=kde-1_TIME5");

  for (const std::string_view id : {"kde-1_TIME5", "a b", "x"})
    EXPECT_TRUE(UsableStartupId(id)) << id;
  const std::string longest(512, 'a');
  EXPECT_TRUE(UsableStartupId(longest));
  const std::string tooLong = longest + "a";
  for (const std::string_view id :
       {std::string_view(), std::string_view(tooLong), std::string_view("tab\there"),
        std::string_view("caf\xc3\xa9"), std::string_view("nul\0in", 6)})
    EXPECT_FALSE(UsableStartupId(id)) << id;
  EXPECT_EQ(RemoveMessage("a b\"c\\d"), "remove: ID=\"a b\\\"c\\\\d\"");
}

// What the observer saw as the launcher: each startup-notification message, put together from
// its client messages by the window that sent them.
class Launcher {
public:
  explicit Launcher(XServer& server) : m_server(server) {}
  // Takes the observer's events until `done` holds or 2 s have passed; MapRequests (the
  // observer is the window manager) are answered by mapping, after `onMapRequest`.
  void Watch(const std::function<bool()>& done,
             const std::function<void(xcb_window_t)>& onMapRequest = {}) {
    xcb_connection_t* o = m_server.Observer();
    for (int i = 0; i < 400 && !(done && done()); ++i) {
      xcb_flush(o);
      while (EventPtr e{xcb_poll_for_event(o)}) Take(*e, onMapRequest);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::vector<std::string> messages;
  std::vector<xcb_client_message_event_t> activations;

private:
  void Take(const xcb_generic_event_t& e, const std::function<void(xcb_window_t)>& onMapRequest) {
    xcb_connection_t* o = m_server.Observer();
    if ((e.response_type & 0x7F) == XCB_MAP_REQUEST) {
      const auto& r = reinterpret_cast<const xcb_map_request_event_t&>(e);
      if (onMapRequest) onMapRequest(r.window);
      xcb_map_window(o, r.window);
      return;
    }
    if ((e.response_type & 0x7F) != XCB_CLIENT_MESSAGE) return;
    const auto& m = reinterpret_cast<const xcb_client_message_event_t&>(e);
    if (m.type == m_server.Atom("_NET_ACTIVE_WINDOW")) {
      activations.push_back(m);
      return;
    }
    const bool begin = m.type == m_server.Atom("_NET_STARTUP_INFO_BEGIN");
    if (!begin && m.type != m_server.Atom("_NET_STARTUP_INFO")) return;
    ASSERT_EQ(m.format, 8);
    std::string& text = m_partial[m.window];
    if (begin) text.clear();
    for (const std::uint8_t byte : m.data.data8) {
      if (byte == 0) {
        messages.push_back(text);
        m_partial.erase(m.window);
        return;
      }
      text += static_cast<char>(byte);
    }
  }

  XServer& m_server;
  std::map<xcb_window_t, std::string> m_partial;
};

class ActivationTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    m_server = std::make_unique<XServer>();
    if (!m_server->Running()) GTEST_SKIP() << "Xvfb did not start";
    // The launcher listens on the root for startup messages; the window manager redirects.
    xcb_connection_t* o = m_server->Observer();
    const std::uint32_t mask =
        XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_change_window_attributes(o, m_server->Root(), XCB_CW_EVENT_MASK, &mask);
    XcbPtr<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(o, xcb_get_input_focus(o), nullptr));
  }
  // Opens the back end on another thread while the observer, as the window manager, maps it.
  void Open(const std::string& startupId, Launcher& launcher, std::string& idAtMapRequest) {
    auto opened = std::async(std::launch::async, [&] {
      std::string error;
      return CreateX11Backend(
          {.title = u"norvale", .x11Display = m_server->Display(), .startupToken = startupId},
          &error);
    });
    launcher.Watch(
        [&] { return opened.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        [&](xcb_window_t w) {
          m_window = w;
          idAtMapRequest = m_server->Property(w, "_NET_STARTUP_ID", m_server->Atom("UTF8_STRING"));
        });
    m_backend = opened.get();
    ASSERT_TRUE(m_backend);
  }
  void TearDown() override {
    m_backend.reset();
    m_server.reset();
  }

  std::unique_ptr<XServer> m_server;
  std::unique_ptr<Backend> m_backend;
  xcb_window_t m_window = 0;
};

TEST_F(ActivationTest, TheFirstStartCarriesItsIdAsItMapsAndTellsTheLauncherItIsUp) {
  // Long enough for three client messages, with a space that must be quoted.
  const std::string id = "my launcher-2121-host-norvale-4_TIME90211";
  Launcher launcher(*m_server);
  std::string idAtMapRequest;
  Open(id, launcher, idAtMapRequest);
  EXPECT_EQ(idAtMapRequest, id);  // already there when the window manager is asked to map it
  launcher.Watch([&] { return !launcher.messages.empty(); });
  EXPECT_EQ(launcher.messages, std::vector<std::string>{"remove: ID=\"" + id + "\""});
}

TEST_F(ActivationTest, ARaiseWithALaterStartsIdActivatesAtItsTime) {
  Launcher launcher(*m_server);
  std::string idAtMapRequest;
  Open("", launcher, idAtMapRequest);
  ASSERT_NE(m_window, 0u);
  struct Case {
    std::string token;
    bool timeFromToken;
    xcb_timestamp_t time;
  };
  const Case cases[] = {
      {"", false, 0},
      {"xfce4-launcher-77_TIME777", true, 777},
      {"no-time-in-it", false, 0},
  };
  xcb_timestamp_t without = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    m_backend->Raise(c.token);
    launcher.Watch([&] {
      return !launcher.activations.empty() && (c.token.empty() || !launcher.messages.empty());
    });
    ASSERT_EQ(launcher.activations.size(), 1u);
    const auto& a = launcher.activations[0];
    EXPECT_EQ(a.window, m_window);
    EXPECT_EQ(a.data.data32[0], 1u);  // from an application
    if (c.token.empty()) without = a.data.data32[1];
    EXPECT_EQ(a.data.data32[1], c.timeFromToken ? c.time : without);
    if (c.token.empty()) {
      // Neither this raise nor the start before it (which had no id) said anything to a
      // launcher, nor put an id on the window.
      EXPECT_TRUE(launcher.messages.empty());
      EXPECT_TRUE(idAtMapRequest.empty());
    } else {
      EXPECT_EQ(m_server->Property(m_window, "_NET_STARTUP_ID", m_server->Atom("UTF8_STRING")),
                c.token);
      EXPECT_EQ(launcher.messages, std::vector<std::string>{"remove: ID=" + c.token});
    }
    launcher.activations.clear();
    launcher.messages.clear();
  }
}

}  // namespace
}  // namespace norvale::test
