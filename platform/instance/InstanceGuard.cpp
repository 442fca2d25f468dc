// The first instance's lock and listener, and their orderly release.
#include "instance/InstanceGuard.h"

#include <unistd.h>

namespace platform::instance {

InstanceGuard::InstanceGuard(UniqueFd lock, std::string lockPath, std::string socketPath, uid_t uid,
                             std::function<void()> onRaise, int readTimeoutMs)
    : m_lock(std::move(lock)),
      m_lockPath(std::move(lockPath)),
      m_socketPath(std::move(socketPath)) {
  UniqueFd listening = ListenOn(m_socketPath, &m_listenFailure);
  if (!listening.Valid()) return;
  m_listener =
      std::make_unique<RaiseListener>(std::move(listening), uid, std::move(onRaise), readTimeoutMs);
  if (!m_listener->Running()) m_listenFailure = "the listener thread could not start";
}

InstanceGuard::~InstanceGuard() {
  if (m_listener == nullptr) return;
  m_listener.reset();
  // Ours to remove: nobody else binds the path while we hold the lock.
  ::unlink(m_socketPath.c_str());
}

}  // namespace platform::instance
