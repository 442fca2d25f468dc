// The events of the connection: a thin switch handing each kind to its function, the input
// they give queued for PollInput, and the wait for more (WaitInput, on Wakeup).
#include <algorithm>
#include <chrono>
#include <utility>

#include "backend/x11/X11Window.h"
#include "win/Screen.h"

namespace platform::x11 {

std::optional<InputEvent> X11Window::PollInput() {
  // A busy program polls without waiting: stalled transfers end on time here too.
  if (m_clipboard.Transfers() != 0) m_clipboard.Expire(Clipboard::Clock::now());
  while (m_pending.empty()) {
    EventPtr event = m_conn->Next();
    if (!event) break;
    Handle(*event);
  }
  if (m_pending.empty()) return std::nullopt;
  InputEvent next = std::move(m_pending.front());
  m_pending.pop_front();
  return next;
}

void X11Window::WaitInput() {
  for (;;) {
    if (!m_pending.empty() || m_wakeup.Take()) return;
    // Whatever XCB has read already is handled first: poll only sees what is still unread.
    while (EventPtr event = m_conn->Next()) {
      Handle(*event);
      if (!m_pending.empty()) return;
    }
    // Outgoing clipboard transfers that stall are dropped on time even while nothing happens.
    int timeoutMs = -1;
    if (const auto stall = m_clipboard.Expire(Clipboard::Clock::now()))
      timeoutMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*stall).count());
    m_conn->Flush();
    switch (m_wakeup.Wait(xcb_get_file_descriptor(m_conn->Get()), timeoutMs)) {
      case Wakeup::Woken::kReady:
        break;
      case Wakeup::Woken::kHangUp:
        m_conn->CheckAlive();
        break;
      case Wakeup::Woken::kPollFailed:
        return;
    }
  }
}

void X11Window::Wake() {
  m_wakeup.Wake();
}

void X11Window::Handle(const xcb_generic_event_t& event) {
  if (m_inputMethod && m_inputMethod->Filter(const_cast<xcb_generic_event_t&>(event))) return;
  if (m_keyboard && m_keyboard->HandleXkbEvent(event)) return;
  if (m_clipboard.Handle(event)) return;
  switch (event.response_type & 0x7F) {
    case 0:
      OnError(reinterpret_cast<const xcb_generic_error_t&>(event));
      return;
    case XCB_EXPOSE:
      // The last of a series: show it whole once.
      if (reinterpret_cast<const xcb_expose_event_t&>(event).count == 0) Redraw({}, true);
      return;
    case XCB_DESTROY_NOTIFY:
      if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == m_window)
        Connection::End("the window was destroyed by another program");
      return;
    case XCB_CONFIGURE_NOTIFY:
      OnConfigure(reinterpret_cast<const xcb_configure_notify_event_t&>(event));
      return;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
      OnButton(reinterpret_cast<const xcb_button_press_event_t&>(event),
               (event.response_type & 0x7F) == XCB_BUTTON_PRESS);
      return;
    case XCB_MOTION_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
      Mouse(InputEvent::Kind::MouseMove, e.event_x, e.event_y);
      return;
    }
    case XCB_KEY_PRESS:
      OnKeyPress(reinterpret_cast<const xcb_key_press_event_t&>(event));
      return;
    case XCB_KEY_RELEASE:
      if (m_keyboard)
        m_keyboard->Release(reinterpret_cast<const xcb_key_release_event_t&>(event), m_pending);
      return;
    case XCB_PROPERTY_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      if (e.window == m_window && e.atom == m_conn->Atom().netFrameExtents) FrameKnown();
      return;
    }
    case XCB_FOCUS_IN:
      if (m_inputMethod) m_inputMethod->Focus(true);
      return;
    case XCB_FOCUS_OUT:
      if (m_keyboard) m_keyboard->FocusOut();
      if (m_inputMethod) m_inputMethod->Focus(false);
      return;
    case XCB_MAPPING_NOTIFY:
      if (m_keyboard && reinterpret_cast<const xcb_mapping_notify_event_t&>(event).request ==
                            XCB_MAPPING_KEYBOARD)
        m_keyboard->Reload();
      return;
    case XCB_CLIENT_MESSAGE:
      OnClientMessage(reinterpret_cast<const xcb_client_message_event_t&>(event));
      return;
    default:
      return;
  }
}

void X11Window::OnError(const xcb_generic_error_t& error) {
  // One about our own window means it is gone.
  if ((error.error_code == XCB_WINDOW || error.error_code == XCB_DRAWABLE) &&
      error.resource_id == m_window)
    Connection::End("the window was destroyed by another program");
}

void X11Window::OnConfigure(const xcb_configure_notify_event_t& event) {
  // Any client may send a ConfigureNotify: as ICCCM says, only the server's carry the size (a
  // sent one carries a position, which the window does not use).
  if (event.response_type != XCB_CONFIGURE_NOTIFY || event.window != m_window) return;
  Redraw(PixelSize{event.width, event.height}, false);
}

void X11Window::Redraw(std::optional<PixelSize> size, bool exposed) {
  // A window manager may send a long run of sizes while the user drags, each with its exposes:
  // everything of that kind waiting already is taken now, and drawn once at the last size.
  const xcb_window_t window = m_window;
  EventPtr latest = m_conn->TakeLatest([window](const xcb_generic_event_t& e) {
    return e.response_type == XCB_CONFIGURE_NOTIFY &&
           reinterpret_cast<const xcb_configure_notify_event_t&>(e).window == window;
  });
  if (latest) {
    const auto& last = reinterpret_cast<const xcb_configure_notify_event_t&>(*latest);
    size = PixelSize{last.width, last.height};
  }
  exposed |= m_conn->TakeLatest([window](const xcb_generic_event_t& e) {
    return (e.response_type & 0x7F) == XCB_EXPOSE &&
           reinterpret_cast<const xcb_expose_event_t&>(e).window == window;
  }) != nullptr;
  const bool placed = size && m_presenter.Resize(*size);
  if (placed || exposed) ShowAll();
}

void X11Window::OnButton(const xcb_button_press_event_t& event, bool press) {
  if (event.detail == XCB_BUTTON_INDEX_1) {
    Mouse(press ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp, event.event_x,
          event.event_y);
  } else if (press && (event.detail == XCB_BUTTON_INDEX_4 || event.detail == XCB_BUTTON_INDEX_5)) {
    // Buttons 4 and 5 are the wheel's notches away from and towards the user.
    Mouse(InputEvent::Kind::MouseWheel, event.event_x, event.event_y);
    m_pending.back().wheel = event.detail == XCB_BUTTON_INDEX_4 ? 1 : -1;
  }
}

void X11Window::OnKeyPress(const xcb_key_press_event_t& event) {
  // With an input method connected, it sees the key first.
  if (m_inputMethod && m_inputMethod->Forward(event)) {
    m_conn->Flush();
    return;
  }
  PressKey(event);
}

void X11Window::OnClientMessage(const xcb_client_message_event_t& event) {
  const Atoms& a = m_conn->Atom();
  if (event.type != a.wmProtocols || event.format != 32) return;
  if (event.data.data32[0] == a.wmDeleteWindow) {
    InputEvent close;
    close.kind = InputEvent::Kind::CloseRequest;
    m_pending.push_back(std::move(close));
  } else if (event.data.data32[0] == a.netWmPing) {
    // The window manager asks whether we still answer: send the message back to the root.
    xcb_client_message_event_t pong = event;
    pong.window = m_conn->Screen().root;
    xcb_send_event(m_conn->Get(), 0, m_conn->Screen().root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&pong));
    m_conn->Flush();
  }
}

void X11Window::Mouse(InputEvent::Kind kind, int x, int y) {
  const ScreenPoint p = WindowToScreen(m_presenter.Placement(), x, y);
  InputEvent ev;
  ev.kind = kind;
  ev.x = p.x;
  ev.y = p.y;
  m_pending.push_back(std::move(ev));
}

void X11Window::FrameKnown() {
  // The frame is known only once the window manager has framed the window: an automatic
  // factor that no longer fits together with it is lowered, as long as the user has not
  // resized the window yet.
  if (!m_automatic) return;
  auto reply = m_conn->Property(m_window, m_conn->Atom().netFrameExtents, XCB_ATOM_CARDINAL, 4);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16) return;
  const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The window manager wrote these: each is held to the screen before they are added.
  const std::uint32_t width = m_conn->Screen().width_in_pixels;
  const std::uint32_t height = m_conn->Screen().height_in_pixels;
  const PixelSize frame{static_cast<int>(std::min(e[0], width) + std::min(e[1], width)),
                        static_cast<int>(std::min(e[2], height) + std::min(e[3], height))};
  const int scale = AutomaticScale(m_usable, frame);
  m_automatic = false;  // once
  if (scale >= m_openScale || m_presenter.Placement().scale != m_openScale) return;
  const std::uint32_t size[] = {static_cast<std::uint32_t>(kScreenWidth * scale),
                                static_cast<std::uint32_t>(kScreenHeight * scale)};
  xcb_configure_window(m_conn->Get(), m_window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       size);
  m_conn->Flush();
}

void X11Window::OpenKeyboard() {
  if (m_keyboardTried) return;
  m_keyboardTried = true;
  m_keyboard = Keyboard::Create(m_conn->Get());
}

void X11Window::PressKey(const xcb_key_press_event_t& event) {
  OpenKeyboard();
  if (m_keyboard) m_keyboard->Press(event, m_pending);
}

}  // namespace platform::x11
