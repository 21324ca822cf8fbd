#pragma once
// State and start-up of the driver module, shared by all handles of the process.
#include <windows.h>

// The interface version callers are checked against.
constexpr char TSC_API_VERSION[] = "1.0.0.56";

// Runs once per loaded module (DllMain); later calls return at once. Always TRUE.
BOOL TSC_Initialize(HINSTANCE instance);

// True for the name under which callers ask for the built-in defaults, TSC_CONFIG_DEFAULT.
bool TSC_IsDefaultConfigName(const char* name);
