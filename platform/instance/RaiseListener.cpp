// The listener thread of the running instance: accept, check who is asking, read the requests of
// many newcomers side by side, raise, answer.
#include "instance/RaiseListener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "instance/RaiseProtocol.h"
#include "win/QuietThread.h"
#include "win/Translate.h"

namespace platform::instance {
namespace {

using Clock = std::chrono::steady_clock;

UniqueFd Fail(std::string* why, const std::string& what) {
  if (why != nullptr) *why = what + ": " + std::strerror(errno);
  return UniqueFd();
}

// A newcomer being read, and when it has had its time.
struct Newcomer {
  UniqueFd fd;
  Clock::time_point deadline;
  RaiseRequestReader reader;
};

// Reads what `newcomer` has sent so far; decided once it has said enough or closed.
RaiseRequestReader::Verdict ReadFrom(Newcomer& newcomer) {
  for (;;) {
    char buffer[256];
    const ssize_t got = ::recv(newcomer.fd.Get(), buffer, sizeof buffer, 0);
    if (got > 0) {
      const auto verdict = newcomer.reader.Feed({buffer, static_cast<std::size_t>(got)});
      if (verdict != RaiseRequestReader::Verdict::Pending) return verdict;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return newcomer.reader.Decided();
    return newcomer.reader.End();  // closed, or an error: nothing more will come
  }
}

int MsUntil(Clock::time_point when, Clock::time_point now) {
  if (when <= now) return 0;
  // Rounded up, so a wait never ends just before the deadline and spins to reach it.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
  return static_cast<int>(std::min<long long>(ms, 60 * 60 * 1000));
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
  if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd.Get(), SOMAXCONN) != 0) {
    UniqueFd failed = Fail(why, path);
    ::unlink(path.c_str());
    return failed;
  }
  return fd;
}

RaiseListener::RaiseListener(UniqueFd listening, uid_t allowedUid, RaiseHandler onRaise,
                             int readTimeoutMs)
    : m_listening(std::move(listening)),
      m_allowedUid(allowedUid),
      m_onRaise(std::move(onRaise)),
      m_readTimeoutMs(readTimeoutMs) {
  int pipeFds[2];
  if (!m_listening.Valid()) {
    m_startFailure = Tr("the listener has no socket");
    return;
  }
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    m_startFailure =
        std::string(Tr("the listener's stop pipe could not be made: ")) + std::strerror(errno);
    return;
  }
  m_stopRead.Reset(pipeFds[0]);
  m_stopWrite.Reset(pipeFds[1]);
  try {
    m_thread = StartQuietThread([this] { Serve(); });
  } catch (const std::system_error& e) {
    // No thread: later starts find nobody answering and start on their own after their
    // retries, which is the worst that can come of it.
    m_startFailure = std::string(Tr("the listener thread could not start: ")) + e.what();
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
  std::vector<Newcomer> newcomers;
  newcomers.reserve(kMaxOpenConnections);
  std::vector<pollfd> fds;
  fds.reserve(kMaxOpenConnections + 2);
  // Set while accepting waits for a descriptor to become free.
  std::optional<Clock::time_point> acceptPausedUntil;

  const auto finish = [&](Newcomer& newcomer, RaiseRequestReader::Verdict verdict) {
    if (verdict == RaiseRequestReader::Verdict::Raise) {
      try {
        if (m_onRaise) m_onRaise(newcomer.reader.Token());
        // One short line into an empty socket buffer: it goes at once or not at all (the
        // newcomer has gone), and never keeps the others waiting.
        (void)!::send(newcomer.fd.Get(), kRaiseAnswer.data(), kRaiseAnswer.size(),
                      MSG_NOSIGNAL | MSG_DONTWAIT);
      } catch (...) {
        // The handler failed to raise the window. The newcomer has handed over already (it
        // does not wait for the answer); the others are served on, and this one gets no answer.
      }
    }
    newcomer.fd.Reset();
  };

  for (;;) {
    const Clock::time_point now = Clock::now();
    if (acceptPausedUntil && *acceptPausedUntil <= now) acceptPausedUntil.reset();
    const bool accepting = !acceptPausedUntil && newcomers.size() < kMaxOpenConnections;
    int timeoutMs = -1;
    if (acceptPausedUntil) timeoutMs = MsUntil(*acceptPausedUntil, now);
    fds.clear();
    fds.push_back({m_stopRead.Get(), POLLIN, 0});
    fds.push_back({accepting ? m_listening.Get() : -1, POLLIN, 0});
    for (const Newcomer& newcomer : newcomers) {
      fds.push_back({newcomer.fd.Get(), POLLIN, 0});
      const int left = MsUntil(newcomer.deadline, now);
      timeoutMs = timeoutMs < 0 ? left : std::min(timeoutMs, left);
    }
    if (::poll(fds.data(), fds.size(), timeoutMs) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents != 0) return;
    if (fds[1].revents & (POLLERR | POLLNVAL)) return;

    // The newcomers first: what they sent, and who has had the time to say it.
    const Clock::time_point afterWait = Clock::now();
    for (std::size_t i = 0; i < newcomers.size(); ++i) {
      Newcomer& newcomer = newcomers[i];
      auto verdict = newcomer.reader.Decided();
      if (fds[i + 2].revents != 0) verdict = ReadFrom(newcomer);
      if (verdict == RaiseRequestReader::Verdict::Pending && newcomer.deadline <= afterWait)
        verdict = newcomer.reader.End();
      if (verdict != RaiseRequestReader::Verdict::Pending) finish(newcomer, verdict);
    }
    std::erase_if(newcomers, [](const Newcomer& newcomer) { return !newcomer.fd.Valid(); });

    // Then the connections waiting to be taken, as many as there is room for.
    if (!(fds[1].revents & POLLIN)) continue;
    while (newcomers.size() < kMaxOpenConnections) {
      UniqueFd connection(
          ::accept4(m_listening.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
      if (!connection.Valid()) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        // Out of descriptors or memory: the connection stays queued, and accepting waits for a
        // while instead of being woken again at once by the same waiting connection.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
          acceptPausedUntil = Clock::now() + std::chrono::milliseconds(kAcceptPauseMs);
        break;
      }
      const auto peer = PeerUid(connection.Get());
      if (!peer || *peer != m_allowedUid) continue;  // closed unanswered
      Newcomer newcomer{
          std::move(connection), Clock::now() + std::chrono::milliseconds(m_readTimeoutMs), {}};
      // A newcomer has usually written its whole request before it is taken.
      const auto verdict = ReadFrom(newcomer);
      if (verdict != RaiseRequestReader::Verdict::Pending) {
        finish(newcomer, verdict);
        continue;
      }
      newcomers.push_back(std::move(newcomer));
    }
  }
}

}  // namespace platform::instance
