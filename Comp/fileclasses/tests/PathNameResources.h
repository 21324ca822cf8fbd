#pragma once
// String resources of the test program.
#define IDS_TEST_TOOL_PATH 4101
#define IDS_TEST_FULL_PATH 4102   // 259 characters: as long as a path may be
#define IDS_TEST_LONG_PATH 4103   // 260 characters: one more
#define IDS_TEST_MISSING 4199
