// The shared X connection: atoms, events set aside while waiting for a reply event, the timestamp
// of the latest event, and the one line printed when the display goes away.
#include "backend/x11/Connection.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include "win/Report.h"

namespace platform::x11 {

Connection::Connection(xcb_connection_t* connection, int screen, std::string display)
    : m_c(connection), m_screenNumber(screen), m_display(std::move(display)), m_screen(nullptr) {
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screen && roots.rem > 1; ++i) xcb_screen_next(&roots);
  m_screen = roots.data;
  struct Name {
    const char* text;
    xcb_atom_t Atoms::*slot;
  };
  static constexpr Name kNames[] = {
      {"WM_PROTOCOLS", &Atoms::wmProtocols},
      {"WM_DELETE_WINDOW", &Atoms::wmDeleteWindow},
      {"_NET_WM_PING", &Atoms::netWmPing},
      {"_NET_WM_NAME", &Atoms::netWmName},
      {"_NET_WM_ICON", &Atoms::netWmIcon},
      {"_NET_WM_PID", &Atoms::netWmPid},
      {"_NET_ACTIVE_WINDOW", &Atoms::netActiveWindow},
      {"_NET_STARTUP_ID", &Atoms::netStartupId},
      {"_NET_STARTUP_INFO_BEGIN", &Atoms::netStartupInfoBegin},
      {"_NET_STARTUP_INFO", &Atoms::netStartupInfo},
      {"_NET_WORKAREA", &Atoms::netWorkarea},
      {"_NET_FRAME_EXTENTS", &Atoms::netFrameExtents},
      {"UTF8_STRING", &Atoms::utf8String},
      {"CLIPBOARD", &Atoms::clipboard},
      {"TARGETS", &Atoms::targets},
      {"INCR", &Atoms::incr},
      {"TEXT", &Atoms::text},
      {"NORVALE_SELECTION", &Atoms::transfer},
      {"NORVALE_TIMESTAMP", &Atoms::timestamp},
  };
  // All requests first, then all replies: one round trip for the lot.
  xcb_intern_atom_cookie_t cookies[std::size(kNames)];
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    cookies[i] = xcb_intern_atom(m_c, 0, static_cast<std::uint16_t>(std::strlen(kNames[i].text)),
                                 kNames[i].text);
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_c, cookies[i], nullptr));
    if (reply) m_atoms.*kNames[i].slot = reply->atom;
  }
}

// The connection was taken over at construction, so whoever opened it must not disconnect it as
// well.
Connection::~Connection() {
  m_setAside.clear();
  xcb_disconnect(m_c);
}

void Connection::End(const std::string& what) {
  Say(what);
  // Nothing is left to show the program on, and the program's thread is inside the window
  // system: end here, without running destructors that would talk to the display.
  ::_exit(kExitFailure);
}

void Connection::Lost() const {
  End("lost the connection to the X display " + m_display);
}

void Connection::CheckAlive() {
  if (xcb_connection_has_error(m_c) != 0) Lost();
}

void Connection::Flush() {
  if (xcb_flush(m_c) <= 0) Lost();
}

// The mask drops the top bit, which marks events sent by another client: 0x9C becomes 28, a
// property notification. Key, button and motion events keep their time at the same offset, so one
// cast serves them.
void Connection::Note(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7F) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
      SeeTime(reinterpret_cast<const xcb_key_press_event_t&>(event).time);
      break;
    case XCB_PROPERTY_NOTIFY:
      SeeTime(reinterpret_cast<const xcb_property_notify_event_t&>(event).time);
      break;
    default:
      break;
  }
}

EventPtr Connection::Next() {
  // These events were noted when they were read. Noting them again could put an older time over a
  // newer one.
  if (!m_setAside.empty()) {
    EventPtr event = std::move(m_setAside.front());
    m_setAside.pop_front();
    return event;
  }
  EventPtr event(xcb_poll_for_event(m_c));
  if (!event) {
    // A null event means either that nothing has arrived or that the connection broke; this tells
    // the two apart.
    CheckAlive();
    return nullptr;
  }
  Note(*event);
  return event;
}

bool Connection::HasQueued() {
  if (!m_setAside.empty()) return true;
  // Looking takes the event out of XCB's queue, so it is noted and kept for Next, which hands it
  // out first.
  EventPtr event(xcb_poll_for_queued_event(m_c));
  if (!event) return false;
  Note(*event);
  m_setAside.push_back(std::move(event));
  return true;
}

EventPtr Connection::TakeLatest(const std::function<bool(const xcb_generic_event_t&)>& same) {
  while (EventPtr event{xcb_poll_for_event(m_c)}) {
    Note(*event);
    m_setAside.push_back(std::move(event));
  }
  CheckAlive();
  EventPtr latest;
  std::erase_if(m_setAside, [&](EventPtr& event) {
    if (!same(*event)) return false;
    latest = std::move(event);
    return true;
  });
  return latest;
}

// Only events read from here on are offered to `wanted`; those already set aside stay there, and
// newcomers join behind them in arrival order.
EventPtr Connection::WaitFor(const std::function<bool(const xcb_generic_event_t&)>& wanted,
                             int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // The request whose answer is awaited may still sit in the output buffer, and sleeping before it
  // is sent would just run into the timeout.
  Flush();
  for (;;) {
    // Drained before sleeping, because events XCB has already read no longer make the socket
    // readable.
    while (EventPtr event{xcb_poll_for_event(m_c)}) {
      Note(*event);
      if (wanted(*event)) return event;
      m_setAside.push_back(std::move(event));
    }
    CheckAlive();
    // Measured against a fixed deadline, so unrelated events cannot stretch the wait: 300 ms into
    // a 1000 ms wait, 700 remain.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return nullptr;
    pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
    ::poll(&fd, 1, static_cast<int>(left));
  }
}

xcb_timestamp_t Connection::ServerTime(xcb_window_t window) {
  // Appending zero bytes leaves the value as it was, yet the server still reports a change.
  xcb_change_property(m_c, XCB_PROP_MODE_APPEND, window, m_atoms.timestamp, XCB_ATOM_STRING, 8, 0,
                      nullptr);
  WaitFor(
      [&](const xcb_generic_event_t& e) {
        if ((e.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
        const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
        return p.window == window && p.atom == m_atoms.timestamp;
      },
      1000);
  return m_lastTime;  // Note() took the notification's time
}

XcbPtr<xcb_get_property_reply_t> Connection::Property(xcb_window_t window, xcb_atom_t property,
                                                      xcb_atom_t type, std::uint32_t maxLongs,
                                                      bool remove) {
  XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      m_c, xcb_get_property(m_c, remove ? 1 : 0, window, property, type, 0, maxLongs), nullptr));
  // A null reply with the connection intact means the request itself failed, for instance on a
  // window that is gone, and the caller gets null.
  if (!reply) CheckAlive();
  return reply;
}

}  // namespace platform::x11
