// Resource and control ids of the afx tests' own resource script, shared by the script and the
// tests.
#pragma once

#define IDD_AFX_TEST 200
#define IDB_AFX_PICTURE 210

#define IDC_EDIT 1000
#define IDC_LIST 1001
#define IDC_ONE 1002
#define IDC_TWO 1003
#define IDC_BASE 1004
#define IDC_PLAIN 1005
// No control of the dialog has this id.
#define IDC_MISSING 1099
