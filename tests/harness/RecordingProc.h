// A window procedure that records every message it gets and lets a test answer it: a handler for
// one window, else the handler for all. The window tests use it as a window class's procedure
// (unanswered messages go to the default procedure); the dialog tests as a dialog procedure
// (unanswered messages take the dialog tests' defaults).
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "window/Window.h"

namespace norvale::test {

struct Call {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Answers a message (a value) or leaves it to the procedure's defaults (nothing).
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// What the recording procedure saw, and how it answers.
struct Recording {
  std::vector<Call> calls;
  std::map<HWND, Handler> perWindow;
  Handler all;

  // The messages a window got, in order, keeping only those listed (all when empty).
  std::vector<UINT> MessagesOf(HWND hwnd, const std::vector<UINT>& only = {}) const {
    std::vector<UINT> out;
    for (const Call& c : calls) {
      if (c.hwnd != hwnd) continue;
      if (only.empty() || std::find(only.begin(), only.end(), c.msg) != only.end())
        out.push_back(c.msg);
    }
    return out;
  }
  // Every call of one message, to any window.
  std::vector<Call> CallsOf(UINT msg) const {
    std::vector<Call> out;
    for (const Call& c : calls) {
      if (c.msg == msg) out.push_back(c);
    }
    return out;
  }
};

// The one recording: a window procedure is a plain function. Fixtures reset it around each test.
inline Recording& Rec() {
  static Recording recording;
  return recording;
}

// Records the call, then asks the window's own handler, else the handler for all.
inline std::optional<LRESULT> RecordAndAnswer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Recording& rec = Rec();
  rec.calls.push_back(Call{hwnd, msg, wParam, lParam});
  const auto it = rec.perWindow.find(hwnd);
  // A copy of the handler: it may replace itself.
  const Handler handler = it != rec.perWindow.end() && it->second ? it->second : rec.all;
  if (handler) return handler(hwnd, msg, wParam, lParam);
  return std::nullopt;
}

// As a window class's procedure: what no handler answers goes to the default procedure.
inline LRESULT RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (auto answer = RecordAndAnswer(hwnd, msg, wParam, lParam)) return *answer;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace norvale::test
