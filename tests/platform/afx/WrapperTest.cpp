// The wrappers the program reads its controls through, on the controls of a running dialog:
// window text into a CString (whole, empty, into a string that shares its buffer), list rows,
// and the picture of a static; and DoModal's ends: a template that is missing, the main window.
#include <string>
#include <vector>

#include "AfxTestSupport.h"

namespace {

using namespace norvale::test;

// DDX_Control ties both members to the controls of the dialog window, so the tests touch them only
// inside Then steps, which run while DoModal is running.
class CWrapperDlg : public CDialog {
public:
  CWrapperDlg() : CDialog(IDD_AFX_TEST) {}
  CEdit m_edit;
  CListBox m_list;

protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, IDC_EDIT, m_edit);
    DDX_Control(dx, IDC_LIST, m_list);
  }
};

using Wrappers = AfxAppTest;

TEST_F(Wrappers, GetWindowTextYieldsTheWholeTextAndLeavesSharersAlone) {
  // The length is counted in UTF-16 units: the fourth text is 11, two for the surrogate pair and
  // nine for the rest.
  const std::vector<std::u16string> texts = {u"sos", u"", u"Sierra (SEE-AIR-RAH)",
                                             u"\U0001F44B and more", std::u16string(5000, u'x')};
  CWrapperDlg dialog;
  Then([&] {
    for (const std::u16string& text : texts) {
      SCOPED_TRACE(text.size());
      dialog.m_edit.SetWindowText(text.c_str());
      EXPECT_EQ(dialog.m_edit.GetWindowTextLength(), static_cast<int>(text.size()));
      const CString before(u"what the string held");
      // The copy may share its buffer with `before`, so GetWindowText has to give `read` a buffer
      // of its own; writing in place would change `before` too.
      CString read = before;
      dialog.m_edit.GetWindowText(read);
      EXPECT_EQ(read.View(), text);
      EXPECT_EQ(before.View(), u"what the string held");
    }
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(Wrappers, ListRowsAreAddedInOrderAndReadBack) {
  CWrapperDlg dialog;
  Then([&] {
    CListBox& list = dialog.m_list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    // Sierra before Oscar shows that the list does not sort, and the repeated row that duplicates
    // are kept.
    for (const char16_t* row :
         {u"Sierra (SEE-AIR-RAH)", u"Oscar (OSS-CAH)", u"Sierra (SEE-AIR-RAH)"})
      list.AddString(row);
    ASSERT_EQ(list.GetCount(), 3);
    CString text;
    // The result is the row's length without a terminator: 5 letters, a space and 9 more units
    // make 15.
    EXPECT_EQ(list.GetText(1, text), 15);
    EXPECT_EQ(text.View(), u"Oscar (OSS-CAH)");
    // Index 3 is one past the last row. `text` still holds the Oscar row here, so the next check
    // shows that a failed read empties it.
    EXPECT_EQ(list.GetText(3, text), LB_ERR);
    EXPECT_TRUE(text.IsEmpty());
    list.SetCurSel(2);
    EXPECT_EQ(list.GetCurSel(), 2);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(Wrappers, DoModalOfATemplateTheProgramLacksIsMinusOne) {
  // No step is queued, since without a template no window ever opens to run one.
  CDialog dialog(IDD_AFX_TEST + 50);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(StepsLeft(), 0u);
}

TEST_F(Wrappers, DoModalClearsTheMainWindowOnlyWhenItWasThisDialog) {
  CWrapperDlg main;
  app.m_pMainWnd = &main;
  Then([&] {
    EXPECT_EQ(::GetForegroundWindow(), main.m_hWnd);
    Key(VK_ESCAPE);
  });
  main.DoModal();
  // The pointer is cleared as the modal loop ends, so the program is not left pointing at a dialog
  // that is gone.
  EXPECT_EQ(app.m_pMainWnd, nullptr);

  // This window is never created; only its address matters, which the second dialog's end must
  // leave in place.
  CWnd other;
  app.m_pMainWnd = &other;
  CWrapperDlg second;
  Then([&] { Key(VK_ESCAPE); });
  second.DoModal();
  EXPECT_EQ(app.m_pMainWnd, &other);
}

}  // namespace
