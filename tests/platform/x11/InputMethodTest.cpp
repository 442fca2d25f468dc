// The input method path against a small XIM server of the test's own (xcb-imdkit's server
// side): keys go to the server first; one it composes arrives as its whole text, one it gives
// back is an ordinary key with its text.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <xcb-imdkit/imdkit.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "XServer.h"
#include "backend/x11/X11Backend.h"
#include "win/Utf.h"

namespace norvale::test {

using namespace platform;
using namespace platform::x11;
namespace {

using Kind = InputEvent::Kind;

// The X key code of "n" on the server's default keyboard: the server turns it into four
// characters at once.
constexpr std::uint8_t kComposingKey = 57;

class XimServer {
public:
  explicit XimServer(const std::string& display) {
    m_c = xcb_connect(display.c_str(), nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    m_window = xcb_generate_id(m_c);
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    static std::uint32_t styles[] = {XCB_IM_PreeditNothing | XCB_IM_StatusNothing};
    static char compound[] = "COMPOUND_TEXT";
    static xcb_im_encoding_t encodings[] = {compound};
    const xcb_im_styles_t styleList{1, styles};
    const xcb_im_encodings_t encodingList{1, encodings};
    m_im = xcb_im_create(m_c, 0, m_window, "norvaletest", XCB_IM_ALL_LOCALES, &styleList, nullptr,
                         nullptr, &encodingList, 0, &OnMessage, this);
    // Asynchronous, as the common servers run.
    if (m_im != nullptr) xcb_im_set_use_sync_mode(m_im, false);
    m_open = m_im != nullptr && xcb_im_open_im(m_im);
    xcb_flush(m_c);
    m_thread = std::thread([this] { Loop(); });
  }
  ~XimServer() {
    m_stop = true;
    m_thread.join();
    if (m_im != nullptr) {
      xcb_im_close_im(m_im);
      xcb_im_destroy(m_im);
    }
    xcb_disconnect(m_c);
  }
  bool Open() const { return m_open; }
  int Forwarded() const { return m_forwarded; }

private:
  static void OnMessage(xcb_im_t* im, xcb_im_client_t*, xcb_im_input_context_t* ic,
                        const xcb_im_packet_header_fr_t* hdr, void*, void* arg, void* self) {
    if (hdr->major_opcode != XCB_XIM_FORWARD_EVENT) return;
    auto* me = static_cast<XimServer*>(self);
    ++me->m_forwarded;
    auto* key = static_cast<xcb_key_press_event_t*>(arg);
    if ((key->response_type & 0x7F) == XCB_KEY_PRESS && key->detail == kComposingKey) {
      // Compound text: "é" and "à" in the default Latin-1 half, then two CJK characters in a
      // UTF-8 segment.
      char text[] = "\xe9\xe0\x1b%G\xe6\x97\xa5\xe6\x9c\xac\x1b%@";
      xcb_im_commit_string(im, ic, XCB_XIM_LOOKUP_CHARS, text,
                           static_cast<std::uint32_t>(sizeof text - 1), 0);
    } else {
      xcb_im_forward_event(im, ic, key);
    }
  }
  void Loop() {
    while (!m_stop) {
      pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
      ::poll(&fd, 1, 20);
      while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
        if (m_im != nullptr) xcb_im_filter_event(m_im, event);
        std::free(event);
      }
      xcb_flush(m_c);
    }
  }

  xcb_connection_t* m_c;
  xcb_window_t m_window;
  xcb_im_t* m_im = nullptr;
  bool m_open = false;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_forwarded{0};
  std::thread m_thread;
};

TEST(InputMethodTest, KeysGoThroughTheServerAndItsTextArrivesWhole) {
  if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0)
    GTEST_SKIP() << "Xvfb or xdotool is not installed";
  XServer server;
  if (!server.Running()) GTEST_SKIP() << "Xvfb did not start";
  XimServer ime(server.Display());
  ASSERT_TRUE(ime.Open());
  ::setenv("XMODIFIERS", "@im=norvaletest", 1);
  std::string error;
  auto backend = CreateX11Backend({.title = u"norvale", .x11Display = server.Display()}, &error);
  ::unsetenv("XMODIFIERS");
  ASSERT_TRUE(backend) << error;
  const std::vector<std::uint32_t> screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  const ScreenRect whole{0, 0, kScreenWidth, kScreenHeight};
  backend->Present(screen, std::span(&whole, 1));  // opens the input method
  std::vector<InputEvent> events;
  Pump(*backend, events, {}, 500);  // the client and the server shake hands
  events.clear();

  const std::string id = std::to_string(server.FindWindow());
  auto done = [](const std::vector<InputEvent>& e) {
    int texts = 0;
    for (const auto& ev : e) texts += ev.kind == Kind::Text;
    return texts >= 2;
  };
  RunPumping(*backend, server.Display(), "xdotool windowfocus --sync " + id + " key --delay 50 a n",
             events, done);
  EXPECT_GE(ime.Forwarded(), 2);  // both presses went to the server first
  std::vector<std::u16string> texts;
  bool keyA = false;
  for (const auto& ev : events) {
    if (ev.kind == Kind::Text) texts.push_back(ev.text);
    if (ev.kind == Kind::KeyDown && ev.key == 'A') keyA = true;
    EXPECT_FALSE(ev.kind == Kind::KeyDown && ev.key == 'N') << "the composed key came through";
  }
  EXPECT_TRUE(keyA);  // given back: an ordinary key
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], u"a");
  EXPECT_EQ(texts[1], u"\u00e9\u00e0\u65e5\u672c");  // in one piece, from compound text
}

}  // namespace
}  // namespace norvale::test
