// Asking the running instance to raise its window.
#include "instance/RaiseRequest.h"

#include <sys/socket.h>

#include "instance/RaiseProtocol.h"
#include "instance/UniqueFd.h"

namespace platform::instance {

bool AskToRaise(const std::string& path, uid_t expectedUid, int timeoutMs) {
  const auto address = SocketAddress(path);
  if (!address) return false;
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd.Valid()) return false;
  // A local connect either completes at once or fails at once (no listener, or its backlog is
  // full: EAGAIN); neither is worth waiting for, the caller tries again later.
  if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
    return false;
  const auto peer = PeerUid(fd.Get());
  if (!peer || *peer != expectedUid) return false;
  if (!WriteAll(fd.Get(), kRaiseRequest, timeoutMs)) return false;
  std::string answer;
  return ReadLine(fd.Get(), timeoutMs, -1, kRaiseAnswer.size(), &answer) && answer == kRaiseAnswer;
}

}  // namespace platform::instance
