// Waiting between attempts to reach the running instance, at idle priority, so a starting
// instance that competes for the processor is not slowed by the newcomer.
#pragma once

#include <functional>

namespace platform::instance {

// Calls `sleep(ms)` on a short-lived thread of its own that has first dropped to idle priority
// (SCHED_IDLE, or nice 19 where that is refused), and returns when it has ended. Linux lets an
// unprivileged thread lower its priority but not raise it again, so lowering the caller's own
// and "restoring" it afterwards would leave the program's user-interface thread at idle for
// good; the caller's priority is never touched. If no thread can be started, `sleep` runs on the
// caller at its own priority. `sleep` must not throw.
void WaitAtIdlePriority(const std::function<void(int ms)>& sleep, int ms);

}  // namespace platform::instance
