// The running instance's side of the raise protocol: a small thread that answers later starts
// of the same program on the instance's Unix socket.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "instance/UniqueFd.h"

namespace platform::instance {

// Binds and listens on a Unix socket at `path` (a socket file left by a killed instance is
// removed first) with mode 0600, with as long a queue of waiting connections as the system
// allows, so starts made while the instance is stopped or busy all reach it. Only the holder of
// the instance lock may call it, since it takes the path over. Null and why in `why` on failure.
UniqueFd ListenOn(const std::string& path, std::string* why);

// Called with the activation token of the start that asked (empty: it brought none).
using RaiseHandler = std::function<void(std::string activationToken)>;

class RaiseListener {
public:
  // At most this many connections are read at once; more wait in the socket's queue.
  static constexpr std::size_t kMaxOpenConnections = 32;
  // How long accepting pauses when the process has no descriptor left for a connection.
  static constexpr int kAcceptPauseMs = 100;

  // Serves `listening` until destroyed. Each connection from a process of user `allowedUid`
  // that sends a raise request within `readTimeoutMs` of being taken gets `onRaise` called with
  // its token and then "ok\n"; connections from other users are closed unanswered. Connections
  // are read side by side, so one that says nothing holds up no other. `onRaise` runs on the
  // listener's thread and should only set a flag and wake the user-interface thread.
  RaiseListener(UniqueFd listening, uid_t allowedUid, RaiseHandler onRaise, int readTimeoutMs);
  // Stops the thread (it is woken through a pipe) and waits for it.
  ~RaiseListener();
  RaiseListener(const RaiseListener&) = delete;
  RaiseListener& operator=(const RaiseListener&) = delete;

  // False if the thread could not start, in which case nobody is answered and StartFailure()
  // says why (its stop pipe or the thread itself could not be made, with the system's reason).
  bool Running() const { return m_thread.joinable(); }
  const std::string& StartFailure() const { return m_startFailure; }

private:
  void Serve();

  UniqueFd m_listening;
  UniqueFd m_stopRead;
  UniqueFd m_stopWrite;
  uid_t m_allowedUid;
  RaiseHandler m_onRaise;
  int m_readTimeoutMs;
  std::string m_startFailure;
  std::thread m_thread;
};

}  // namespace platform::instance
