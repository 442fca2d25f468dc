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
#include "IdleStepTest.h"
#include "afx/Afx.h"
#include "backend/headless/HeadlessBackend.h"
#include "clock/Clock.h"
#include "dialog/Dialog.h"
#include "window/WindowSystem.h"

namespace norvale::test {

// The application object is named after this "executable", so box captions read kAppName.
inline constexpr const char* kExePath = "/opt/norvale-tests/AfxTest.exe";
inline constexpr const char16_t* kAppName = u"AfxTest";

struct SeenBox {
  std::u16string caption;
  std::u16string text;
  UINT type = 0;
  HWND owner = nullptr;
};

inline POINT Centre(HWND hwnd) {
  return Centre(WindowRect(hwnd));
}

class AfxAppTest : public IdleStepTest {
protected:
  void SetUp() override {
    app.SetNameFromExecutable(kExePath);
    IdleStepTest::SetUp();
  }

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

  CWinApp app;
};

// An AfxAppTest with a plain window class ("AfxPlain", the default procedure) for popups.
class PlainWindowTest : public AfxAppTest {
protected:
  static LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  void SetUp() override {
    AfxAppTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.lpszClassName = u"AfxPlain";
    ASSERT_NE(::RegisterClass(&wc), 0);
  }
  // A visible popup of the plain class at `r`.
  static HWND Popup(const RECT& r, DWORD style = 0, HWND owner = nullptr) {
    return ::CreateWindowEx(0, u"AfxPlain", u"", WS_POPUP | WS_VISIBLE | style, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, owner, nullptr, nullptr, nullptr);
  }
};

}  // namespace norvale::test
