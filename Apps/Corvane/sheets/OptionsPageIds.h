#pragma once
// Resource ids of the options sheet and its pages: templates, controls and strings.

// Page templates.
#define IDD_GENERAL_PAGE 504
#define IDD_AUDIO_PAGE 506
#define IDD_QUICK_SELECT_PAGE 507
#define IDD_ABOUT_PAGE 510
#define IDD_AUTO_PAGE 515

// The General page. External command: "OFF" and the sensitivity radio of channel 1 current clamp,
// channel 2 current clamp and voltage clamp, in their group boxes.
#define IDC_EXTCMD_IC1_OFF 1078
#define IDC_EXTCMD_IC1_ON 1079
#define IDC_EXTCMD_IC2_OFF 1080
#define IDC_EXTCMD_IC2_ON 1081
#define IDC_EXTCMD_VC_OFF 1082
#define IDC_EXTCMD_VC_ON 1083
#define IDC_EXTCMD_IC1_GROUP 1084
#define IDC_EXTCMD_IC2_GROUP 1085
#define IDC_EXTCMD_VC_GROUP 1086
// Sync output: channel 1, channel 2, the selected channel, the mode.
#define IDC_SYNC_CHANNEL_1 1401
#define IDC_SYNC_CHANNEL_2 1402
#define IDC_SYNC_SELECTED 1403
#define IDC_SYNC_MODE 1414
// Scaled-output lowpass type lists with their boxes and labels.
#define IDC_LPF_1_GROUP 1404
#define IDC_LPF_1_VC_LABEL 1405
#define IDC_LPF_1_VC 1406
#define IDC_LPF_1_IC_LABEL 1407
#define IDC_LPF_1_IC 1408
#define IDC_LPF_2_GROUP 1409
#define IDC_LPF_2_VC_LABEL 1410
#define IDC_LPF_2_VC 1411
#define IDC_LPF_2_IC_LABEL 1412
#define IDC_LPF_2_IC 1413
// Auxiliary headstages: model and gain of inputs 1 and 2.
#define IDC_AUX_1_MODEL 1424
#define IDC_AUX_1_GAIN 1425
#define IDC_AUX_2_MODEL 1426
#define IDC_AUX_2_GAIN 1427
// Display options.
#define IDC_SHOW_MONITOR_SCOPE 1140
#define IDC_SHOW_ADVANCED_SIGNALS 1141
#define IDC_SHOW_OSC_WARNING 1142

// The Audio page.
#define IDC_AUDIO_MUTE 1600
#define IDC_AUDIO_VOLUME 1601
#define IDC_AUDIO_DIRECT 1602
#define IDC_AUDIO_VCO 1603
#define IDC_AUDIO_I1 1150
#define IDC_AUDIO_V1 1151
#define IDC_AUDIO_I2 1152
#define IDC_AUDIO_V2 1153
// A group the template keeps hidden: headstage boxes and per-mode signal lists.
#define IDC_AUDIO_HIDDEN_FIRST 1604
#define IDC_AUDIO_HIDDEN_LAST 1613

// The Quick Select page: path and Browse of buttons 1 to 3.
#define IDC_QSB_PATH_1 1700
#define IDC_QSB_BROWSE_1 1701
#define IDC_QSB_PATH_2 1710
#define IDC_QSB_BROWSE_2 1711
#define IDC_QSB_PATH_3 1720
#define IDC_QSB_BROWSE_3 1721

// The About page.
#define IDC_ABOUT_PRODUCT 1900
#define IDC_ABOUT_VERSION 1901
#define IDC_ABOUT_COPYRIGHT 1902
#define IDC_ABOUT_SERIAL 1903
#define IDC_ABOUT_FIRMWARE_HIGH 1904
#define IDC_ABOUT_DATE 1905
#define IDC_ABOUT_FIRMWARE_LOW 1907
#define IDC_ABOUT_ICON 1908

// The Auto page.
#define IDC_AUTO_DSEVC 2229
#define IDC_AUTO_TEVC 2230
#define IDC_AUTO_INPUT_HIGH 2231
#define IDC_AUTO_THRESHOLD_UP 2232
#define IDC_AUTO_THRESHOLD_DOWN 2233
#define IDC_AUTO_INPUT_LOW 2234
#define IDC_AUTO_VC_DELAY 2238
#define IDC_AUTO_THRESHOLD 2239
#define IDC_AUTO_RETURN_AFTER 2240
#define IDC_AUTO_RETURN_MODE_LOGIC 2241
#define IDC_AUTO_RETURN_MANUALLY 2242
#define IDC_AUTO_IC_DELAY 2243

// Strings. The configuration-file extension (IDS_CONFIG_EXTENSION, "ccf") marks a quick-select
// path as a configuration file.
#define IDS_SENSITIVITY_CURRENT 23
#define IDS_SENSITIVITY_VOLTAGE 28
#define IDS_RETURN_MODE_LOGIC_LOW 218
#define IDS_RETURN_MODE_LOGIC_HIGH 219
#define IDS_READ_FAILED 20300
