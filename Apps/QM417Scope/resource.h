/*
 * Numbers the dialogs, icons and controls of the program; the tests' ScopeProgram.h repeats
 * several of the control numbers in an enum of its own, so a change here has to be made there too.
 */
#pragma once
// Resource and control ids of the scope monitor program.

#define IDD_QM417SCOPE_DIALOG   102
#define IDR_MAINFRAME           129
#define IDD_CHOOSE_DEVICE       129
#define IDR_WAIT_ANIMATION      131
#define IDD_ABOUTBOX            132
#define IDI_PERSISTANCE         134
#define IDI_COPY                135
#define IDI_AUTOSCALE           136

// Main dialog.
#define IDC_SCOPE               1000
// 1015 and 1016 serve again in the Choose Device dialog. A control is looked up within its own
// dialog, so the two uses don't clash.
#define IDC_SWEEP_RATE          1015
#define IDC_WAIT_ANIMATION      1016
#define IDC_ABOUT               1017
#define IDC_COPY                1018
#define IDC_AUTOSCALE           1019
#define IDC_PERSISTANCE         1025
#define IDC_SAMPLE_RATE         1027
#define IDC_RATE_SPINNER        1087
#define IDC_WAIT_FRAME          1088
#define IDC_STATIC              (-1)

// Choose Device dialog.
#define IDC_DEVICE_LIST         1015
#define IDC_PLEASE_WAIT         1016

// About dialog.
#define IDC_ABOUT_NAME          1008
#define IDC_ABOUT_FIRMWARE      1010
#define IDC_ABOUT_MAX_SWEEP     1011
#define IDC_ABOUT_MAX_RATE      1012
#define IDC_ABOUT_SERIAL        1013
#define IDC_ABOUT_MIN_RATE      1014
#define IDC_ABOUT_PRODUCT       1021
#define IDC_ABOUT_APPLICATION   1023
