// The test window and the scripted input behind every control test.
#include "ControlFixture.h"

#include <cstdlib>
#include <filesystem>

#include "controls/Controls.h"
#include "gdi/Gdi.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace platform::controls {

ControlFixture* ControlFixture::s_current = nullptr;

std::uint32_t PixelOf(COLORREF color) {
  return (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

ControlFixture::ControlFixture() : m_backend(m_clock) {}

LRESULT ControlFixture::ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ControlFixture* self = s_current;
  if (self && msg == WM_COMMAND) {
    self->m_notes.push_back(
        Notification{LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
    if (HIWORD(wParam) == self->m_destroyOn) DestroyWindow(reinterpret_cast<HWND>(lParam));
    return 0;
  }
  if (self && msg == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(self->m_staticBrush);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void ControlFixture::SetUp() {
  s_current = this;
  window::Start(m_backend, m_clock);
  RegisterControlClasses();
  WNDCLASS wc{};
  wc.lpfnWndProc = ParentProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = u"ControlsTestParent";
  ASSERT_NE(RegisterClass(&wc), 0);
  m_parent = CreateWindowEx(0, u"ControlsTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0,
                            kScreenWidth, kScreenHeight, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(m_parent, nullptr);
  Run();
}

void ControlFixture::TearDown() {
  // A failing test leaves its last frame behind, to be looked at.
  const char* artifacts = std::getenv("NORVALE_TEST_ARTIFACTS");
  if (HasFailure() && artifacts && m_backend.LastFrame()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& ch : name) {
      if (ch == '/') ch = '_';
    }
    std::filesystem::create_directories(artifacts);
    headless::WritePng(std::string(artifacts) + "/" + name + ".png", *m_backend.LastFrame());
  }
  if (m_parent) DestroyWindow(m_parent);
  window::Stop();
  s_current = nullptr;
}

HWND ControlFixture::Make(LPCWSTR className, LPCWSTR text, DWORD style, RECT rect, int id,
                          DWORD exStyle) {
  HWND hwnd =
      CreateWindowEx(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                     rect.right - rect.left, rect.bottom - rect.top, m_parent,
                     reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
  EXPECT_NE(hwnd, nullptr);
  return hwnd;
}

void ControlFixture::Mouse(InputEvent::Kind kind, HWND hwnd, POINT pt, bool shift) {
  ClientToScreen(hwnd, &pt);
  InputEvent ev;
  ev.kind = kind;
  ev.x = pt.x;
  ev.y = pt.y;
  ev.shift = shift;
  m_backend.Schedule(m_clock.NowMs(), ev);
}

void ControlFixture::Down(HWND hwnd, POINT pt, bool shift) {
  Mouse(InputEvent::Kind::MouseDown, hwnd, pt, shift);
}
void ControlFixture::Move(HWND hwnd, POINT pt) {
  Mouse(InputEvent::Kind::MouseMove, hwnd, pt, false);
}
void ControlFixture::Up(HWND hwnd, POINT pt) {
  Mouse(InputEvent::Kind::MouseUp, hwnd, pt, false);
}

void ControlFixture::Click(HWND hwnd, POINT pt, bool shift) {
  Down(hwnd, pt, shift);
  Up(hwnd, pt);
}

void ControlFixture::Keyboard(InputEvent::Kind kind, UINT vk, bool shift, bool ctrl) {
  InputEvent ev;
  ev.kind = kind;
  ev.key = vk;
  ev.shift = shift;
  ev.ctrl = ctrl;
  m_backend.Schedule(m_clock.NowMs(), ev);
}

void ControlFixture::KeyDown(UINT vk, bool shift, bool ctrl) {
  Keyboard(InputEvent::Kind::KeyDown, vk, shift, ctrl);
}
void ControlFixture::KeyUp(UINT vk, bool shift, bool ctrl) {
  Keyboard(InputEvent::Kind::KeyUp, vk, shift, ctrl);
}

void ControlFixture::Key(UINT vk, bool shift, bool ctrl) {
  KeyDown(vk, shift, ctrl);
  KeyUp(vk, shift, ctrl);
}

void ControlFixture::Type(const std::u16string& text) {
  InputEvent ev;
  ev.kind = InputEvent::Kind::Text;
  ev.text = text;
  m_backend.Schedule(m_clock.NowMs(), ev);
}

void ControlFixture::Wheel(int notches) {
  InputEvent ev;
  ev.kind = InputEvent::Kind::MouseWheel;
  ev.wheel = notches;
  m_backend.Schedule(m_clock.NowMs(), ev);
}

void ControlFixture::Run() {
  MSG msg{};
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(m_backend.PendingEvents(), 0u);
}

int ControlFixture::Count(WORD code, int id) const {
  int n = 0;
  for (const Notification& note : m_notes) n += (note.code == code && note.id == id) ? 1 : 0;
  return n;
}

std::u16string ControlFixture::TextOf(HWND hwnd) const {
  std::u16string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, u'\0');
  const int n = GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

std::uint32_t ControlFixture::PixelAt(HWND hwnd, POINT pt) const {
  ClientToScreen(hwnd, &pt);
  return window::Screen().at(pt.x, pt.y);
}

}  // namespace platform::controls
