#pragma once
// Resource ids of the control and message-box test fixtures.
#define IDS_BOX_FIRST 7001     // "Gain "
#define IDS_BOX_SECOND 7002    // "of %0 "
// 7003 is left out: ids that do not load are skipped
#define IDS_BOX_LAST 7004      // "is too high"
#define IDS_BOX_ARG 7010       // "channel 2"

#define IDD_PICTURE 7100
#define IDC_PICTURE_BEFORE 7101
#define IDC_PICTURE_PLACEHOLDER 7102
#define IDC_PICTURE_AFTER 7103

#define IDD_BASE 7200
#define IDC_BASE_HELP 7201
#define IDC_BASE_LISTED 7202
#define IDC_BASE_UNLISTED 7203
#define IDC_BASE_CHECK 7204
#define IDC_BASE_RADIO1 7205   // to 7208
#define IDC_BASE_RADIO4 7208
#define IDC_BASE_EDIT 7209
#define IDC_BASE_SCROLL 7210
#define IDC_BASE_EDIT2 7211

#define IDD_TABBED 7300
#define IDC_TABBED_TAB 7301
#define IDD_PAGE1 7310
#define IDC_PAGE1_EDIT 7311
#define IDD_PAGE2 7320
#define IDC_PAGE2_FIELD 7321
#define IDD_PAGE_CAPTION 7330
