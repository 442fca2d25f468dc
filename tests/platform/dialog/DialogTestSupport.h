// Helpers of the dialog tests: the harness's idle-step fixture (a running window system, the
// scripted user, steps run each time the program waits for input) with the harness's recording
// procedure as the dialog procedure, and a writer of template bytes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "IdleStepTest.h"
#include "RecordingProc.h"
#include "TestDialogIds.h"
#include "dialog/Dialog.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "resource/Resource.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace norvale::test {

// The tests' dialog procedure: the harness's recording procedure, and for what no handler
// answers the focus default in WM_INITDIALOG and the end of the dialog with the id of any
// button click.
inline INT_PTR TestDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (auto answer = RecordAndAnswer(hwnd, msg, wParam, lParam)) return *answer;
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(hwnd, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

inline std::vector<Call> CallsOf(UINT msg) {
  return Rec().CallsOf(msg);
}

inline HINSTANCE Res() {
  return platform::resource::ProgramInstance();
}

inline int FocusId() {
  return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0;
}

// The composed screen at a point, as last presented.
inline std::uint32_t ScreenAt(POINT pt) {
  return platform::window::Screen().at(pt.x, pt.y);
}
inline POINT OnScreen(HWND hwnd, POINT client) {
  ClientToScreen(hwnd, &client);
  return client;
}

// A plain top-level window class for owners and backdrops; it paints itself black.
inline LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) {
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(reinterpret_cast<HDC>(wParam), &client,
             static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return TRUE;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
inline constexpr const char16_t* kPlain = u"Plain";

// The dialog tests' fixture: the plain class registered, the recording reset around each test.
class DialogTest : public IdleStepTest {
protected:
  void SetUp() override {
    Rec() = Recording{};
    IdleStepTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.lpszClassName = kPlain;
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  void TearDown() override {
    IdleStepTest::TearDown();
    Rec() = Recording{};
  }

  HWND PlainWindow(RECT r, HWND owner = nullptr) {
    return CreateWindowEx(0, kPlain, u"plain", WS_POPUP | WS_VISIBLE, r.left, r.top,
                          r.right - r.left, r.bottom - r.top, owner, nullptr, nullptr, nullptr);
  }

  INT_PTR RunDialog(WORD id, HWND owner = nullptr, LPARAM param = 0) {
    return DialogBoxParam(Res(), MAKEINTRESOURCE(id), owner, &TestDlgProc, param);
  }
};

// Little-endian template bytes written field by field, remembering where each field starts.
class Bytes {
public:
  Bytes& Word(WORD w) {
    m_data.push_back(static_cast<std::uint8_t>(w & 0xFF));
    m_data.push_back(static_cast<std::uint8_t>(w >> 8));
    return *this;
  }
  Bytes& Dword(DWORD d) {
    return Word(static_cast<WORD>(d & 0xFFFF)).Word(static_cast<WORD>(d >> 16));
  }
  Bytes& String(std::u16string_view s) {
    for (char16_t c : s) Word(c);
    return Word(0);
  }
  Bytes& Ordinal(WORD value) { return Word(0xFFFF).Word(value); }
  Bytes& Align() {
    while (m_data.size() % 4) m_data.push_back(0);
    return *this;
  }
  Bytes& Mark(std::size_t* at) {
    *at = m_data.size();
    return *this;
  }
  // A header: style, no extended style, the item count, position and size, no menu, the
  // default class, the caption, and with DS_SETFONT the font.
  Bytes& Header(DWORD style, WORD count, RECT dlu, std::u16string_view caption) {
    Dword(style).Dword(0).Word(count);
    Word(static_cast<WORD>(dlu.left)).Word(static_cast<WORD>(dlu.top));
    Word(static_cast<WORD>(dlu.right)).Word(static_cast<WORD>(dlu.bottom));
    Word(0).Word(0).String(caption);
    if (style & DS_SETFONT) Word(8).String(u"System");
    return *this;
  }
  // A control with its class as a name and a text title.
  Bytes& Item(DWORD style, RECT dlu, WORD id, std::u16string_view cls, std::u16string_view title) {
    Align().Dword(style).Dword(0);
    Word(static_cast<WORD>(dlu.left)).Word(static_cast<WORD>(dlu.top));
    Word(static_cast<WORD>(dlu.right)).Word(static_cast<WORD>(dlu.bottom));
    return Word(id).String(cls).String(title).Word(0);
  }
  std::vector<std::uint8_t> Cut(std::size_t size) const {
    return {m_data.begin(), m_data.begin() + static_cast<long>(size)};
  }
  std::vector<std::uint8_t>& Data() { return m_data; }

private:
  std::vector<std::uint8_t> m_data;
};

}  // namespace norvale::test
