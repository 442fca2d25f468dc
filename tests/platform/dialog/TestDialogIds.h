// Resource and control ids of the dialog tests' own resource script, shared by the script and
// the tests.
#pragma once

#define IDD_ALL_CONTROLS 100
#define IDD_KEYS 101
#define IDD_DEFAULT_BUTTON 102
#define IDD_SYSTEM_FONT 103
#define IDB_PICTURE 130

#define IDC_EDIT 1000
#define IDC_NAMED_EDIT 1001
#define IDC_LIST 1002
#define IDC_BUTTON 1003
#define IDC_TEXT 1004
#define IDC_PICTURE 1005

#define IDC_DISABLED 1006
#define IDC_HIDDEN 1007
#define IDC_FIRST_OF_GROUP 1008
#define IDC_SECOND_OF_GROUP 1009
#define IDC_DEFAULT 1010
#define IDC_PLAIN 1011
