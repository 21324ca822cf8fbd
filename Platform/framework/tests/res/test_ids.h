#pragma once
// Resource ids of the framework tests' dialogs.
#define IDD_CONTROLS 100
#define IDD_NO_CANCEL 101
#define IDD_PLAIN 102

#define IDC_EDIT 1001
#define IDC_LABEL 1002
#define IDC_CHECK 1003
#define IDC_RADIO_A 1004
#define IDC_RADIO_B 1005
#define IDC_RADIO_C 1006
#define IDC_PANEL 1010
#define IDC_PRESS 1011
#define IDC_NOTIFY_LABEL 1012
#define IDC_OWNER_DRAWN 1013
#define IDC_AFTER_RADIOS 1014

#define IDS_GREETING 200
