// Run states: one per run, ended by Stop after the last window is gone, newest first, and
// never seen by the next run.
#include "window/RunState.h"

#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "window/WindowSystem.h"

namespace norvale::test {
namespace {

std::vector<std::string>& Ended() {
  static std::vector<std::string> ended;
  return ended;
}

// A state that notes when it ends and whether a window was still alive then.
struct Counter {
  int value = 0;
  HWND window = nullptr;
  ~Counter() {
    Ended().push_back(std::string("counter") + (IsWindow(window) ? " with window" : ""));
  }
};
struct Later {
  ~Later() { Ended().push_back("later"); }
};

using RunStateTest = WindowManagerTest;

TEST_F(RunStateTest, IsOnePerRunAndEndsAfterTheWindowsNewestFirst) {
  Ended().clear();
  auto& counter = platform::window::RunState<Counter>();
  counter.value = 7;
  counter.window = TopLevel({0, 0, 10, 10});
  platform::window::RunState<Later>();
  EXPECT_EQ(&platform::window::RunState<Counter>(), &counter);
  EXPECT_EQ(platform::window::RunState<Counter>().value, 7);

  platform::window::Stop();
  EXPECT_EQ(Ended(), (std::vector<std::string>{"later", "counter"}));

  // The next run starts without anything of the last one.
  platform::window::Start(backend, clock);
  EXPECT_EQ(platform::window::RunState<Counter>().value, 0);
}

}  // namespace
}  // namespace norvale::test
