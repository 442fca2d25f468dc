// Plain scripted tests made from what the soak found: each one the shortest way into a fault
// that a random run met, kept so that it stays mended.
#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "dialog/Dialog.h"
#include "resource.h"
#include "shell/Shell.h"
#include "window/Window.h"

namespace norvale::test {
namespace {

POINT Centre(const RECT& r) {
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// With the input panel up, the notice (the tallest box the program shows) must still offer its
// OK button to the stylus: the panel stays on top of every window, so a box laid out over it
// cannot be answered until the user thinks of lowering the panel.
TEST(SoakRegression, TheNoticesOkIsWithinReachWhileTheInputPanelIsUp) {
  ProgramRun run;
  run.SetBoxAnswerDelay(1000);
  bool panelUp = false;
  HWND ok = nullptr;
  HWND hit = nullptr;
  run.ClickAt(10, platform::kScreenWidth - 18,
              platform::kScreenHeight - 13);  // the input panel button
  run.ClickControl(20, IDC_BTN_ABOUT);
  run.Probe(30, [&] {
    panelUp = SHSipIsUp() != FALSE;
    const auto boxes = platform::dialog::OpenMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    ok = ::GetDlgItem(boxes[0].hwnd, IDOK);
    RECT r{};
    ::GetWindowRect(ok, &r);
    hit = ::WindowFromPoint(Centre(r));
  });
  run.Close(40);  // the box, which the close request cancels
  run.Close(50);  // the program
  run.Run();
  ASSERT_TRUE(panelUp);
  EXPECT_EQ(hit, ok) << "a tap on the centre of the notice's OK button lands on "
                     << (hit == nullptr                                        ? "nothing"
                         : ::GetTopLevel(hit) == platform::shell::InputPanel() ? "the input panel"
                                                                               : "another window");
}

}  // namespace
}  // namespace norvale::test
