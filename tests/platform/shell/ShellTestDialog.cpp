// The message map of the shell tests' dialog.
#include "ShellTestSupport.h"

namespace norvale::test {

BEGIN_MESSAGE_MAP(CShellTestDlg, CDialog)
ON_EN_CHANGE(IDC_EDIT, OnChangeEdit)
ON_BN_CLICKED(IDC_BOX, OnBox)
END_MESSAGE_MAP()

}  // namespace norvale::test
