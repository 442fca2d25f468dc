// The listener thread of the running instance: accept, check who is asking, raise, answer.
#include "instance/RaiseListener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "instance/RaiseProtocol.h"
#include "win/QuietThread.h"

namespace platform::instance {
namespace {

constexpr int kBacklog = 4;
// A request is one short line; anything longer is not one of ours.
constexpr std::size_t kMaxRequest = 16;

UniqueFd Fail(std::string* why, const std::string& what) {
  if (why != nullptr) *why = what + ": " + std::strerror(errno);
  return UniqueFd();
}

}  // namespace

UniqueFd ListenOn(const std::string& path, std::string* why) {
  const SocketName name(path);
  if (!name.Valid()) {
    if (why != nullptr) *why = path + ": no socket address reaches it";
    return UniqueFd();
  }
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd.Valid()) return Fail(why, "socket");
  // A killed instance leaves its socket file behind, and bind refuses an existing path.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Fail(why, path);
  if (::bind(fd.Get(), name.Address(), name.Size()) != 0) return Fail(why, path);
  // The folder already keeps other users out; the mode says the same on the file itself.
  if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd.Get(), kBacklog) != 0) {
    UniqueFd failed = Fail(why, path);
    ::unlink(path.c_str());
    return failed;
  }
  return fd;
}

RaiseListener::RaiseListener(UniqueFd listening, uid_t allowedUid, std::function<void()> onRaise,
                             int readTimeoutMs)
    : m_listening(std::move(listening)),
      m_allowedUid(allowedUid),
      m_onRaise(std::move(onRaise)),
      m_readTimeoutMs(readTimeoutMs) {
  int pipeFds[2];
  if (!m_listening.Valid() || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  m_stopRead.Reset(pipeFds[0]);
  m_stopWrite.Reset(pipeFds[1]);
  try {
    m_thread = StartQuietThread([this] { Serve(); });
  } catch (const std::system_error&) {
    // No thread: later starts find nobody answering and start on their own after their
    // retries, which is the worst that can come of it.
  }
}

RaiseListener::~RaiseListener() {
  if (!m_thread.joinable()) return;
  const char stop = 1;
  while (::write(m_stopWrite.Get(), &stop, 1) < 0 && errno == EINTR) {
  }
  m_thread.join();
}

void RaiseListener::Serve() {
  for (;;) {
    pollfd fds[2] = {{m_listening.Get(), POLLIN, 0}, {m_stopRead.Get(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if (fds[0].revents & (POLLERR | POLLNVAL)) return;
    UniqueFd connection(
        ::accept4(m_listening.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (connection.Valid()) Answer(connection.Get());
  }
}

void RaiseListener::Answer(int connection) {
  const auto peer = PeerUid(connection);
  if (!peer || *peer != m_allowedUid) return;
  std::string line;
  if (!ReadLine(connection, m_readTimeoutMs, m_stopRead.Get(), kMaxRequest, &line) ||
      line != kRaiseRequest)
    return;
  try {
    if (m_onRaise) m_onRaise();
  } catch (...) {
    // The handler failed to raise the window. The newcomer has handed over already (it does not
    // wait for the answer); the listener goes on serving the next one, and answers nothing.
    return;
  }
  WriteAll(connection, kRaiseAnswer, m_readTimeoutMs);
}

}  // namespace platform::instance
