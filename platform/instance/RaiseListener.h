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
// removed first) with mode 0600. Only the holder of the instance lock may call it, since it
// takes the path over. Null and why in `why` on failure.
UniqueFd ListenOn(const std::string& path, std::string* why);

class RaiseListener {
public:
  // Serves `listening` until destroyed. Each connection from a process of user `allowedUid`
  // that sends "raise\n" within `readTimeoutMs` gets `onRaise` called and then "ok\n";
  // connections from other users are closed unanswered. `onRaise` runs on the listener's
  // thread and should only set a flag and wake the user-interface thread.
  RaiseListener(UniqueFd listening, uid_t allowedUid, std::function<void()> onRaise,
                int readTimeoutMs);
  // Stops the thread (it is woken through a pipe) and waits for it.
  ~RaiseListener();
  RaiseListener(const RaiseListener&) = delete;
  RaiseListener& operator=(const RaiseListener&) = delete;

  // False if the thread could not start, in which case nobody is answered.
  bool Running() const { return m_thread.joinable(); }

private:
  void Serve();
  void Answer(int connection);

  UniqueFd m_listening;
  UniqueFd m_stopRead;
  UniqueFd m_stopWrite;
  uid_t m_allowedUid;
  std::function<void()> m_onRaise;
  int m_readTimeoutMs;
  std::thread m_thread;
};

}  // namespace platform::instance
