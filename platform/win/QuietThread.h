// Helper threads that never take the process's signals.
//
// A signal sent to the process (SIGTERM, Ctrl+C's SIGINT) goes to any one thread that does not
// block it. The desktop window's library turns such a signal into a quit request, but only the
// thread that waits for its events wakes up to read it: a helper thread that took the signal
// would leave the program waiting. Helpers are therefore started with every signal blocked.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <thread>
#include <utility>

namespace platform {

// Blocks every signal in the calling thread for its lifetime, then restores the mask. A thread
// started meanwhile inherits the blocked mask.
class SignalsBlocked {
public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &m_previous);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
  sigset_t m_previous;
};

// A std::thread that blocks every signal from its first instruction on.
template <typename F>
std::thread StartQuietThread(F&& body) {
  SignalsBlocked blocked;
  return std::thread(std::forward<F>(body));
}

}  // namespace platform
