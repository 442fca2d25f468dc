// Running the program on a thread of its own with a deep stack (see ProgramThread.h).
#include "start/ProgramThread.h"

#include <pthread.h>

#include <exception>

#include "win/QuietThread.h"

namespace platform::start {

namespace {

struct Call {
  explicit Call(const std::function<int()>& b) : body(b) {}
  const std::function<int()>& body;
  int result = 0;
  std::exception_ptr error;
};

void* Enter(void* arg) {
  auto* call = static_cast<Call*>(arg);
  try {
    call->result = call->body();
  } catch (...) {
    call->error = std::current_exception();
  }
  return nullptr;
}

}  // namespace

int RunOnProgramThread(const std::function<int()>& body) {
  Call call(body);
  pthread_attr_t attr;
  if (::pthread_attr_init(&attr) != 0) return body();
  pthread_t thread{};
  const bool started = ::pthread_attr_setstacksize(&attr, kProgramStackBytes) == 0 &&
                       ::pthread_create(&thread, &attr, &Enter, &call) == 0;
  ::pthread_attr_destroy(&attr);
  if (!started) return body();  // no room for the deep stack: the ordinary one still serves
  {
    // This thread only waits for the program thread: a signal sent to the process is for the
    // termination watcher (start/TerminationSignals.h) or, left to its default, ends the process
    // whichever thread takes it.
    SignalsBlocked blocked;
    ::pthread_join(thread, nullptr);
  }
  if (call.error) std::rethrow_exception(call.error);
  return call.result;
}

}  // namespace platform::start
