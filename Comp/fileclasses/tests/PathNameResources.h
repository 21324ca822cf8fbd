#pragma once
// String resources of the test program.
#define IDS_TEST_TOOL_PATH 4101
#define IDS_TEST_MISSING 4199
