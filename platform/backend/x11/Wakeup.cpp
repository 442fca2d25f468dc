// The eventfd a wake writes and the poll that sleeps on it and the connection together.
#include "backend/x11/Wakeup.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform::x11 {

Wakeup::Wakeup() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Wakeup::~Wakeup() {
  if (m_fd >= 0) ::close(m_fd);
}

void Wakeup::Wake() {
  if (m_pending.exchange(true)) return;  // a wake is on its way already
  const std::uint64_t one = 1;
  if (::write(m_fd, &one, sizeof one) < 0) {
    // The counter is full: a wake-up is pending anyway.
  }
}

Wakeup::Woken Wakeup::Wait(int connection, int timeoutMs) {
  pollfd fds[2] = {{connection, POLLIN, 0}, {m_fd, POLLIN, 0}};
  if (::poll(fds, 2, timeoutMs) < 0) return errno == EINTR ? Woken::kReady : Woken::kPollFailed;
  if ((fds[1].revents & POLLIN) != 0) {
    std::uint64_t count = 0;
    if (::read(m_fd, &count, sizeof count) < 0) {
      // EAGAIN: another reader took it; the flag still says whether to return.
    }
  }
  return (fds[0].revents & (POLLERR | POLLHUP)) != 0 ? Woken::kHangUp : Woken::kReady;
}

}  // namespace platform::x11
