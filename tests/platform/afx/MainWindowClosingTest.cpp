// The moment the main window begins to close: told once, as soon as the main dialog is ended
// however that happens (the round ok, Esc, a close request), while a handler that pumps
// messages is still running; never for another dialog or a message box.
#include <string>
#include <vector>

#include "AfxTestSupport.h"
#include "afx/MainWindowClosing.h"

namespace {

using namespace norvale::test;

// Its "Plain" button pumps messages the way a playback does, until a close request or a command
// (the round ok becomes one) has been handled inside it, as the program's pump returns after a
// close request; "One" opens a message box.
class CClosingDlg : public CDialog {
public:
  explicit CClosingDlg(std::vector<std::string>* log) : CDialog(IDD_AFX_TEST), m_log(log) {}

protected:
  void OnPump() {
    m_log->push_back("playback: starts");
    MSG msg;
    while (::GetMessage(&msg, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
      if (msg.message == WM_CLOSE || msg.message == WM_COMMAND) break;
    }
    m_log->push_back("playback: ends");
  }
  void OnBox() { AfxMessageBox(u"A box", MB_OK | MB_ICONINFORMATION, 0); }

  DECLARE_MESSAGE_MAP()

private:
  std::vector<std::string>* m_log;
};

BEGIN_MESSAGE_MAP(CClosingDlg, CDialog)
ON_BN_CLICKED(IDC_PLAIN, OnPump)
ON_BN_CLICKED(IDC_ONE, OnBox)
END_MESSAGE_MAP()

class MainWindowClosing : public AfxAppTest {
protected:
  void SetUp() override {
    AfxAppTest::SetUp();
    platform::afx::SetMainWindowClosingHandler([this] { log.push_back("closing"); });
  }
  void TearDown() override {
    platform::afx::SetMainWindowClosingHandler(nullptr);
    AfxAppTest::TearDown();
  }
  enum class How { RoundOk, Esc, CloseRequest, CtrlQ };
  void CloseBy(How how) {
    switch (how) {
      case How::RoundOk:
        TapAt(Centre(platform::shell::OkButtonRect()));
        break;
      case How::Esc:
        Key(VK_ESCAPE);
        break;
      case How::CloseRequest:
        Now().Close();
        break;
      case How::CtrlQ:
        Now().KeyDown('Q', false, true);
        break;
    }
  }
  std::vector<std::string> log;
};

TEST_F(MainWindowClosing, IsToldOnceAsSoonAsTheMainDialogEnds) {
  struct Case {
    How how;
    INT_PTR result;
  };
  // Ctrl+Q is the close request's path, so it ends the dialog as the close button does.
  const Case cases[] = {{How::RoundOk, IDOK},
                        {How::Esc, IDCANCEL},
                        {How::CloseRequest, IDCANCEL},
                        {How::CtrlQ, IDCANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.how));
    log.clear();
    platform::afx::SetMainWindowClosingHandler([this] { log.push_back("closing"); });
    CClosingDlg dialog(&log);
    app.m_pMainWnd = &dialog;
    // A box opened and closed first ends a dialog of its own, which is not the main window.
    std::vector<SeenBox> boxes;
    Then([&] { Tap(::GetDlgItem(dialog.m_hWnd, IDC_ONE)); });
    ThenAnswerBox(&boxes);
    Then([&] { CloseBy(c.how); });
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(log, std::vector<std::string>{"closing"});
    EXPECT_EQ(app.m_pMainWnd, nullptr);
  }
}

TEST_F(MainWindowClosing, IsToldBeforeARunningPlaybackHasFinished) {
  // Closed during the pumping handler: the dialog ends only once the handler has returned (the
  // cancel click a close request becomes is not even handled before then), but its closing has
  // begun at the close itself.
  for (How how : {How::CloseRequest, How::RoundOk}) {
    SCOPED_TRACE(static_cast<int>(how));
    log.clear();
    platform::afx::SetMainWindowClosingHandler([this] { log.push_back("closing"); });
    CClosingDlg dialog(&log);
    app.m_pMainWnd = &dialog;
    Then([&] { Tap(::GetDlgItem(dialog.m_hWnd, IDC_PLAIN)); });
    Then([&] { CloseBy(how); });
    dialog.DoModal();
    EXPECT_EQ(log, (std::vector<std::string>{"playback: starts", "closing", "playback: ends"}));
  }
}

TEST_F(MainWindowClosing, IsNotToldForADialogThatIsNotTheMainWindow) {
  CClosingDlg main(&log);
  CClosingDlg other(&log);
  for (CWnd* mainWindow : {static_cast<CWnd*>(nullptr), static_cast<CWnd*>(&main)}) {
    app.m_pMainWnd = mainWindow;
    Then([&] { Key(VK_ESCAPE); });
    EXPECT_EQ(other.DoModal(), IDCANCEL);
    EXPECT_TRUE(log.empty());
  }
  app.m_pMainWnd = nullptr;
}

}  // namespace
