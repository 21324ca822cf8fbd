#pragma once
// Resources of util_tests used by the popup-menu tests.
#define IDS_WINDOW_MENU_OPEN 9101
#define IDS_WINDOW_MENU_SUBMENU 9102
#define IDS_WINDOW_MENU_MISSING 9199  // no such string
#define IDI_WINDOW_BLUE 9110
