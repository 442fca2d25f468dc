// The desktop window's title is the main window's caption, as the navigation bar shows it: the
// template's caption once the dialog starts, and each caption set later. Other dialogs and
// message boxes in front leave it alone.
#include <string>

#include "AfxTestSupport.h"

namespace {

using namespace norvale::test;

class CTitledDlg : public CDialog {
public:
  CTitledDlg() : CDialog(IDD_AFX_TEST) {}
};

using DesktopTitle = AfxAppTest;

TEST_F(DesktopTitle, FollowsTheMainWindowsCaption) {
  backend.SetTitle(u"AfxTest");  // what the application shows before its window is up
  CTitledDlg dialog;
  app.m_pMainWnd = &dialog;
  std::u16string atStart;
  std::u16string renamed;
  std::u16string underBox;
  std::u16string underOther;
  Then([&] {
    atStart = backend.Title();
    ::SetWindowText(dialog.m_hWnd, u"Renamed \u00e9");
    renamed = backend.Title();
    AfxMessageBox(u"In front", MB_OK);
  });
  Then([&] {
    underBox = backend.Title();
    Key(VK_RETURN);
  });
  Then([&] {
    // A second dialog (not the main window), whose own caption changes too.
    CTitledDlg other;
    Then([&] {
      ::SetWindowText(other.m_hWnd, u"Other");
      underOther = backend.Title();
      Key(VK_ESCAPE);
    });
    other.DoModal();
    Key(VK_ESCAPE);
  });
  dialog.DoModal();
  EXPECT_EQ(StepsLeft(), 0u);
  EXPECT_EQ(atStart, u"Afx test");
  EXPECT_EQ(renamed, u"Renamed \u00e9");
  EXPECT_EQ(underBox, u"Renamed \u00e9");
  EXPECT_EQ(underOther, u"Renamed \u00e9");
}

TEST_F(DesktopTitle, ADialogThatIsNotTheMainWindowLeavesItAlone) {
  backend.SetTitle(u"AfxTest");
  CTitledDlg dialog;  // the application has no main window
  std::u16string seen;
  Then([&] {
    ::SetWindowText(dialog.m_hWnd, u"Changed");
    seen = backend.Title();
    Key(VK_ESCAPE);
  });
  dialog.DoModal();
  EXPECT_EQ(seen, u"AfxTest");
}

}  // namespace
