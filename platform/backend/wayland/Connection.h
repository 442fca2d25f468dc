// The connection to the compositor: opening it, one round of reading and dispatching an event
// queue (shared by the reader thread and the program's thread, as libwayland's prepare/read
// protocol lets several threads read one connection), and the one line printed when the
// compositor goes away.
#pragma once

#include <poll.h>

#include <memory>
#include <span>
#include <string>

struct wl_display;
struct wl_event_queue;

namespace platform::wayland {

class Connection {
public:
  // Null, with a one-line reason in `error`, when `name` does not answer.
  static std::unique_ptr<Connection> Open(const std::string& name, std::string* error);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  wl_display* Display() const { return m_display; }
  const std::string& Name() const { return m_name; }

  // Reads what the compositor sent (waiting up to `timeoutMs`, -1 for ever, for it or for one
  // of `extra` to become readable) and dispatches what arrived for `queue` (null: the default
  // queue). Returns at once when events were already waiting. `extra` gets its revents.
  void Round(wl_event_queue* queue, std::span<pollfd> extra, int timeoutMs);
  // Sends what is buffered; a connection that is gone ends the process.
  void Flush();

  // Prints "lost the connection to the Wayland compositor NAME" (with the protocol error
  // where there was one) and ends the process with status 1, without destructors that would
  // talk to the compositor: there is nothing left to show the program on.
  [[noreturn]] void Lost() const;

private:
  Connection(wl_display* display, std::string name);

  wl_display* m_display;
  std::string m_name;
};

}  // namespace platform::wayland
