#pragma once
// Resource ids of the test program's own texts and template.
#define IDS_TEST_TITLE 1
#define IDS_TEST_TEXT 2
#define IDS_TEST_ITEM 3
#define IDS_TEST_MISSING 77
#define IDD_TEST_PROGRESS 200
#define IDC_TEST_EXTRA 104
