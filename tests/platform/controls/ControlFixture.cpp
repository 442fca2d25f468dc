// The test window and the scripted user behind every control test.
#include "ControlFixture.h"

#include "controls/Controls.h"
#include "gdi/Gdi.h"
#include "window/Window.h"
#include "window/WindowSystem.h"

namespace norvale::test {

using namespace platform;
using namespace platform::controls;

ControlFixture::ControlFixture() = default;
ControlFixture::~ControlFixture() = default;

// Finds its fixture through the window's user data, which WM_CREATE fills; until then self is null
// and messages go to DefWindowProc.
LRESULT ControlFixture::ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {  // the first message a window gets
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<ControlFixture*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (self && msg == WM_COMMAND) {
    self->m_notes.push_back(
        Notification{LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
    // The note is stored first, so it outlives the control. HIWORD gives 0 to 65535, so the
    // default -1 in m_destroyOn matches no code, while 0 would match BN_CLICKED.
    if (HIWORD(wParam) == self->m_destroyOn) DestroyWindow(reinterpret_cast<HWND>(lParam));
    return 0;
  }
  if (self && msg == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(self->m_staticBrush);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void ControlFixture::SetUp() {
  WindowSystemTest::SetUp();
  RegisterControlClasses();
  WNDCLASS wc{};
  wc.lpfnWndProc = ParentProc;
  // A system colour stands in for a brush as its index plus one, so that colour 0 does not read as
  // a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = u"ControlsTestParent";
  ASSERT_NE(RegisterClass(&wc), 0);
  // The window is borderless and sits at 0,0, so a child's position in it is also its screen
  // position.
  m_parent = CreateWindowEx(0, u"ControlsTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0,
                            kScreenWidth, kScreenHeight, nullptr, nullptr, nullptr, this);
  ASSERT_NE(m_parent, nullptr);
  Run();
}

void ControlFixture::TearDown() {
  // The parent takes its children with it and must go while the window system is still up; it is
  // null if SetUp stopped early.
  if (m_parent) DestroyWindow(m_parent);
  WindowSystemTest::TearDown();
}

HWND ControlFixture::Make(LPCWSTR className, LPCWSTR text, DWORD style, RECT rect, int id,
                          DWORD exStyle) {
  // rect holds edges and CreateWindowEx wants sizes: {10, 10, 110, 40} makes a child 100 by 30.
  // For a child the menu argument is its id, which WM_COMMAND brings back in LOWORD(wParam).
  HWND hwnd =
      CreateWindowEx(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                     rect.right - rect.left, rect.bottom - rect.top, m_parent,
                     reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
  EXPECT_NE(hwnd, nullptr);
  return hwnd;
}

POINT ControlFixture::OnScreen(HWND hwnd, POINT pt) {
  ClientToScreen(hwnd, &pt);
  return pt;
}

void ControlFixture::Down(HWND hwnd, POINT pt, bool shift) {
  pt = OnScreen(hwnd, pt);
  Now().MouseDown(pt.x, pt.y, shift);
}
void ControlFixture::Move(HWND hwnd, POINT pt) {
  pt = OnScreen(hwnd, pt);
  Now().MouseMove(pt.x, pt.y);
}
void ControlFixture::Up(HWND hwnd, POINT pt) {
  pt = OnScreen(hwnd, pt);
  Now().MouseUp(pt.x, pt.y);
}
void ControlFixture::Click(HWND hwnd, POINT pt, bool shift) {
  pt = OnScreen(hwnd, pt);
  Now().ClickAt(pt.x, pt.y, shift);
}

void ControlFixture::Key(UINT vk, bool shift, bool ctrl) {
  Now().Key(vk, shift, ctrl);
}
void ControlFixture::KeyDown(UINT vk, bool shift, bool ctrl) {
  Now().KeyDown(vk, shift, ctrl);
}
void ControlFixture::KeyUp(UINT vk, bool shift, bool ctrl) {
  Now().KeyUp(vk, shift, ctrl);
}
void ControlFixture::Type(const std::u16string& text) {
  Now().Type(text);
}
// The wheel turns wherever the pointer is; the focus gets it.
void ControlFixture::Wheel(int notches) {
  Now().Wheel(0, 0, notches);
}

void ControlFixture::Run() {
  Pump();
  // Input still pending here would mean the checks that follow run too early, so it fails the
  // test.
  EXPECT_EQ(backend.PendingEvents(), 0u);
}

int ControlFixture::Count(WORD code, int id) const {
  int n = 0;
  for (const Notification& note : m_notes) n += (note.code == code && note.id == id) ? 1 : 0;
  return n;
}

std::uint32_t ControlFixture::PixelAt(HWND hwnd, POINT pt) const {
  // The pixel comes from the screen, not from the control, so a change shows only after Run has
  // painted it.
  ClientToScreen(hwnd, &pt);
  return window::Screen().at(pt.x, pt.y);
}

}  // namespace norvale::test
