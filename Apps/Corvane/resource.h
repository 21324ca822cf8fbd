#pragma once
// Resource ids of the control program.

// The glider's drag cursor: a vertical double arrow with its hot spot at (16, 15).
#define IDC_GLIDER_CURSOR 330

// The main window (dialog 102) and its controls.
#define IDD_CORVANE_DIALOG 102
// Toolbar.
#define IDC_RESIZE_WINDOW 132
#define IDC_ALWAYS_ON_TOP 133
#define IDC_LOAD_CONFIG 134
#define IDC_SAVE_CONFIG 135
#define IDC_RESET_DEFAULTS 136
#define IDC_SELECT_DEVICE 137
#define IDC_CONFIG_DIALBANK 138
#define IDC_AUDIO_OPTIONS 139
#define IDC_OPTIONS 140
#define IDC_QUICK_SELECT_1 141
#define IDC_QUICK_SELECT_2 142
#define IDC_QUICK_SELECT_3 143
#define IDC_HELP_MANUAL 144
#define IDC_MONITOR_SCOPE 145
// Headstage groups.
#define IDC_HEADSTAGE_LABEL_1 1074
#define IDC_HEADSTAGE_LABEL_2 1075
#define IDC_NO_HEADSTAGE 1106
#define IDC_RO_1 1113
#define IDC_RO_2 1114
#define IDC_GROUP_FRAME_1 1120
#define IDC_GROUP_FRAME_2 1150
#define IDC_METER_0 1133
#define IDC_METER_1 1134
#define IDC_METER_2 1136
#define IDC_METER_3 1137
#define IDC_METER_0_LABEL 1135
#define IDC_METER_1_LABEL 1142
#define IDC_METER_2_LABEL 1162
#define IDC_METER_3_LABEL 1172
#define IDC_METER_0_UNITS 1131
#define IDC_METER_1_UNITS 1141
#define IDC_METER_2_UNITS 1161
#define IDC_METER_3_UNITS 1171
#define IDC_TOTAL_RESISTANCE_1 1132
#define IDC_TOTAL_RESISTANCE_2 1163
#define IDC_SEPARATOR_1A 1204
#define IDC_SEPARATOR_1B 1202
#define IDC_SEPARATOR_1C 1205
#define IDC_SEPARATOR_2A 1206
#define IDC_SEPARATOR_2B 1203
#define IDC_SEPARATOR_2C 1207
// Mode buttons: channel 1 I=0, IC, DCC, dSEVC; channel 2 I=0, IC, HVIC, TEVC.
#define IDC_MODE_1_IZERO 1181
#define IDC_MODE_1_ICLAMP 1182
#define IDC_MODE_1_DCC 1183
#define IDC_MODE_1_DSEVC 1184
#define IDC_MODE_2_IZERO 1185
#define IDC_MODE_2_ICLAMP 1186
#define IDC_MODE_2_HVIC 1187
#define IDC_MODE_2_TEVC 1188
#define IDC_EXTERNAL_MODE_1 2225
#define IDC_EXTERNAL_MODE_2 2226
// Layout lines: top of the mode sheet (bottom of the compact window), boundary between the two
// sheets, bottom-right anchor of the layout.
#define IDC_LINE_MODE_SHEET 1199
#define IDC_LINE_OUTPUT_SHEET 2292
#define IDC_LAYOUT_ANCHOR 1200

// The poll timer of the main window.
#define IDT_POLL 4552

// Icons of the main window.
#define IDR_MAINFRAME 128
#define IDI_MONITOR_SCOPE 129
#define IDI_NOT_ON_TOP 145
#define IDI_ON_TOP 146
#define IDI_AUDIO_OPTIONS 147
#define IDI_RESET_DEFAULTS 148
#define IDI_HELP_MANUAL 154
#define IDI_LOAD_CONFIG 155
#define IDI_OPTIONS 159
#define IDI_SIZE_COMPACT_TO_CUSTOM 160
#define IDI_SIZE_TO_FULL 161
#define IDI_SIZE_TO_COMPACT 162
#define IDI_SAVE_CONFIG 165
#define IDI_SELECT_DEVICE 166
#define IDI_CONFIG_DIALBANK 167

// Strings of the main window.
#define IDS_MANUAL_PATH 64

// Texts of the scaled-output filter gliders' end positions.
#define IDS_BYPASS 15
#define IDS_DC 17

// The start-up splash dialog (it shows the application icon IDR_MAINFRAME).
#define IDD_SPLASH 129
#define IDC_SPLASH_GROUP 1000
#define IDC_SPLASH_ICON 1001
#define IDC_SPLASH_TITLE 1002
#define IDC_SPLASH_STATUS 1003

// Accelerator tables: the main window's, the current- and voltage-clamp pages' and the
// scaled-output page's.
#define IDR_MAIN_ACCELERATORS 185
#define IDR_CURRENT_CLAMP_ACCELERATORS 222
#define IDR_VOLTAGE_CLAMP_ACCELERATORS 223
#define IDR_SCALED_OUTPUT_ACCELERATORS 226

// The boxes of a failed open, in the order they are tried.
#define IDS_OPEN_HELD_BY_OTHER 159
#define IDS_OPEN_UNKNOWN_HEADSTAGE 99
#define IDS_OPEN_RB4_ON_MAIN_INPUT 101
#define IDS_OPEN_USB_PORT 106
#define IDS_OPEN_NO_HEADSTAGE 16
#define IDS_OPEN_NO_DEVICE 18
// Tool-tip texts and shortcuts of the main window, and its messages.
#define IDS_TIP_RESIZE_WINDOW 20100
#define IDS_TIP_ALWAYS_ON_TOP 20101
#define IDS_TIP_LOAD_CONFIG 20102
#define IDS_TIP_SAVE_CONFIG 20103
#define IDS_TIP_RESET_DEFAULTS 20104
#define IDS_TIP_SELECT_DEVICE 20105
#define IDS_TIP_CONFIG_DIALBANK 20106
#define IDS_TIP_AUDIO_OPTIONS 20107
#define IDS_TIP_OPTIONS 20108
#define IDS_TIP_QUICK_SELECT_1 20109
#define IDS_TIP_QUICK_SELECT_2 20110
#define IDS_TIP_QUICK_SELECT_3 20111
#define IDS_TIP_HELP 20112
#define IDS_TIP_MONITOR_SCOPE 20113
#define IDS_TIP_TOTAL_RESISTANCE 20114
#define IDS_TIP_IZERO 20115
#define IDS_TIP_ICLAMP 20116
#define IDS_TIP_ICLAMP_UNAVAILABLE 20117
#define IDS_TIP_DCC 20118
#define IDS_TIP_DCC_UNAVAILABLE 20119
#define IDS_TIP_DSEVC 20120
#define IDS_TIP_DSEVC_UNAVAILABLE 20121
#define IDS_TIP_HVIC 20122
#define IDS_TIP_HVIC_UNAVAILABLE 20123
#define IDS_TIP_TEVC 20124
#define IDS_TIP_TEVC_UNAVAILABLE 20125
// Automatic switching of channel 1 (then channel 2): external input going low, going high;
// threshold crossed downwards, upwards.
#define IDS_TIP_AUTO_1_INPUT_LOW 20130
#define IDS_TIP_AUTO_1_INPUT_HIGH 20131
#define IDS_TIP_AUTO_1_THRESHOLD_DOWN 20132
#define IDS_TIP_AUTO_1_THRESHOLD_UP 20133
#define IDS_TIP_AUTO_2_INPUT_LOW 20134
#define IDS_TIP_AUTO_2_INPUT_HIGH 20135
#define IDS_TIP_AUTO_2_THRESHOLD_DOWN 20136
#define IDS_TIP_AUTO_2_THRESHOLD_UP 20137
#define IDS_KEY_F1 20150
#define IDS_KEY_F2 20151
#define IDS_KEY_F3 20152
#define IDS_KEY_F4 20153
#define IDS_KEY_F5 20154
#define IDS_KEY_F6 20155
#define IDS_KEY_F7 20156
#define IDS_KEY_F8 20157
#define IDS_KEY_F9 20158
#define IDS_KEY_F10 20159
#define IDS_KEY_F11 20160
#define IDS_KEY_CTRL_1 20161
#define IDS_KEY_CTRL_2 20162
#define IDS_KEY_CTRL_3 20163
#define IDS_KEY_CTRL_R 20164
#define IDS_KEY_SHIFT_R 20165
#define IDS_KEY_CTRL_Z 20166
#define IDS_KEY_SHIFT_Z 20167
#define IDS_KEY_CTRL_I 20168
#define IDS_KEY_CTRL_D 20169
#define IDS_KEY_CTRL_S 20170
#define IDS_KEY_SHIFT_I 20171
#define IDS_KEY_SHIFT_H 20172
#define IDS_KEY_SHIFT_T 20173
#define IDS_KEY_CTRL_A 20174
#define IDS_KEY_SHIFT_A 20175
#define IDS_RESET_QUESTION 20180
#define IDS_MULTIPLE_FILES 20181
#define IDS_CANNOT_OPEN 20182
#define IDS_DIALBANK_OPEN_FAILED 20183

// The scope program's title switches, by the signal routed to the amplifier's scope output.
#define IDS_SCOPE_TITLE_ELECTRODE 13
#define IDS_SCOPE_TITLE_SCALED 14

// Headstages the poll cycle refuses: two "%d" each, both the input's number.
#define IDS_RB4_ON_CHANNEL_INPUT 90
#define IDS_UNKNOWN_ON_CHANNEL_INPUT 93
#define IDS_UNKNOWN_ON_AUX_INPUT 94
// Configuration files.
#define IDS_CONFIG_LOAD_FILTER 5
#define IDS_CONFIG_SAVE_FILTER 6
#define IDS_CONFIG_EXTENSION 7
#define IDS_CONFIG_REPLACE 8
#define IDS_CONFIG_NOT_OPENED 9
#define IDS_CONFIG_NOT_FOUND 10
#define IDS_LOAD_CONFIG_TITLE 34
#define IDS_SAVE_CONFIG_TITLE 35

// The small dialogs.
#define IDS_CUSTOM_HEADSTAGE_MESSAGE 19
#define IDS_RO_OUT_OF_RANGE 47
#define IDS_CI_OUT_OF_RANGE 61
#define IDS_PDF_READER_URL 3000
#define IDC_LINK_CURSOR 145
#define IDD_NO_PDF_READER 187
#define IDD_CUSTOM_HEADSTAGE 216
#define IDD_OSC_KILLER_WARNING 512
#define IDR_OSC_ANIMATION 516
#define IDC_OSC_ANIMATION 516
#define IDC_PDF_READER_TEXT 1086
#define IDC_PDF_READER_LINK 1087
#define IDC_HEADSTAGE_RO 1132
#define IDC_HEADSTAGE_CI 1133
#define IDC_HEADSTAGE_RO_UNITS 1139
#define IDC_HEADSTAGE_TABLE_RO_UNITS 1140
#define IDC_HEADSTAGE_MESSAGE 1145
#define IDC_OSC_DONT_TELL_AGAIN 1147
#define IDC_OSC_WARNING_TEXT 1148
// The custom-headstage dialog's labels and table (ids of their own, so that nothing takes the
// dialog for a message box).
#define IDC_HEADSTAGE_STANDARD 1150
#define IDC_HEADSTAGE_RO_HEAD 1151
#define IDC_HEADSTAGE_RO_HEAD_END 1152
#define IDC_HEADSTAGE_RO_VALUES 1153
#define IDC_HEADSTAGE_CI_VALUES 1154
#define IDC_HEADSTAGE_RO_LABEL 1155
#define IDC_HEADSTAGE_CI_LABEL 1156
#define IDC_HEADSTAGE_PF 1157
#define IDC_HEADSTAGE_MODELS 1158

#include "sheets/ModePageIds.h"
#include "sheets/OptionsPageIds.h"
#include "sheets/SelectDeviceIds.h"
