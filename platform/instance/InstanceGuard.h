// What the first instance holds for as long as it runs: the lock that tells later starts it is
// there, and the listener that lets them ask it to come to the front.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "instance/RaiseListener.h"
#include "instance/UniqueFd.h"

namespace platform::instance {

class InstanceGuard {
public:
  // Made by CheckSingleInstance once `lock` holds the flock on the file at `lockPath`. It does
  // not listen yet: a later start that reaches the socket takes its request as delivered and
  // ends, so until Listen() later starts find nobody, wait and try again, as they would before
  // the running instance has a window to bring up.
  InstanceGuard(UniqueFd lock, std::string lockPath, std::string socketPath, uid_t uid,
                RaiseHandler onRaise, int readTimeoutMs);
  // Starts answering later starts on `socketPath`: call it once the instance's window exists.
  // When that fails the lock is still held (later starts then retry and start on their own) and
  // ListenFailure() says why. True when listening; calling it again changes nothing.
  bool Listen();
  // Stops the listener and removes the socket file, then lets go of the lock. The program
  // destroys it as soon as its main window begins to close, so a start made meanwhile opens a
  // window of its own instead of handing over to a copy that is about to end. The lock file
  // stays: removing it would let a start that opened it just before take a lock on a file
  // nobody else can see any more. (A killed process needs none of this: the kernel drops its
  // flock, and the next first instance replaces the stale socket.)
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  const std::string& LockPath() const { return m_lockPath; }
  const std::string& SocketPath() const { return m_socketPath; }
  bool Listening() const { return m_listener != nullptr && m_listener->Running(); }
  const std::string& ListenFailure() const { return m_listenFailure; }

private:
  // Declared first so it is released last, after the socket is gone.
  UniqueFd m_lock;
  std::string m_lockPath;
  std::string m_socketPath;
  uid_t m_uid;
  RaiseHandler m_onRaise;
  int m_readTimeoutMs;
  std::string m_listenFailure;
  std::unique_ptr<RaiseListener> m_listener;
};

}  // namespace platform::instance
