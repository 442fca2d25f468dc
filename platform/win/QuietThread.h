// Helper threads that never take the process's signals, and may fail to start.
//
// A signal sent to the process (SIGTERM, Ctrl+C's SIGINT) goes to any one thread that does not
// block it. The program's termination watcher waits for those signals on a thread of its own
// (start/TerminationSignals.h); helpers block every signal as well, so none is taken in the middle
// of their work by a handler a library may have installed.
//
// Starting a thread can fail (no room left for its stack under an address-space limit, too many
// threads): every helper is a nicety the program can do without, so each caller has a way on
// without it.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <system_error>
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

// For tests: while true, every helper thread fails to start as it does when the system has no
// room for one (StartQuietThread throws std::system_error).
inline std::atomic<bool>& HelperThreadsFailToStart() {
  static std::atomic<bool> fail{false};
  return fail;
}

// A std::thread that blocks every signal from its first instruction on. Throws
// std::system_error when no thread can be started.
template <typename F>
std::thread StartQuietThread(F&& body) {
  if (HelperThreadsFailToStart().load()) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                            "helper thread");
  }
  SignalsBlocked blocked;
  return std::thread(std::forward<F>(body));
}

// Runs `aside` on a helper thread while `here` runs on the calling thread, and returns once both
// have ended. Where no helper can be started, `aside` runs on the calling thread first. An
// exception from `here` is thrown on once `aside` has ended.
template <typename Aside, typename Here>
void RunAlongside(Aside&& aside, Here&& here) {
  std::thread helper;
  try {
    // A copy goes to the thread, so `aside` is whole still when starting it fails.
    helper = StartQuietThread(aside);
  } catch (const std::system_error&) {
    aside();
  }
  struct Joiner {
    std::thread& thread;
    ~Joiner() {
      if (thread.joinable()) thread.join();
    }
  } joiner{helper};
  here();
}

}  // namespace platform
