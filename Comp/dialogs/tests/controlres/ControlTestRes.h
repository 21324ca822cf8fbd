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
