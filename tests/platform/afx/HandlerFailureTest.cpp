// A platform exception escaping a message-map handler: the handler is abandoned where it was
// thrown, the user is told in a box with the exclamation icon, and the dialog stays open and
// keeps working.
#include <new>
#include <string>
#include <vector>

#include "AfxTestSupport.h"

namespace {

using namespace norvale::test;

class CFailingDlg : public CDialog {
public:
  CFailingDlg() : CDialog(IDD_AFX_TEST) {}
  std::vector<std::string> log;

protected:
  void OnOutOfMemory() {
    log.push_back("one: before");
    throw std::bad_alloc();
  }
  void OnUnsupported() {
    log.push_back("base: before");
    throw CNotSupportedException();
  }
  void OnTwo() { log.push_back("two"); }
  // Lets a failing handler run inside this one, the way a long action pumps messages.
  void OnPump() {
    ::PostMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_ONE, BN_CLICKED), 0);
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    log.push_back("plain: after the pump");
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFailingDlg, CDialog)
ON_BN_CLICKED(IDC_ONE, OnOutOfMemory)
ON_BN_CLICKED(IDC_BASE, OnUnsupported)
ON_BN_CLICKED(IDC_TWO, OnTwo)
ON_BN_CLICKED(IDC_PLAIN, OnPump)
END_MESSAGE_MAP()

using HandlerFailure = AfxAppTest;

TEST_F(HandlerFailure, IsReportedAndTheDialogKeepsWorking) {
  struct Case {
    int button;
    const char16_t* message;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {IDC_ONE, u"Out of memory.", {"one: before", "two"}},
      {IDC_BASE, u"An unsupported operation was attempted.", {"base: before", "two"}},
      // Only the inner handler is abandoned; the one that pumped goes on.
      {IDC_PLAIN, u"Out of memory.", {"one: before", "plain: after the pump", "two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.button);
    CFailingDlg dialog;
    std::vector<SeenBox> boxes;
    bool openAfterBox = false;
    HWND dlg = nullptr;
    Then([&] {
      dlg = dialog.m_hWnd;
      Tap(::GetDlgItem(dlg, c.button));
    });
    ThenAnswerBox(&boxes);
    Then([&] {
      openAfterBox = ::IsWindowVisible(dialog.m_hWnd) && ::IsWindowEnabled(dialog.m_hWnd) &&
                     ::GetActiveWindow() == dialog.m_hWnd;
      Tap(::GetDlgItem(dialog.m_hWnd, IDC_TWO));
    });
    Then([&] { TapAt(Centre(platform::shell::OkButtonRect())); });

    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes[0].caption, kAppName);
    EXPECT_EQ(boxes[0].owner, dlg);
    EXPECT_TRUE(openAfterBox);
    EXPECT_EQ(dialog.log, c.log);
    EXPECT_EQ(StepsLeft(), 0u);
  }
}

}  // namespace
