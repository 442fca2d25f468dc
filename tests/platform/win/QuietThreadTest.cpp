// Helper threads: started with every signal blocked, and when none can be started the work is
// done on the calling thread instead, before the rest; either way both parts run to their end.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "win/QuietThread.h"

namespace {

// Sets a process-wide switch for the length of a scope. The destructor turns it off even when the
// scope is left early, so a forced failure can't reach later tests. It resets to false, not to the
// earlier value, so instances should not be nested.
class FailingStarts {
public:
  explicit FailingStarts(bool fail) { platform::HelperThreadsFailToStart() = fail; }
  ~FailingStarts() { platform::HelperThreadsFailToStart() = false; }
};

bool SigtermBlockedHere() {
  sigset_t mask;
  // With a null set the first argument is ignored and the call only reads the calling thread's
  // mask, so asking changes nothing.
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, SIGTERM) == 1;
}

TEST(QuietThread, RunAlongsideDoesBothPartsWithOrWithoutAHelper) {
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "no thread can be started" : "threads start");
    FailingStarts starts(fail);
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id asideOn;
    bool asideQuiet = false;
    bool asideDoneBeforeHere = false;
    bool asideDone = false;
    platform::RunAlongside(
        [&] {
          asideOn = std::this_thread::get_id();
          asideQuiet = SigtermBlockedHere();
          asideDone = true;
        },
        [&] { asideDoneBeforeHere = asideDone; });
    EXPECT_TRUE(asideDone);
    // The order of the two parts is checked only in the fallback, where the aside part must finish
    // on the caller first.
    if (fail) {
      EXPECT_EQ(asideOn, caller);
      EXPECT_TRUE(asideDoneBeforeHere);
    } else {
      EXPECT_NE(asideOn, caller);
      EXPECT_TRUE(asideQuiet) << "a helper must not take the process's signals";
    }
    EXPECT_FALSE(SigtermBlockedHere()) << "the caller's mask is as it was";
  }
}

TEST(QuietThread, AFailureHereIsThrownOnOnceTheHelperHasEnded) {
  std::atomic<bool> asideDone{false};
  EXPECT_THROW(platform::RunAlongside(
                   [&] {
                     // The other part throws at once while this one sleeps, so an exception let
                     // out before the helper had ended would find asideDone still false.
                     std::this_thread::sleep_for(std::chrono::milliseconds(20));
                     asideDone = true;
                   },
                   [] { throw std::runtime_error("here"); }),
               std::runtime_error);
  EXPECT_TRUE(asideDone);
}

}  // namespace
