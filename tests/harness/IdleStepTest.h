// A test fixture for dialogs run with their own modal loop on the headless back end and the
// virtual clock: the window system started for each test, steps taken one each time the program
// waits for input, input placed at the present moment through the scripted user, frames dumped when
// a test fails.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "ScriptedUser.h"
#include "WindowQueries.h"
#include "backend/headless/HeadlessBackend.h"
#include "clock/Clock.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace harness {

class IdleStepTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::window::Start(backend, clock);
    user = std::make_unique<ScriptedUser>(backend, clock);
    user->OnIdle([this] { return RunNextStep(); });
  }
  void TearDown() override {
    user->DumpFramesIfFailed();
    user.reset();
    platform::window::Stop();
  }

  // A step taken the next time the program waits for input; each wait takes one step.
  void Then(std::function<void()> step) { m_steps.push_back(std::move(step)); }
  std::size_t StepsLeft() const { return m_steps.size(); }
  // Drops the steps not yet taken (for a test whose loop ended before they were needed).
  void ClearSteps() { m_steps.clear(); }

  // Input at the present moment of the virtual clock.
  ScriptedUser& Now() { return user->At(clock.NowMs()); }
  void TapAt(POINT pt) { Now().ClickAt(pt.x, pt.y); }
  void Tap(HWND hwnd) { TapAt(Centre(WindowRect(hwnd))); }
  void Key(unsigned vk, bool shift = false) { Now().Key(vk, shift); }
  // The desktop window's close button.
  void CloseRequest() { Now().Close(); }

  platform::VirtualClock clock;
  platform::headless::HeadlessBackend backend{clock};
  std::unique_ptr<ScriptedUser> user;

private:
  bool RunNextStep() {
    if (m_steps.empty()) return false;
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    step();
    return true;
  }

  std::deque<std::function<void()>> m_steps;
};

}  // namespace harness
