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

#define IDD_PAGE_A 110
#define IDD_PAGE_B 111
#define IDD_PAGE_C 112
#define IDD_SHEET_HOST 113
#define IDD_TIPS 114

#define IDC_SHEET_PLACE 1020
#define IDC_TIP_ENABLED 1021
#define IDC_TIP_DISABLED 1022
#define IDC_TIP_SILENT 1023
// A frame drawn around the enabled and disabled buttons, first in the window order.
#define IDC_TIP_FRAME 1024
