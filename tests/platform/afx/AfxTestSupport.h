// Helpers of the afx tests that run dialogs: a window system on the headless back end and a
// virtual clock, the tests' application object, steps taken each time the program waits for
// input, input placed at the present moment, and the message boxes that were shown.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AfxTestIds.h"
#include "ScriptedUser.h"
#include "afx/Afx.h"
#include "backend/headless/HeadlessBackend.h"
#include "dialog/Dialog.h"
#include "window/Clock.h"
#include "window/WindowSystem.h"

// Rectangles read as their four sides in a failure message.
inline void PrintTo(const RECT& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace afxtest {

// The application object is named after this "executable", so box captions read kAppName.
inline constexpr const char* kExePath = "/opt/norvale-tests/AfxTest.exe";
inline constexpr const char16_t* kAppName = u"AfxTest";

struct SeenBox {
  std::u16string caption;
  std::u16string text;
  UINT type = 0;
  HWND owner = nullptr;
};

inline POINT Centre(const RECT& r) {
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
inline POINT Centre(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return Centre(r);
}

inline std::u16string TextOf(HWND hwnd) {
  WCHAR buffer[256] = {};
  ::GetWindowText(hwnd, buffer, 256);
  return buffer;
}

class WindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    app.SetNameFromExecutable(kExePath);
    platform::window::Start(backend, clock);
    user = std::make_unique<harness::ScriptedUser>(backend, clock);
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

  // A step that records the innermost open message box (failing when there is none) and
  // closes it with Enter.
  void ThenAnswerBox(std::vector<SeenBox>* seen) {
    Then([this, seen] {
      const auto boxes = platform::dialog::OpenMessageBoxes();
      ASSERT_FALSE(boxes.empty()) << "no message box is open";
      const auto& box = boxes.back();
      seen->push_back({box.caption, box.text, box.type, ::GetWindow(box.hwnd, GW_OWNER)});
      Key(VK_RETURN);
    });
  }

  // Input at the present moment of the virtual clock.
  harness::ScriptedUser& Now() { return user->At(clock.NowMs()); }
  void Tap(HWND hwnd) { TapAt(Centre(hwnd)); }
  void TapAt(POINT pt) { Now().ClickAt(pt.x, pt.y); }
  void Key(unsigned vk) { Now().Key(vk); }

  CWinApp app;
  platform::VirtualClock clock;
  platform::headless::HeadlessBackend backend{clock};
  std::unique_ptr<harness::ScriptedUser> user;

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

}  // namespace afxtest
