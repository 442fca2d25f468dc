// Calls nested deeper than their thread's stack holds: each starts with room, on a fresh segment
// where the stack runs low; exceptions come back out through every segment; once the segments'
// budget is spent, the lack of room is said instead of the stack overflowing.
#include "window/StackRoom.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

using platform::window::CallWithStackRoom;
using platform::window::HasRoomForACall;
using platform::window::StackSegmentsInUse;

// Runs `body` on a thread with a stack of `bytes`, as the program runs on its own thread.
void OnThreadWithStack(std::size_t bytes, void (*body)(void*), void* arg) {
  struct Call {
    void (*body)(void*);
    void* arg;
  } call{body, arg};
  pthread_attr_t attr;
  ASSERT_EQ(::pthread_attr_init(&attr), 0);
  ASSERT_EQ(::pthread_attr_setstacksize(&attr, bytes), 0);
  pthread_t thread{};
  ASSERT_EQ(::pthread_create(
                &thread, &attr,
                [](void* p) -> void* {
                  auto* c = static_cast<Call*>(p);
                  c->body(c->arg);
                  return nullptr;
                },
                &call),
            0);
  ::pthread_attr_destroy(&attr);
  ::pthread_join(thread, nullptr);
}

// A level of the descent: a few kilobytes of its own on the stack, then the next level inside.
struct Descent {
  int levels = 0;
  int reached = 0;
  int deepestSegments = 0;
  int unwound = 0;  // levels whose locals were destroyed on the way back
  bool throwAtTheBottom = false;
  bool stopWhenNoRoom = false;
  bool refused = false;
};

struct Unwinds {
  Descent& d;
  ~Unwinds() { ++d.unwound; }
};

void Descend(Descent& d, int level) {
  const Unwinds counted{d};
  volatile char local[4096];
  std::memset(const_cast<char*>(local), level & 0x7F, sizeof local);
  d.reached = level;
  d.deepestSegments = std::max(d.deepestSegments, StackSegmentsInUse());
  if (level == d.levels) {
    if (d.throwAtTheBottom) throw std::runtime_error("from the bottom");
    return;
  }
  if (d.stopWhenNoRoom && !HasRoomForACall()) {
    d.refused = true;
    return;
  }
  CallWithStackRoom([&] { Descend(d, level + 1); });
  // The frame is intact after the call came back from another stack.
  EXPECT_EQ(local[0], level & 0x7F);
}

TEST(StackRoom, CallsNestFarDeeperThanTheThreadsStackAndComeBack) {
  Descent d;
  d.levels = 20000;  // some 80 MB of frames, on a 1 MB stack
  OnThreadWithStack(
      std::size_t{1} << 20, [](void* p) { Descend(*static_cast<Descent*>(p), 0); }, &d);
  EXPECT_EQ(d.reached, d.levels);
  EXPECT_GT(d.deepestSegments, 10);
  EXPECT_EQ(d.unwound, d.levels + 1);
  EXPECT_EQ(StackSegmentsInUse(), 0);
}

TEST(StackRoom, AnExceptionComesBackThroughEverySegment) {
  Descent d;
  d.levels = 5000;
  d.throwAtTheBottom = true;
  struct Outcome {
    Descent* d;
    std::string caught;
  } outcome{&d, ""};
  OnThreadWithStack(
      std::size_t{1} << 20,
      [](void* p) {
        auto* o = static_cast<Outcome*>(p);
        try {
          Descend(*o->d, 0);
        } catch (const std::runtime_error& e) {
          o->caught = e.what();
        }
        EXPECT_EQ(StackSegmentsInUse(), 0);
      },
      &outcome);
  EXPECT_EQ(outcome.caught, "from the bottom");
  EXPECT_GT(d.deepestSegments, 2);
  EXPECT_EQ(d.unwound, d.levels + 1);
}

// With an address-space limit the segments take at most a quarter of it; past that, room is
// refused and the descent ends where it is, without running off a stack. In a process of its
// own, whose limit is its own. The sanitizers reserve terabytes of address space, so no limit
// can be set under them.
TEST(StackRoom, PastTheBudgetRoomIsRefusedInsteadOfOverflowing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
#endif
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A limit well above what the process uses now, whose quarter holds a few segments.
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = std::size_t{512} << 20;
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
    if (platform::window::StackSegmentBudget() != limit.rlim_cur / 4) ::_exit(3);
    Descent d;
    d.levels = 1000000;
    d.stopWhenNoRoom = true;
    OnThreadWithStack(
        std::size_t{1} << 20, [](void* p) { Descend(*static_cast<Descent*>(p), 0); }, &d);
    // 128 MB of budget in 4 MB segments: tens of thousands of 4 KB levels, not a million.
    if (!d.refused) ::_exit(4);
    if (d.reached < 10000 || d.reached > 40000) ::_exit(5);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
