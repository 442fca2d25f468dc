// A test fixture for dialogs run with their own modal loop: the running window system of
// WindowSystemTest, with steps taken one each time the program waits for input and input placed
// at the present moment through the scripted user.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "WindowQueries.h"
#include "WindowSystemTest.h"
#include "window/Window.h"

namespace norvale::test {

class IdleStepTest : public WindowSystemTest {
protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    user.OnIdle([this] { return RunNextStep(); });
  }
  // The steps not taken are dropped before the window system stops: none runs in its ending.
  void TearDown() override {
    ClearSteps();
    WindowSystemTest::TearDown();
  }

  // A step taken the next time the program waits for input; each wait takes one step.
  void Then(std::function<void()> step) { m_steps.push_back(std::move(step)); }
  std::size_t StepsLeft() const { return m_steps.size(); }
  // Drops the steps not yet taken (for a test whose loop ended before they were needed).
  void ClearSteps() { m_steps.clear(); }

  // Input at the present moment of the virtual clock.
  void TapAt(POINT pt) { Now().ClickAt(pt.x, pt.y); }
  void Tap(HWND hwnd) { TapAt(Centre(WindowRect(hwnd))); }
  void Key(unsigned vk, bool shift = false) { Now().Key(vk, shift); }
  // The desktop window's close button.
  void CloseRequest() { Now().Close(); }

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

}  // namespace norvale::test
