#pragma once
// Resource ids of the scaled-output sheet's page: template, controls and strings.

#define IDD_SCLD_OUTPUT_PAGE 215

#define IDC_SO_SIGNAL 1121
#define IDC_SO_GAIN 1122
#define IDC_SO_LOWPASS_LABEL 1123
#define IDC_SO_LOWPASS 1124
#define IDC_SO_HIGHPASS 1125
#define IDC_SO_OFFSET 1126
#define IDC_SO_OFFSET_CHECK 1127
#define IDC_SO_ZERO 1128

// Tab captions ("Channel 1 Scaled Output", "Channel 2 Scaled Output", each followed by blanks).
#define IDS_TAB_OUTPUT1 29
#define IDS_TAB_OUTPUT2 30

// The lowpass glider's label by filter type.
#define IDS_LOWPASS_BESSEL 11
#define IDS_LOWPASS_BUTTERWORTH 12

#define IDS_OUTPUT_ZERO_FAILED 45
#define IDS_TIP_OUTPUT_ZERO 118
#define IDS_KEY_OUTPUT_ZERO 134
