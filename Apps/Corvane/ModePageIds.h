#pragma once
// Resource ids of the mode sheet and its pages: templates, controls, icons and strings.

// Page templates.
#define IDD_ICLAMP_PAGE 1003
#define IDD_VCLAMP_PAGE 513

// Tab captions ("I-Clamp 1", "dSEVC", "I-Clamp 2", "TEVC", each followed by blanks).
#define IDS_TAB_ICLAMP1 166
#define IDS_TAB_DSEVC 167
#define IDS_TAB_ICLAMP2 168
#define IDS_TAB_TEVC 169

// Padlocks of the lock buttons.
#define IDI_LOCKED 156
#define IDI_UNLOCKED 168

// The oscillation alarm's clip, shown by the pages and by the oscillation warning.
#define IDR_ALARM_AVI 516

// Controls both pages have under the same id.
#define IDC_ALARM_ANIMATION 516

// The current-clamp page.
#define IDC_IC_HOLDING_CHECK 1003
#define IDC_IC_HOLDING 1301
#define IDC_IC_TUNING_CHECK 1006
#define IDC_IC_TUNING 1311
#define IDC_IC_FREQUENCY 1302
#define IDC_IC_PIPETTE_OFFSET 1312
#define IDC_IC_PIPETTE_LOCK 1131
#define IDC_IC_ZERO 1021
#define IDC_IC_CAPNEUT_CHECK 1320
#define IDC_IC_CAPNEUT 1321
#define IDC_IC_RATE_LABEL 1104
#define IDC_IC_RATE 1303
#define IDC_IC_TRACK_CHECK 2224
#define IDC_IC_TRACK_LEVEL 1307
#define IDC_IC_TRACK_SPEED_LABEL 2288
#define IDC_IC_TRACK_SPEED 1308
#define IDC_IC_BRIDGE_CHECK 1030
#define IDC_IC_BRIDGE 1322
#define IDC_IC_BRIDGE_LOCK 1132
#define IDC_IC_AUTO_BRIDGE 1025
#define IDC_IC_CLEAR_PLUS 1027
#define IDC_IC_CLEAR_MINUS 1031
#define IDC_IC_OSC_CHECK 2223
#define IDC_IC_OSC_DISABLE 1095
#define IDC_IC_OSC_REDUCE 1092
#define IDC_IC_PULSE 1023
#define IDC_IC_PULSE_AMPLITUDE 1029
#define IDC_IC_PULSE_DURATION 1313
#define IDC_IC_BUZZ 1022
#define IDC_IC_BUZZ_DURATION 1314

// The voltage-clamp page.
#define IDC_VC_HOLDING_CHECK 1017
#define IDC_VC_HOLDING 1019
#define IDC_VC_SEAL_TEST_CHECK 1018
#define IDC_VC_SEAL_TEST 1020
#define IDC_VC_FREQUENCY 1021
#define IDC_VC_PIPETTE_OFFSET 1149
#define IDC_VC_CAPNEUT_CHECK 1096
#define IDC_VC_CAPNEUT 1097
#define IDC_VC_RATE_LABEL 1107
#define IDC_VC_RATE 1108
#define IDC_VC_LOOP_LABEL 1143
#define IDC_VC_GAIN_LABEL 1141
#define IDC_VC_GAIN 1022
#define IDC_VC_LAG_LABEL 1142
#define IDC_VC_LAG 1023
#define IDC_VC_DC_RESTORE 1099
#define IDC_VC_OSC_CHECK 1100
#define IDC_VC_OSC_MINIMUM 1101
#define IDC_VC_OSC_HALVE 1102
#define IDC_VC_PULSE 1024
#define IDC_VC_PULSE_AMPLITUDE 1028
#define IDC_VC_PULSE_DURATION 1027

// Tool tips and their shortcuts.
#define IDS_TIP_BRIDGE_LOCK_OFF 62
#define IDS_TIP_BRIDGE_LOCK_ON 63
#define IDS_TIP_PIPETTE_LOCK_OFF 96
#define IDS_TIP_PIPETTE_LOCK_ON 97
#define IDS_TIP_PULSE 100
#define IDS_TIP_BUZZ 102
#define IDS_TIP_ZERO 103
#define IDS_TIP_AUTO_BRIDGE 120
#define IDS_TIP_CLEAR_PLUS 121
#define IDS_TIP_CLEAR_MINUS 122
#define IDS_KEY_CLEAR_PLUS 123
#define IDS_KEY_CLEAR_MINUS 124
#define IDS_KEY_AUTO_BRIDGE 136
#define IDS_KEY_BRIDGE_LOCK 227
#define IDS_KEY_BUZZ 228
#define IDS_KEY_ZERO 229
#define IDS_KEY_PIPETTE_LOCK 230
#define IDS_KEY_PULSE 231

// Messages of the pages.
#define IDS_ZERO_FAILED 31
#define IDS_AUTO_BRIDGE_FAILED 46
#define IDS_OSC_VC_MINIMUM 210
#define IDS_OSC_DSEVC_HALVED 211
#define IDS_OSC_IC_DISABLED 212
#define IDS_OSC_IC_REDUCED 213
#define IDS_OSC_TEVC_HALVED 217
