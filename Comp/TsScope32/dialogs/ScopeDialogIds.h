#pragma once
// Resource ids of the display's dialogs: templates, items and strings. The resource script
// includes this header, so it holds preprocessor definitions only.

// Templates.
#define IDD_SCOPE_THRESHOLD 128
#define IDD_SCOPE_PRETRIGGER 129

// Items shared by the dialogs.
#define IDC_SCOPE_HELP 1001

// Set Threshold.
#define IDC_THRESHOLD_LABEL 1112
#define IDC_THRESHOLD_VALUE 1113

// Set Pretrigger Length.
#define IDC_PRETRIGGER_VALUE 1092
#define IDC_PRETRIGGER_SAMPLES 1093
#define IDC_PRETRIGGER_SPINNER 1094

// Strings.
#define IDS_SAMPLES 57
#define IDS_SAMPLE 58

// The properties sheet and its pages.
#define IDD_SCOPE_SHEET 107
#define IDD_PAGE_GENERAL 108
#define IDD_PAGE_XAXIS_CONTINUOUS 121
#define IDD_PAGE_XAXIS_SWEEP 122
#define IDC_SHEET_TAB 1085
#define IDC_TRACE_PREVIEW 1102

// General page.
#define IDC_GEN_HSCROLL 1101
#define IDC_GEN_VSCROLL 1021
#define IDC_GEN_NAME_UNITS 1022
#define IDC_GEN_XAXIS 1023
#define IDC_GEN_YAXIS 1024
#define IDC_GEN_HGRID 1025
#define IDC_GEN_VGRID 1026
#define IDC_GEN_AVERAGE 1027
#define IDC_GEN_OVERLAP 1029
#define IDC_GEN_CLIP 1030
#define IDC_GEN_FULL_SCREEN 1032
#define IDC_GEN_ROLLING 1033
#define IDC_GEN_PERSISTENT 1034
#define IDC_GEN_AUTOZERO 1119
#define IDC_GEN_PRINT_FILLED 1035
#define IDC_GEN_REDRAW_ACQ 1115
#define IDC_GEN_ERASE_FIRST 1097
#define IDC_GEN_ERASE_LAST 1100

// X Axis page.
#define IDC_X_LEFT_LABEL 1103
#define IDC_X_RIGHT_LABEL 1104
#define IDC_X_SPAN_LABEL 1105
#define IDC_X_SWEEP_TEXT 1106
#define IDC_X_LEFT 1107
#define IDC_X_FIRST_SAMPLE 1108
#define IDC_X_LAST_SAMPLE 1109
#define IDC_X_RIGHT 1110
#define IDC_X_SPAN_TEXT 1111

// Strings of the sheet.
#define IDS_TAB_GENERAL 20
#define IDS_TAB_XAXIS 21
#define IDS_TAB_SIGNALS 22
#define IDS_TAB_COLORS_FONTS 23
#define IDS_TAB_SHOW_HIDE 24
#define IDS_X_ORDER 25
#define IDS_Y_SPAN_TOO_WIDE 34
#define IDS_TAB_CURSORS 55
#define IDS_BASELINE 56
#define IDS_COLOR_NAME_FIRST 5

// Signals page.
#define IDD_PAGE_SIGNALS 105
#define IDC_SIG_TRACE 1000
#define IDC_SIG_TOP 1003
#define IDC_SIG_BOTTOM 1004
#define IDC_SIG_WIDTH 1006
#define IDC_SIG_DOTS 1020
#define IDC_SIG_TOP_LABEL 1050
#define IDC_SIG_BOTTOM_LABEL 1051
#define IDC_SIG_SPAN 1052
#define IDC_SIG_HIDDEN 1053
#define IDC_SIG_WIDTH_SPINNER 1087
#define IDC_SIG_COLOR 1089
#define IDC_ITEM_HEIGHT 1090
#define IDC_SIG_APPLY_ALL 1096

// Cursors page.
#define IDD_PAGE_CURSORS 130
#define IDC_CUR_PAIR 1116
#define IDC_CUR_COLOR 1118
#define IDC_CUR_LOCK 1120
#define IDC_CUR_VISIBLE 1121
#define IDC_CUR_APPLY_ALL 1096

// Colors/Fonts page.
#define IDD_PAGE_COLORS_FONTS 125
#define IDC_CF_FONT 1008
#define IDC_CF_SAMPLE 1061
#define IDC_CF_LIST 1070
#define IDC_CF_COLOR 1088

// Show/Hide page and its button icons.
#define IDD_PAGE_SHOW_HIDE 123
#define IDC_SH_HIDDEN 1028
#define IDC_SH_MOVE 1029
#define IDC_SH_SHOWN 1031
#define IDC_SH_UP 1032
#define IDC_SH_DOWN 1033
#define IDI_MOVE_TO_HIDDEN 131
#define IDI_MOVE_DOWN 132
#define IDI_MOVE_UP 133
#define IDI_MOVE_TO_SHOWN 134
