// CWnd::CenterWindow: a window without an owner is centred on the whole screen, an owned one on
// its owner, and either is pushed back inside the screen where it would stick out; only the
// position changes.
#include <optional>
#include <vector>

#include "AfxTestSupport.h"

namespace {

using namespace norvale::test;

class CenterWindowTest : public PlainWindowTest {};

TEST_F(CenterWindowTest, CentresOnTheScreenOrTheOwnerAndStaysOnTheScreen) {
  struct Case {
    const char* what;
    std::optional<RECT> owner;  // none: the window has no owner
    DWORD ownerStyle;
    RECT window;
    RECT expected;
  };
  const std::vector<Case> cases = {
      {"no owner", std::nullopt, 0, {3, 7, 103, 57}, {70, 135, 170, 185}},
      {"no owner, already centred", std::nullopt, 0, {0, 26, 240, 294}, {0, 26, 240, 294}},
      {"no owner, larger than the screen", std::nullopt, 0, {10, 10, 310, 410}, {0, 0, 300, 400}},
      {"owner away from the origin",
       RECT{20, 40, 220, 200},
       0,
       {0, 0, 100, 50},
       {70, 95, 170, 145}},
      {"owner with a caption and a border",
       RECT{0, 60, 240, 260},
       WS_CAPTION,
       {0, 0, 100, 50},
       {70, 135, 170, 185}},
      {"owner at the bottom right corner",
       RECT{180, 280, 240, 320},
       0,
       {0, 0, 100, 50},
       {140, 270, 240, 320}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND owner = c.owner ? Popup(*c.owner, c.ownerStyle) : nullptr;
    CWnd window;
    ASSERT_TRUE(window.Attach(Popup(c.window, 0, owner)));
    window.CenterWindow();
    RECT placed{};
    ::GetWindowRect(window.m_hWnd, &placed);
    EXPECT_EQ(placed, c.expected);
    ::DestroyWindow(window.Detach());
    if (owner != nullptr) ::DestroyWindow(owner);
  }
}

TEST_F(CenterWindowTest, AnAlternateOwnerIsCentredOnInsteadOfTheOwner) {
  HWND owner = Popup({0, 0, 120, 100});
  CWnd other;
  ASSERT_TRUE(other.Attach(Popup({100, 200, 240, 300})));
  CWnd window;
  ASSERT_TRUE(window.Attach(Popup({0, 0, 40, 20}, 0, owner)));
  window.CenterWindow(&other);
  RECT placed{};
  ::GetWindowRect(window.m_hWnd, &placed);
  EXPECT_EQ(placed, (RECT{150, 240, 190, 260}));
}

}  // namespace
