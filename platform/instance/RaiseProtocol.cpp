// The raise protocol: the token's rules, the request's text and its reading, and the socket
// helpers (addresses, peer credentials, writing with a deadline).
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

// Waits until `fd` is ready for `events` or the deadline passes; false on timeout or error.
bool WaitReady(int fd, short events, std::int64_t deadline) {
  for (;;) {
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) return false;
    pollfd ready{fd, events, 0};
    const int count = ::poll(&ready, 1, static_cast<int>(left));
    if (count < 0 && errno == EINTR) continue;
    return count > 0;  // readiness, hang-up or error: the write that follows tells which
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

bool IsActivationToken(std::string_view token) {
  if (token.empty() || token.size() > kMaxActivationTokenLength) return false;
  return std::all_of(token.begin(), token.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

std::string RaiseRequestText(std::string_view token) {
  std::string text(kRaiseRequest);
  if (IsActivationToken(token)) {
    text += kTokenLinePrefix;
    text += token;
    text += '\n';
  }
  return text;
}

RaiseRequestReader::Verdict RaiseRequestReader::Feed(std::string_view bytes) {
  if (m_verdict != Verdict::Pending) return m_verdict;
  const std::size_t room = kMaxBytes - m_bytes.size();
  m_bytes.append(bytes.substr(0, room));
  // A newcomer of ours never sends more than the longest request before its token's line ends.
  return Decide(bytes.size() >= room);
}

RaiseRequestReader::Verdict RaiseRequestReader::End() {
  if (m_verdict != Verdict::Pending) return m_verdict;
  return Decide(true);
}

RaiseRequestReader::Verdict RaiseRequestReader::Decide(bool ended) {
  const std::string_view bytes = m_bytes;
  const std::size_t first = bytes.find('\n');
  if (first == std::string_view::npos) {
    // Refused as soon as the bytes cannot begin the request line any more.
    const bool couldBeRequest =
        kRaiseRequest.starts_with(bytes) && bytes.size() < kRaiseRequest.size();
    if (ended || !couldBeRequest) m_verdict = Verdict::Refuse;
    return m_verdict;
  }
  if (bytes.substr(0, first + 1) != kRaiseRequest) return m_verdict = Verdict::Refuse;
  const std::string_view rest = bytes.substr(first + 1);
  const std::size_t second = rest.find('\n');
  if (second == std::string_view::npos && !ended) return m_verdict;
  if (second != std::string_view::npos && rest.starts_with(kTokenLinePrefix)) {
    const std::string_view token =
        rest.substr(kTokenLinePrefix.size(), second - kTokenLinePrefix.size());
    if (IsActivationToken(token)) m_token = token;
  }
  m_bytes.clear();
  return m_verdict = Verdict::Raise;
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
    if (!WaitReady(fd, POLLOUT, deadline)) return false;
  }
  return true;
}

}  // namespace platform::instance
