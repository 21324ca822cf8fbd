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
