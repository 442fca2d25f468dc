// Socket helpers of the raise protocol: addresses, peer credentials, reading and writing with
// a deadline.
#include "instance/RaiseProtocol.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace platform::instance {
namespace {

std::int64_t NowMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Waits until `fd` is ready for `events` or the deadline passes; false on timeout, error or
// when `stopFd` became readable first.
bool WaitReady(int fd, short events, std::int64_t deadline, int stopFd) {
  for (;;) {
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) return false;
    pollfd fds[2] = {{fd, events, 0}, {stopFd, POLLIN, 0}};
    const int count = ::poll(fds, stopFd >= 0 ? 2 : 1, static_cast<int>(left));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    if (stopFd >= 0 && fds[1].revents != 0) return false;
    return true;  // readiness, hang-up or error: the read or write that follows tells which
  }
}

}  // namespace

std::optional<sockaddr_un> SocketAddress(const std::string& path) {
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return std::nullopt;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

SocketName::SocketName(const std::string& path) : m_address(SocketAddress(path)) {
  if (m_address) return;
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return;
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  m_folder.Reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!m_folder.Valid()) return;
  // The kernel follows /proc/self/fd/N to the open folder itself, not to its path again.
  m_address = SocketAddress("/proc/self/fd/" + std::to_string(m_folder.Get()) + path.substr(slash));
  if (!m_address) m_folder.Reset();
}

std::optional<uid_t> PeerUid(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
      length != sizeof credentials)
    return std::nullopt;
  return credentials.uid;
}

bool ReadLine(int fd, int timeoutMs, int stopFd, std::size_t maxLength, std::string* line) {
  const std::int64_t deadline = NowMs() + timeoutMs;
  line->clear();
  while (line->size() < maxLength) {
    char buffer[32];
    const std::size_t want = std::min(sizeof buffer, maxLength - line->size());
    const ssize_t got = ::recv(fd, buffer, want, 0);
    if (got > 0) {
      line->append(buffer, static_cast<std::size_t>(got));
      const std::size_t end = line->find('\n');
      if (end != std::string::npos) {
        // Anything after the line is not ours to read; a well-behaved peer sends nothing more.
        line->resize(end + 1);
        return true;
      }
      continue;
    }
    if (got == 0) return false;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    if (!WaitReady(fd, POLLIN, deadline, stopFd)) return false;
  }
  return false;
}

bool WriteAll(int fd, std::string_view data, int timeoutMs) {
  const std::int64_t deadline = NowMs() + timeoutMs;
  while (!data.empty()) {
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      data.remove_prefix(static_cast<std::size_t>(sent));
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    if (!WaitReady(fd, POLLOUT, deadline, -1)) return false;
  }
  return true;
}

}  // namespace platform::instance
