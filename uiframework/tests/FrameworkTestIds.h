#pragma once
// Resources of the framework tests' own.

#define IDD_TEST_PLAIN 300
#define IDD_TEST_CENTER 301
#define IDD_TEST_DDX 302
#define IDD_TEST_VISIBLE 303

#define IDC_TEST_TEXT 1001
#define IDC_TEST_NUMBER 1002
#define IDC_TEST_CHECK 1003
#define IDC_TEST_COMBO 1004
#define IDC_TEST_LIST 1005
#define IDC_TEST_BUTTON 1006
