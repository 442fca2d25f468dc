// Opening the connection, the read-and-dispatch round, and the end on a lost compositor.
#include "backend/wayland/Connection.h"

#include <errno.h>
#include <unistd.h>
#include <wayland-client.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::wayland {

std::unique_ptr<Connection> Connection::Open(const std::string& name, std::string* error) {
  if (name.empty()) {
    if (error != nullptr) *error = "cannot open a display: WAYLAND_DISPLAY is not set";
    return nullptr;
  }
  wl_display* display = wl_display_connect(name.c_str());
  if (display == nullptr) {
    if (error != nullptr)
      *error = "cannot open a display: cannot connect to the Wayland compositor " + name;
    return nullptr;
  }
  return std::unique_ptr<Connection>(new Connection(display, name));
}

Connection::Connection(wl_display* display, std::string name)
    : m_display(display), m_name(std::move(name)) {}

Connection::~Connection() {
  wl_display_disconnect(m_display);
}

void Connection::Lost() const {
  // The reader thread and the program's thread may both find the connection gone: one line, by
  // whichever comes first; the other waits for the end it is making.
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    for (;;) ::pause();
  }
  std::string why = "lost the connection to the Wayland compositor " + m_name;
  const wl_interface* interface = nullptr;
  std::uint32_t id = 0;
  if (wl_display_get_error(m_display) == EPROTO) {
    const std::uint32_t code = wl_display_get_protocol_error(m_display, &interface, &id);
    why += " (it reported protocol error " + std::to_string(code) + " on " +
           (interface != nullptr ? interface->name : "an object") + ")";
  }
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
  std::fflush(stderr);
  ::_exit(1);
}

void Connection::Flush() {
  if (wl_display_flush(m_display) < 0 && errno != EAGAIN) Lost();
}

void Connection::Round(wl_event_queue* queue, std::span<pollfd> extra, int timeoutMs) {
  auto prepare = [&] {
    return queue != nullptr ? wl_display_prepare_read_queue(m_display, queue)
                            : wl_display_prepare_read(m_display);
  };
  auto dispatch = [&] {
    if ((queue != nullptr ? wl_display_dispatch_queue_pending(m_display, queue)
                          : wl_display_dispatch_pending(m_display)) < 0)
      Lost();
  };
  for (pollfd& p : extra) p.revents = 0;
  if (prepare() != 0) {
    dispatch();  // events were waiting on the queue already
    return;
  }
  // A compositor that reads slowly leaves our requests in the buffer: wait until it can take
  // them too, rather than spinning.
  bool unsent = false;
  if (wl_display_flush(m_display) < 0) {
    if (errno != EAGAIN) {
      wl_display_cancel_read(m_display);
      Lost();
    }
    unsent = true;
  }
  std::vector<pollfd> fds;
  fds.reserve(1 + extra.size());
  fds.push_back(
      pollfd{wl_display_get_fd(m_display), static_cast<short>(POLLIN | (unsent ? POLLOUT : 0)), 0});
  fds.insert(fds.end(), extra.begin(), extra.end());
  const int n = ::poll(fds.data(), fds.size(), timeoutMs);
  if (n < 0) {
    wl_display_cancel_read(m_display);
    if (errno != EINTR) Lost();
    return;
  }
  if ((fds[0].revents & POLLIN) != 0) {
    if (wl_display_read_events(m_display) < 0) Lost();
  } else {
    wl_display_cancel_read(m_display);
    if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) Lost();
  }
  for (std::size_t i = 0; i < extra.size(); ++i) extra[i].revents = fds[i + 1].revents;
  dispatch();
}

}  // namespace platform::wayland
