// Helpers of the window-manager tests: a running window system on the headless back end and
// a virtual clock with the harness's scripted user, and a window class that records every
// message and lets a test answer it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "ScriptedUser.h"
#include "backend/headless/HeadlessBackend.h"
#include "clock/Clock.h"
#include "gdi/Gdi.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace wintest {

struct Call {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// What the recording procedure saw, and how it answers: a handler for one window, else the
// handler for all, else the default procedure.
struct Recording {
  std::vector<Call> calls;
  std::map<HWND, Handler> perWindow;
  Handler all;
};

inline Recording& Rec() {
  static Recording recording;
  return recording;
}

inline LRESULT RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Rec().calls.push_back(Call{hwnd, msg, wParam, lParam});
  const auto it = Rec().perWindow.find(hwnd);
  if (it != Rec().perWindow.end() && it->second) {
    const Handler handler = it->second;  // a copy: the handler may replace itself
    if (auto result = handler(hwnd, msg, wParam, lParam)) return *result;
  } else if (Rec().all) {
    const Handler handler = Rec().all;
    if (auto result = handler(hwnd, msg, wParam, lParam)) return *result;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

inline constexpr const char16_t* kRecorder = u"Recorder";

class WindowManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    Rec() = Recording{};
    platform::window::Start(backend, clock);
    WNDCLASS wc{};
    wc.lpfnWndProc = &RecorderProc;
    wc.lpszClassName = kRecorder;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  void TearDown() override {
    user.DumpFramesIfFailed();
    platform::window::Stop();
    Rec() = Recording{};
  }

  // Input at the present moment of the virtual clock; Pump() lets it through the queue.
  harness::ScriptedUser& Now() { return user.At(clock.NowMs()); }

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

  // Dispatches until the queue, the paints and the presenting are done.
  void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  // The messages a window got, in order, keeping only those listed (all when empty).
  std::vector<UINT> MessagesOf(HWND hwnd, std::vector<UINT> only = {}) const {
    std::vector<UINT> out;
    for (const Call& c : Rec().calls) {
      if (c.hwnd != hwnd) continue;
      if (only.empty() || std::find(only.begin(), only.end(), c.msg) != only.end())
        out.push_back(c.msg);
    }
    return out;
  }
  std::vector<Call> CallsOf(UINT msg) const {
    std::vector<Call> out;
    for (const Call& c : Rec().calls) {
      if (c.msg == msg) out.push_back(c);
    }
    return out;
  }

  platform::VirtualClock clock;
  platform::headless::HeadlessBackend backend{clock};
  harness::ScriptedUser user{backend, clock};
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

}  // namespace wintest
