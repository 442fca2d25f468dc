// The idle-priority wait between attempts.
#include "instance/IdleWait.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <system_error>
#include <thread>

#include "win/QuietThread.h"

namespace platform::instance {
namespace {

void LowerThisThreadToIdle() {
  sched_param none{};
  if (::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &none) == 0) return;
  // On Linux the nice value is per thread, and PRIO_PROCESS with 0 names the calling one.
  ::setpriority(PRIO_PROCESS, 0, 19);
}

}  // namespace

void WaitAtIdlePriority(const std::function<void(int ms)>& sleep, int ms) {
  try {
    std::thread waiter = StartQuietThread([&sleep, ms] {
      LowerThisThreadToIdle();
      sleep(ms);
    });
    waiter.join();
  } catch (const std::system_error&) {
    sleep(ms);
  }
}

}  // namespace platform::instance
