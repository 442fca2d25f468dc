// Helpers of the shell tests: a window system on the headless back end and a virtual clock, a
// small dialog run with CDialog::DoModal (so it gets the empty menu bar and SHInitDialog with
// Done, full screen and the input panel down), steps taken when the program waits, and taps on
// the shell's buttons and on the keys of the input panel where they are drawn.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "IdleStepTest.h"
#include "ShellTestIds.h"
#include "afx/Afx.h"
#include "backend/headless/HeadlessBackend.h"
#include "clock/Clock.h"
#include "dialog/Dialog.h"
#include "shell/Shell.h"
#include "window/WindowSystem.h"

namespace norvale::test {

inline bool IsEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

// The tests' dialog: records what its edit says at every EN_CHANGE, and opens a message box
// when "Box" is clicked.
class CShellTestDlg : public CDialog {
public:
  explicit CShellTestDlg(UINT templateId = IDD_SHELL_TEST) : CDialog(templateId) {}

  std::vector<std::u16string> changes;
  int okCount = 0;

  HWND Edit() const { return ::GetDlgItem(m_hWnd, IDC_EDIT); }

protected:
  void OnChangeEdit() { changes.push_back(TextOf(Edit())); }
  void OnBox() { AfxMessageBox(u"over the dialog", MB_OK | MB_ICONINFORMATION); }
  void OnOK() override {
    ++okCount;
    CDialog::OnOK();
  }

  DECLARE_MESSAGE_MAP()
};

// Where the input panel draws its keys: four rows of 20 pixels from its top, the keys 18 pixels
// wide from a row's start, the wider keys at the row ends.
inline constexpr char16_t kBackKey = 0x08;
inline constexpr char16_t kEnterKey = 0x0D;
inline constexpr char16_t kShiftKey = 0x0E;

inline POINT KeyCentre(char16_t key) {
  const RECT panel = WindowRect(platform::shell::InputPanel());
  struct Row {
    std::u16string_view keys;
    int start;
  };
  static constexpr Row rows[] = {
      {u"1234567890-=", 0}, {u"qwertyuiop[]", 6}, {u"asdfghjkl;'", 12}, {u"zxcvbnm,./", 30}};
  auto at = [&](int row, int left, int right) {
    return POINT{panel.left + (left + right) / 2, panel.top + row * 20 + 10};
  };
  switch (key) {
    case kBackKey:
      return at(0, 216, 240);
    case kEnterKey:
      return at(2, 210, 240);
    case kShiftKey:
      return at(3, 0, 30);
    case u' ':
      return at(3, 210, 240);
    default:
      break;
  }
  for (int r = 0; r < 4; ++r) {
    const auto i = rows[r].keys.find(key);
    if (i != std::u16string_view::npos) {
      const int left = rows[r].start + static_cast<int>(i) * 18;
      return at(r, left, left + 18);
    }
  }
  ADD_FAILURE() << "no key for " << static_cast<int>(key);
  return POINT{-1, -1};
}

class ShellTest : public IdleStepTest {
protected:
  void SetUp() override {
    app.SetNameFromExecutable("/opt/norvale-tests/ShellTest");
    IdleStepTest::SetUp();
  }

  void TapOk() { TapAt(Centre(platform::shell::OkButtonRect())); }
  void TapInputPanelButton(const CDialog& dialog) {
    TapAt(Centre(platform::shell::InputPanelButtonRect(platform::shell::MenuBarOf(dialog.m_hWnd))));
  }
  void TapKey(char16_t key) { TapAt(KeyCentre(key)); }

  // The screen as the user sees it now.
  std::uint32_t ScreenAt(int x, int y) const {
    return platform::window::Screen().at(x, y) & 0xFFFFFF;
  }

  CWinApp app;
};

}  // namespace norvale::test
