// The first instance's lock and listener, and their orderly release.
#include "instance/InstanceGuard.h"

#include <unistd.h>

namespace platform::instance {

InstanceGuard::InstanceGuard(UniqueFd lock, std::string lockPath, std::string socketPath, uid_t uid,
                             RaiseHandler onRaise, int readTimeoutMs)
    : m_lock(std::move(lock)),
      m_lockPath(std::move(lockPath)),
      m_socketPath(std::move(socketPath)),
      m_uid(uid),
      m_onRaise(std::move(onRaise)),
      m_readTimeoutMs(readTimeoutMs) {}

bool InstanceGuard::Listen() {
  if (m_listener != nullptr) return m_listener->Running();
  UniqueFd listening = ListenOn(m_socketPath, &m_listenFailure);
  if (!listening.Valid()) return false;
  m_listener = std::make_unique<RaiseListener>(std::move(listening), m_uid, std::move(m_onRaise),
                                               m_readTimeoutMs);
  if (!m_listener->Running()) m_listenFailure = m_listener->StartFailure();
  return m_listener->Running();
}

InstanceGuard::~InstanceGuard() {
  if (m_listener == nullptr) return;
  m_listener.reset();
  // Ours to remove: nobody else binds the path while we hold the lock.
  ::unlink(m_socketPath.c_str());
}

}  // namespace platform::instance
