// The wait: the program's thread sleeps in poll on the X connection and an eventfd that Wake
// writes from any thread, so an idle program uses no CPU and a wake is never lost.
#pragma once

#include <atomic>

namespace platform::x11 {

class Wakeup {
public:
  Wakeup();
  ~Wakeup();
  Wakeup(const Wakeup&) = delete;
  Wakeup& operator=(const Wakeup&) = delete;

  bool Valid() const { return m_fd >= 0; }

  // Any thread: makes the wait in progress, or the next one, return.
  void Wake();
  // Whether a wake is pending; takes it.
  bool Take() { return m_pending.exchange(false); }

  enum class Woken {
    kReady,   // the connection has something to read, a wake came, or a signal interrupted
    kHangUp,  // the connection reports an error or hang-up
    kPollFailed
  };
  // Blocks until `connection` has something to read or a wake arrives, or for at most
  // `timeoutMs` (-1: no limit).
  Woken Wait(int connection, int timeoutMs);

private:
  int m_fd;
  std::atomic<bool> m_pending{false};
};

}  // namespace platform::x11
