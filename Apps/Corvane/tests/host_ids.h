#pragma once
// Controls of the test hosts' dialog.
#define IDD_HOST 200
#define IDC_GLIDER_A 1001
#define IDC_GLIDER_B 1002
#define IDC_GLIDER_C 1003
#define IDC_GLIDER_OHM 1004
#define IDC_NUMBER 1010
#define IDC_RF 1011
#define IDC_MOHMS 1012
#define IDC_METER 1020
#define IDC_METER_LABEL 1021
#define IDC_METER_UNITS 1022
#define IDC_METER2 1023
#define IDC_METER2_LABEL 1024
#define IDC_METER2_UNITS 1025
#define IDC_LABEL_AND_UNITS 1026
#define IDC_PAIR_CHECK 1030
#define IDC_PAIR_GLIDER 1031
#define IDC_CLEAR_PLUS 1040
#define IDC_CLEAR_MINUS 1041
#define IDC_VOLUME 1050
#define IDC_OTHER 1060
// The parameter gliders' host: 25 glider items, IDC_PARAMETER_GLIDER + 0 to 24.
#define IDD_PARAMETER_GLIDERS 201
#define IDC_PARAMETER_GLIDER 1101

// The keyboard filter's host: a main window with two child pages (mode page and scaled-output
// page), and a separate dialog that stands for a box or file dialog the main window opened.
#define IDD_FILTER_MAIN 210
#define IDD_FILTER_PAGE 211
#define IDD_FILTER_OTHER 212
#define IDC_FILTER_EDIT 1070

// The link test's dialog.
#define IDD_LINK_HOST 202
#define IDC_TEST_LINK 1072
#define IDC_TEST_ICON_LINK 1073

// The dialog that holds a mode sheet.
#define IDD_SHEET_HOST 240
