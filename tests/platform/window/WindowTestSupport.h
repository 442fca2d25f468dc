// Helpers of the window-manager tests: the harness's running window system with a window class
// of the harness's recording procedure, which records every message and lets a test answer it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "RecordingProc.h"
#include "WindowSystemTest.h"
#include "gdi/Gdi.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace norvale::test {

inline constexpr const char16_t* kRecorder = u"Recorder";

// The window system on the headless back end, with the recording class registered and the
// recording reset around each test.
class WindowManagerTest : public WindowSystemTest {
protected:
  void SetUp() override {
    Rec() = Recording{};
    WindowSystemTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = &RecorderProc;
    wc.lpszClassName = kRecorder;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  void TearDown() override {
    WindowSystemTest::TearDown();
    Rec() = Recording{};
  }

  HWND TopLevel(RECT r, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0,
                HWND owner = nullptr) {
    return CreateWindowEx(exStyle, kRecorder, u"top", style, r.left, r.top, r.right - r.left,
                          r.bottom - r.top, owner, nullptr, nullptr, nullptr);
  }
  HWND Child(HWND parent, RECT r, int id = 0, DWORD style = WS_CHILD | WS_VISIBLE,
             DWORD exStyle = 0) {
    return CreateWindowEx(
        exStyle, kRecorder, u"child", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
        parent, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
  }

  std::vector<UINT> MessagesOf(HWND hwnd, std::vector<UINT> only = {}) const {
    return Rec().MessagesOf(hwnd, only);
  }
  std::vector<Call> CallsOf(UINT msg) const { return Rec().CallsOf(msg); }
};

// Paints its client area with one colour on WM_PAINT.
inline Handler PaintWith(COLORREF color) {
  return [color](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
  };
}

}  // namespace norvale::test
