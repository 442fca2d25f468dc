// Asking the running instance to raise its window.
#include "instance/RaiseRequest.h"

#include <sys/socket.h>

#include <cerrno>

#include "instance/RaiseProtocol.h"
#include "instance/UniqueFd.h"

namespace platform::instance {

RaiseDelivery AskToRaise(const std::string& path, uid_t expectedUid, int timeoutMs,
                         std::string_view activationToken) {
  const SocketName name(path);
  if (!name.Valid()) return RaiseDelivery::Unreached;
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd.Valid()) return RaiseDelivery::Unreached;
  // A local connect either completes at once or fails at once: nobody listens yet
  // (ECONNREFUSED, ENOENT), which is worth trying again later, or the queue of connections not
  // yet taken is full (EAGAIN). It completes even while the running instance is stopped or
  // busy: the kernel queues the connection for it.
  for (;;) {
    if (::connect(fd.Get(), name.Address(), name.Size()) == 0) break;
    if (errno == EINTR) continue;
    return errno == EAGAIN ? RaiseDelivery::Waiting : RaiseDelivery::Unreached;
  }
  const auto peer = PeerUid(fd.Get());
  if (!peer || *peer != expectedUid) return RaiseDelivery::Unreached;
  // The request fits in the socket's buffer, so it is delivered once it is written: the running
  // instance reads it and comes to the front whenever it next runs. Its answer is not waited
  // for, as a stopped instance would keep the newcomer waiting for nothing.
  return WriteAll(fd.Get(), RaiseRequestText(activationToken), timeoutMs)
             ? RaiseDelivery::Delivered
             : RaiseDelivery::Unreached;
}

}  // namespace platform::instance
