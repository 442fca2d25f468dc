// SIGTERM and SIGINT end the process at once (see TerminationSignals.h).
//
// The end is _exit after flushing stdio, not exit: exit would run static destructors while the
// program's thread is still inside a handler using what they destroy. The kernel releases all
// the process holds (the desktop connection, the single-instance lock).
#include "start/TerminationSignals.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

#include "win/QuietThread.h"

namespace platform::start {

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT};

[[noreturn]] void EndNow() {
  std::fflush(nullptr);
  ::_exit(0);
}

// Used only when no watcher thread could be started: a handler may call nothing but
// async-signal-safe functions, and _exit is one.
void EndFromHandler(int /*signal*/) {
  ::_exit(0);
}

}  // namespace

void EndProcessOnTerminationSignals() {
  sigset_t watched;
  sigemptyset(&watched);
  bool any = false;
  for (const int sig : kTerminationSignals) {
    struct sigaction current {};
    if (::sigaction(sig, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    sigaddset(&watched, sig);
    any = true;
  }
  if (!any) return;

  ::pthread_sigmask(SIG_BLOCK, &watched, nullptr);
  try {
    StartQuietThread([watched] {
      int sig = 0;
      while (::sigwait(&watched, &sig) != 0) {
      }
      EndNow();
    }).detach();
    return;
  } catch (const std::system_error&) {
  }
  struct sigaction end {};
  end.sa_handler = &EndFromHandler;
  sigemptyset(&end.sa_mask);
  for (const int sig : kTerminationSignals) {
    if (sigismember(&watched, sig)) ::sigaction(sig, &end, nullptr);
  }
  ::pthread_sigmask(SIG_UNBLOCK, &watched, nullptr);
}

}  // namespace platform::start
