// A test fixture for dialogs run with their own modal loop on the headless back end and the
// virtual clock: the window system started for each test, steps taken one each time the program
// waits for input, input placed at the present moment, and small geometry helpers.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "ScriptedUser.h"
#include "backend/headless/HeadlessBackend.h"
#include "clock/Clock.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

// Rectangles read as their four sides in a failure message.
inline void PrintTo(const RECT& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace harness {

inline POINT Centre(const RECT& r) {
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline RECT WindowRect(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return r;
}

inline std::u16string TextOf(HWND hwnd) {
  WCHAR buffer[256] = {};
  ::GetWindowText(hwnd, buffer, 256);
  return buffer;
}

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
