// DDX_Control: a wrapper is bound to the dialog's child of its id on the first exchange, later
// exchanges leave it alone, and a control the template lacks ends the dialog with -1 after the
// unsupported-operation box. Also OnOK's exchange in the saving direction.
#include <vector>

#include "AfxTestSupport.h"

namespace {

using namespace norvale::test;

class CBindingDlg : public CDialog {
public:
  CBindingDlg() : CDialog(IDD_AFX_TEST) {}

  CListBox m_list;
  CEdit m_edit;
  CButton m_one;
  CWnd m_extra;
  int extraId = 0;  // a further control to bind, after the list and the edit
  bool extraOnlyWhenSaving = false;
  std::vector<BOOL> exchanges;  // the direction of every exchange

protected:
  void DoDataExchange(CDataExchange* dx) override {
    exchanges.push_back(dx->m_bSaveAndValidate);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_EDIT, m_edit);
    if (extraId != 0 && (dx->m_bSaveAndValidate || !extraOnlyWhenSaving))
      DDX_Control(dx, extraId, m_extra);
    DDX_Control(dx, IDC_ONE, m_one);
  }
};

using DataExchange = AfxAppTest;

TEST_F(DataExchange, BindsOnTheFirstExchangeAndLeavesTheBindingAloneLater) {
  CBindingDlg dialog;
  HWND edit = nullptr;
  Then([&] {
    HWND dlg = dialog.m_hWnd;
    edit = ::GetDlgItem(dlg, IDC_EDIT);
    EXPECT_EQ(dialog.m_edit.m_hWnd, edit);
    EXPECT_EQ(dialog.m_list.m_hWnd, ::GetDlgItem(dlg, IDC_LIST));
    EXPECT_EQ(dialog.m_one.m_hWnd, ::GetDlgItem(dlg, IDC_ONE));
    EXPECT_EQ(dialog.exchanges, std::vector<BOOL>{FALSE});
    // The wrappers work on the controls they hold.
    dialog.m_edit.SetWindowText(u"bound");
    EXPECT_EQ(TextOf(edit), u"bound");
    dialog.m_list.AddString(u"row");
    EXPECT_EQ(::SendMessage(::GetDlgItem(dlg, IDC_LIST), LB_GETCOUNT, 0, 0), 1);

    // A later exchange does not look the ids up again: with the edit renumbered, a lookup
    // would fail and end the dialog.
    ::SetWindowLongPtr(edit, GWLP_ID, 1500);
    EXPECT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(dialog.m_edit.m_hWnd, edit);
    EXPECT_TRUE(platform::dialog::OpenMessageBoxes().empty());
    ::SetWindowLongPtr(edit, GWLP_ID, IDC_EDIT);
  });
  Then([&] { TapAt(Centre(platform::shell::OkButtonRect())); });

  EXPECT_EQ(dialog.m_edit.m_hWnd, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Loading at the start, the test's own reload, and OK's saving exchange.
  EXPECT_EQ(dialog.exchanges, (std::vector<BOOL>{FALSE, FALSE, TRUE}));
  EXPECT_NE(edit, nullptr);
}

TEST_F(DataExchange, ADialogObjectRunAgainBindsToItsNewControls) {
  CBindingDlg dialog;
  HWND first = nullptr;
  HWND second = nullptr;
  Then([&] {
    first = dialog.m_edit.m_hWnd;
    Key(VK_ESCAPE);
  });
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  Then([&] {
    second = dialog.m_edit.m_hWnd;
    EXPECT_EQ(second, ::GetDlgItem(dialog.m_hWnd, IDC_EDIT));
    EXPECT_EQ(dialog.m_list.m_hWnd, ::GetDlgItem(dialog.m_hWnd, IDC_LIST));
    dialog.m_edit.SetWindowText(u"second run");
    EXPECT_EQ(TextOf(::GetDlgItem(dialog.m_hWnd, IDC_EDIT)), u"second run");
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_NE(first, nullptr);
  EXPECT_FALSE(::IsWindow(second));
  EXPECT_NE(first, second);
}

TEST_F(DataExchange, AControlTheTemplateLacksEndsTheDialogWithMinusOne) {
  CBindingDlg dialog;
  dialog.extraId = IDC_MISSING;
  std::vector<SeenBox> boxes;
  HWND dlg = nullptr;
  HWND bar = nullptr;
  Then([&] {
    // The box is up; the dialog behind it was made but never shown.
    dlg = dialog.m_hWnd;
    bar = platform::shell::MenuBarOf(dlg);
    EXPECT_NE(bar, nullptr);
    EXPECT_FALSE(::IsWindowVisible(dlg));
    // The controls before the missing one are bound, the one after it is not reached.
    EXPECT_EQ(dialog.m_edit.m_hWnd, ::GetDlgItem(dlg, IDC_EDIT));
    EXPECT_EQ(dialog.m_extra.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_one.m_hWnd, nullptr);
  });
  ThenAnswerBox(&boxes);

  EXPECT_EQ(dialog.DoModal(), -1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"An unsupported operation was attempted.");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_EQ(boxes[0].caption, kAppName);
  EXPECT_EQ(StepsLeft(), 0u);
  ASSERT_NE(dlg, nullptr);
  EXPECT_FALSE(::IsWindow(dlg));
  EXPECT_FALSE(::IsWindow(bar));
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(DataExchange, AFailedSavingExchangeKeepsTheDialogOpen) {
  CBindingDlg dialog;
  dialog.extraId = IDC_MISSING;
  dialog.extraOnlyWhenSaving = true;
  std::vector<SeenBox> boxes;
  bool openAfterOk = false;
  Then([&] { TapAt(Centre(platform::shell::OkButtonRect())); });
  ThenAnswerBox(&boxes);
  Then([&] {
    openAfterOk = ::IsWindowVisible(dialog.m_hWnd) != FALSE;
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "OK did not end it, Esc did";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"An unsupported operation was attempted.");
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(dialog.exchanges, (std::vector<BOOL>{FALSE, TRUE}));
}

}  // namespace
