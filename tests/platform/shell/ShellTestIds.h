// Resource and control ids of the shell tests' own resource script, shared by the script and
// the tests.
#pragma once

#define IDD_SHELL_TEST 300
#define IDD_SHELL_UNTITLED 301

#define IDC_EDIT 1000
#define IDC_BOX 1001
