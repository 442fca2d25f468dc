// The X11 back end under the contract test, on an Xvfb of its own; a second connection reads
// the window's pixels and properties and plays the window manager.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ContractSubject.h"
#include "XServer.h"
#include "backend/x11/X11Backend.h"
#include "win/Utf.h"

namespace norvale::test {

using namespace platform;
namespace {

class X11Subject final : public ContractSubject {
public:
  std::string Open(const std::u16string& title) override {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return "Xvfb is not installed";
    m_server = std::make_unique<XServer>();
    if (!m_server->Running()) return "Xvfb did not start";
    std::string error;
    m_backend = x11::CreateX11Backend(
        {.title = title, .scale = 1, .x11Display = m_server->Display()}, &error);
    if (!m_backend) return "the X11 back end did not open: " + error;
    m_window = m_server->FindWindow();
    if (m_window == 0) return "the back end's window was not found";
    return {};
  }
  Backend& Get() override { return *m_backend; }

  std::vector<std::uint32_t> ShownScreen() override {
    // Present returns once the server has taken the frame: a read after it sees it all.
    return m_server->Pixels(m_window, 0, 0, kScreenWidth, kScreenHeight);
  }
  std::optional<std::u16string> ShownTitle() override {
    return Utf8ToUtf16(m_server->Property(m_window, "_NET_WM_NAME", m_server->Atom("UTF8_STRING")));
  }
  std::optional<std::vector<std::uint32_t>> ShownIcon() override {
    return m_server->Property32(m_window, "_NET_WM_ICON", XCB_ATOM_CARDINAL);
  }
  void WatchRaises() override {
    // The observer is the window manager from here: it is told of activation requests.
    xcb_connection_t* o = m_server->Observer();
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_change_window_attributes(o, m_server->Root(), XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(o, xcb_get_input_focus(o), nullptr));
  }
  std::optional<int> RaisesSeen() override {
    // Every _NET_ACTIVE_WINDOW request for our window, as a window manager gets them.
    xcb_connection_t* o = m_server->Observer();
    free(xcb_get_input_focus_reply(o, xcb_get_input_focus(o), nullptr));
    for (int i = 0; i < 40; ++i) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(o)) {
        if ((e->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
          const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
          if (m->type == m_server->Atom("_NET_ACTIVE_WINDOW") && m->window == m_window &&
              m->data.data32[0] == 1)  // from an application
            ++m_raises;
        }
        std::free(e);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_raises;
  }
  void CloseFromTheFrame() override {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = m_window;
    message.type = m_server->Atom("WM_PROTOCOLS");
    message.data.data32[0] = m_server->Atom("WM_DELETE_WINDOW");
    xcb_send_event(m_server->Observer(), 0, m_window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_server->Observer());
  }

  ~X11Subject() override {
    m_backend.reset();
    m_server.reset();
  }

private:
  std::unique_ptr<XServer> m_server;
  std::unique_ptr<Backend> m_backend;
  xcb_window_t m_window = 0;
  int m_raises = 0;
};

}  // namespace

std::unique_ptr<ContractSubject> MakeX11Subject() {
  return std::make_unique<X11Subject>();
}

}  // namespace norvale::test
