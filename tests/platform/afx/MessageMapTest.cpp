// Message maps: WM_COMMAND notifications routed by control id and notification code to the
// handlers of the most derived map first, then along the chain to the base's; what no entry
// takes falls to OnOK and OnCancel for IDOK and IDCANCEL, which end the dialog.
#include <string>
#include <vector>

#include "AfxTestSupport.h"

namespace {

using namespace norvale::test;

// A dialog class with a map of its own, so that a derived class's map can chain to it. It also
// has an entry for IDC_ONE, which the derived class's own entry must hide.
class CBaseTestDlg : public CDialog {
public:
  CBaseTestDlg() : CDialog(IDD_AFX_TEST) {}
  std::vector<std::string> log;

protected:
  void OnBase() { log.push_back("base: Base"); }
  void OnBaseOne() { log.push_back("base: One"); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTestDlg, CDialog)
ON_BN_CLICKED(IDC_BASE, OnBase)
ON_BN_CLICKED(IDC_ONE, OnBaseOne)
END_MESSAGE_MAP()

class CRoutingDlg : public CBaseTestDlg {
public:
  // Off: OnOK and OnCancel only record, so a test can send them without ending the dialog.
  bool endOnOkCancel = true;

protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    for (const char16_t* row : {u"Alfa", u"Bravo", u"Charlie"}) {
      ::SendDlgItemMessage(m_hWnd, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    }
    return TRUE;
  }
  void OnOK() override {
    log.push_back("OnOK");
    if (endOnOkCancel) CDialog::OnOK();
  }
  void OnCancel() override {
    log.push_back("OnCancel");
    if (endOnOkCancel) CDialog::OnCancel();
  }
  void OnOne() { log.push_back("One"); }
  void OnTwo() { log.push_back("Two"); }
  void OnChangeEdit() { log.push_back("EN_CHANGE"); }
  void OnSelchangeList() { log.push_back("LBN_SELCHANGE"); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRoutingDlg, CBaseTestDlg)
ON_BN_CLICKED(IDC_ONE, OnOne)
ON_BN_CLICKED(IDC_TWO, OnTwo)
ON_EN_CHANGE(IDC_EDIT, OnChangeEdit)
ON_LBN_SELCHANGE(IDC_LIST, OnSelchangeList)
END_MESSAGE_MAP()

using MessageMap = AfxAppTest;

TEST_F(MessageMap, RoutesEachNotificationByIdAndCode) {
  struct Case {
    int id;
    WORD code;
    std::vector<std::string> handled;  // what the log gains
  };
  const std::vector<Case> cases = {
      {IDC_ONE, BN_CLICKED, {"One"}},  // the derived entry, not the base's for the same id
      {IDC_TWO, BN_CLICKED, {"Two"}},
      {IDC_BASE, BN_CLICKED, {"base: Base"}},  // found along the chain
      {IDC_EDIT, EN_CHANGE, {"EN_CHANGE"}},
      {IDC_LIST, LBN_SELCHANGE, {"LBN_SELCHANGE"}},
      {IDC_ONE, EN_CHANGE, {}},  // the right id with another code
      {IDC_EDIT, EN_SETFOCUS, {}},
      {IDC_LIST, LBN_DBLCLK, {}},
      {IDC_EDIT, LBN_SELCHANGE, {}},  // a code of the map under another id
      {IDC_PLAIN, BN_CLICKED, {}},    // a control without an entry
      {IDOK, BN_CLICKED, {"OnOK"}},
      {IDCANCEL, BN_CLICKED, {"OnCancel"}},
      {IDOK, EN_CHANGE, {}},  // not a click: not OnOK
  };
  CRoutingDlg dialog;
  dialog.endOnOkCancel = false;
  Then([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "id " << c.id << ", code " << c.code);
      dialog.log.clear();
      ::SendMessage(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(c.id, c.code),
                    reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, c.id)));
      EXPECT_EQ(dialog.log, c.handled);
    }
    dialog.endOnOkCancel = true;
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(StepsLeft(), 0u);
}

TEST_F(MessageMap, TheUsersInputReachesTheHandlers) {
  CRoutingDlg dialog;
  Then([&] { Now().Type(u"ab"); });
  Then([&] {
    HWND list = ::GetDlgItem(dialog.m_hWnd, IDC_LIST);
    const int height = static_cast<int>(::SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    POINT row{4, height + height / 2};
    ::ClientToScreen(list, &row);
    TapAt(row);
  });
  Then([&] { Tap(::GetDlgItem(dialog.m_hWnd, IDC_TWO)); });
  Then([&] { Tap(::GetDlgItem(dialog.m_hWnd, IDC_BASE)); });
  Then([&] { Tap(::GetDlgItem(dialog.m_hWnd, IDC_PLAIN)); });
  Then([&] { Tap(::GetDlgItem(dialog.m_hWnd, IDC_ONE)); });
  Then([&] { TapAt(Centre(platform::shell::OkButtonRect())); });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"EN_CHANGE", "EN_CHANGE", "LBN_SELCHANGE", "Two",
                                                  "base: Base", "One", "OnOK"}));
}

TEST_F(MessageMap, UnhandledOkAndCancelEndTheDialogThroughTheBase) {
  struct Way {
    const char* what;
    std::function<void()> act;
    INT_PTR result;
    const char* handler;
  };
  const std::vector<Way> ways = {
      {"the round ok", [this] { TapAt(Centre(platform::shell::OkButtonRect())); }, IDOK, "OnOK"},
      {"Enter", [this] { Key(VK_RETURN); }, IDOK, "OnOK"},
      {"Esc", [this] { Key(VK_ESCAPE); }, IDCANCEL, "OnCancel"},
      {"a close request", [this] { Now().Close(); }, IDCANCEL, "OnCancel"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    CRoutingDlg dialog;
    Then(way.act);
    EXPECT_EQ(dialog.DoModal(), way.result);
    EXPECT_EQ(dialog.log, std::vector<std::string>{way.handler});
    EXPECT_EQ(dialog.m_hWnd, nullptr);
  }
}

}  // namespace
