// A test window of our own class in the harness's running window system, with the controls as
// its children: input is placed by the harness's scripted user at a control's client point and
// run through the real queue, and the notifications the parent receives are recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedUser.h"
#include "WindowQueries.h"
#include "WindowSystemTest.h"
#include "win/WinDefs.h"
#include "win/WinTypes.h"

namespace norvale::test {

struct Notification {
  int id;
  WORD code;
  HWND from;
};

class ControlFixture : public WindowSystemTest {
protected:
  // Made and ended out of line: one control test replaces operator new, and the back end's
  // members made inline there would meet GCC's allocation checks with it.
  ControlFixture();
  ~ControlFixture() override;
  void SetUp() override;
  void TearDown() override;

  HWND Make(LPCWSTR className, LPCWSTR text, DWORD style, RECT rect, int id, DWORD exStyle = 0);

  // Input at the current virtual time, at a point in `hwnd`'s client coordinates; Run() lets
  // it through the queue.
  void Down(HWND hwnd, POINT pt, bool shift = false);
  void Move(HWND hwnd, POINT pt);
  void Up(HWND hwnd, POINT pt);
  void Click(HWND hwnd, POINT pt, bool shift = false);
  void Key(UINT vk, bool shift = false, bool ctrl = false);  // down and up
  void KeyDown(UINT vk, bool shift = false, bool ctrl = false);
  void KeyUp(UINT vk, bool shift = false, bool ctrl = false);
  void Type(const std::u16string& text);
  void Wheel(int notches);
  // Takes every message out of the queue and dispatches it, then paints and presents.
  void Run();

  int Count(WORD code, int id) const;
  // A pixel of the screen as last presented, at a point of `hwnd`'s client area.
  std::uint32_t PixelAt(HWND hwnd, POINT pt) const;

  HWND m_parent = nullptr;
  std::vector<Notification> m_notes;
  // What the parent answers to WM_CTLCOLORSTATIC.
  HBRUSH m_staticBrush = nullptr;
  // A notification on which the parent destroys the control that sent it.
  int m_destroyOn = -1;

private:
  static POINT OnScreen(HWND hwnd, POINT pt);
  // The parent's procedure; the fixture it reports to is the parent's user data, given to it
  // as its creation parameter.
  static LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

// 0x00RRGGBB as pixels store it, from a COLORREF.

}  // namespace norvale::test
