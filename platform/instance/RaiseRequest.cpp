// Asking the running instance to raise its window.
#include "instance/RaiseRequest.h"

#include <sys/socket.h>

#include "instance/RaiseProtocol.h"
#include "instance/UniqueFd.h"

namespace platform::instance {

bool AskToRaise(const std::string& path, uid_t expectedUid, int timeoutMs) {
  const SocketName name(path);
  if (!name.Valid()) return false;
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd.Valid()) return false;
  // A local connect either completes at once or fails at once (nobody listens yet, or the
  // backlog is full: EAGAIN); neither is worth waiting for, the caller tries again later. It
  // completes even while the running instance is stopped or busy: the kernel queues the
  // connection for it.
  if (::connect(fd.Get(), name.Address(), name.Size()) != 0) return false;
  const auto peer = PeerUid(fd.Get());
  if (!peer || *peer != expectedUid) return false;
  // The request fits in the socket's buffer, so it is delivered once it is written: the running
  // instance reads it and comes to the front whenever it next runs. Its answer is not waited
  // for, as a stopped instance would keep the newcomer waiting for nothing.
  return WriteAll(fd.Get(), kRaiseRequest, timeoutMs);
}

}  // namespace platform::instance
