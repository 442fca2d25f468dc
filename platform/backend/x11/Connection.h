// The X connection the back end's parts share: the atoms they use, events taken out of order
// while one part waits for a reply event (kept for the main loop), and the end of the program
// once the display goes away.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace platform::x11 {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
// XCB hands out replies and events in malloc'ed memory the caller frees.
template <class T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;
using EventPtr = XcbPtr<xcb_generic_event_t>;

struct Atoms {
  xcb_atom_t wmProtocols = 0;
  xcb_atom_t wmDeleteWindow = 0;
  xcb_atom_t netWmPing = 0;
  xcb_atom_t netWmName = 0;
  xcb_atom_t netWmIcon = 0;
  xcb_atom_t netWmPid = 0;
  xcb_atom_t netActiveWindow = 0;
  xcb_atom_t netStartupId = 0;
  xcb_atom_t netStartupInfoBegin = 0;
  xcb_atom_t netStartupInfo = 0;
  xcb_atom_t netWorkarea = 0;
  xcb_atom_t netFrameExtents = 0;
  xcb_atom_t utf8String = 0;
  xcb_atom_t clipboard = 0;
  xcb_atom_t targets = 0;
  xcb_atom_t incr = 0;
  xcb_atom_t text = 0;
  xcb_atom_t transfer = 0;   // the property a pasted selection is delivered into
  xcb_atom_t timestamp = 0;  // a property changed only to learn the server's time
};

class Connection {
public:
  // Takes over an open connection on screen `screen` and interns the atoms (one round trip).
  // `display`: the display's name, for the line said when it is lost.
  Connection(xcb_connection_t* connection, int screen, std::string display);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  xcb_connection_t* Get() const { return m_c; }
  const xcb_screen_t& Screen() const { return *m_screen; }
  int ScreenNumber() const { return m_screenNumber; }
  const Atoms& Atom() const { return m_atoms; }

  // The next event: first those set aside while waiting, then what the server sent. Never
  // blocks. Ends the program when the display has gone away.
  EventPtr Next();
  // Whether an event is waiting without reading the socket (set aside or already queued).
  bool HasQueued();

  // Reads what the server has sent so far, without blocking, and takes every event `same`
  // accepts out of the queue: the last of them, or null when there is none. The others keep
  // their order for Next.
  EventPtr TakeLatest(const std::function<bool(const xcb_generic_event_t&)>& same);

  // Waits up to `timeoutMs` for an event `wanted` accepts; every other event is set aside for
  // Next. Null on timeout.
  EventPtr WaitFor(const std::function<bool(const xcb_generic_event_t&)>& wanted, int timeoutMs);

  // Flushes and ends the program if the display is gone.
  void Flush();
  void CheckAlive();
  [[noreturn]] void Lost() const;
  // Prints "<program>: <what>" and ends the process with status 1.
  [[noreturn]] static void End(const std::string& what);

  // The server time of the latest event that carried one: selections are owned from there.
  xcb_timestamp_t LastTime() const { return m_lastTime; }
  void SeeTime(xcb_timestamp_t time) {
    if (time != XCB_CURRENT_TIME) m_lastTime = time;
  }

  // The server's time now: an empty append to a property of `window` (which must select
  // property changes), whose notification carries it. LastTime() if none arrives.
  xcb_timestamp_t ServerTime(xcb_window_t window);

  // A window property (up to `maxLongs` 32-bit units), or null.
  XcbPtr<xcb_get_property_reply_t> Property(xcb_window_t window, xcb_atom_t property,
                                            xcb_atom_t type, std::uint32_t maxLongs,
                                            bool remove = false);

private:
  void Note(const xcb_generic_event_t& event);

  xcb_connection_t* m_c;
  int m_screenNumber;
  std::string m_display;
  const xcb_screen_t* m_screen;
  Atoms m_atoms;
  std::deque<EventPtr> m_setAside;
  xcb_timestamp_t m_lastTime = XCB_CURRENT_TIME;
};

}  // namespace platform::x11
