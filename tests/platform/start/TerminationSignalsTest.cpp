// SIGTERM and SIGINT end a process that is busy (as in a long playback) at once with status 0,
// with or without the watcher thread; a SIGINT ignored from the start stays ignored. Each case
// runs in a child process of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "start/TerminationSignals.h"
#include "win/QuietThread.h"

namespace {

constexpr int kWorkDoneStatus = 3;  // the child's busy work ran to its end: no signal ended it

struct Outcome {
  bool ended = false;  // within the test's patience
  int status = 0;
};

// Waits for the child, giving up (and killing it) after ten seconds.
Outcome Reap(pid_t child) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return {true, status};
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return {};
}

struct Case {
  const char* name;
  bool threadsFail;   // no watcher thread can be started
  bool ignoreSigint;  // SIGINT is ignored when the process starts
  int first;          // the signal sent first
  bool firstEnds;     // whether it ends the process
};

TEST(TerminationSignals, EndTheBusyProcessAtOnceWithStatusZero) {
  const Case cases[] = {
      {"SIGTERM", false, false, SIGTERM, true},
      {"SIGINT", false, false, SIGINT, true},
      {"SIGTERM without a watcher thread", true, false, SIGTERM, true},
      {"SIGINT without a watcher thread", true, false, SIGINT, true},
      {"SIGINT ignored from the start", false, true, SIGINT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      if (c.ignoreSigint) ::signal(SIGINT, SIG_IGN);
      platform::HelperThreadsFailToStart() = c.threadsFail;
      platform::start::EndProcessOnTerminationSignals();
      if (!c.threadsFail) {
        // A helper started afterwards must not take the signals either.
        platform::StartQuietThread([] { ::sleep(60); }).detach();
      }
      const char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
      // Busy for 30 s, as the program is in a long slideshow.
      for (int i = 0; i < 300; ++i) {
        const timespec tenth{0, 100'000'000};
        ::clock_nanosleep(CLOCK_MONOTONIC, 0, &tenth, nullptr);
      }
      ::_exit(kWorkDoneStatus);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, c.first), 0);
    if (!c.firstEnds) {
      // Still running a moment later, then SIGTERM ends it.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      int status = 0;
      EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the ignored signal ended it";
      ASSERT_EQ(::kill(child, SIGTERM), 0);
    }
    const Outcome outcome = Reap(child);
    ASSERT_TRUE(outcome.ended) << "the signal did not end the process";
    ASSERT_TRUE(WIFEXITED(outcome.status))
        << "killed by signal " << (WIFSIGNALED(outcome.status) ? WTERMSIG(outcome.status) : 0);
    EXPECT_EQ(WEXITSTATUS(outcome.status), 0);
  }
}

}  // namespace
