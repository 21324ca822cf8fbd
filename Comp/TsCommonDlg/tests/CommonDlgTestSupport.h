#pragma once
// Helpers of the common dialogs tests: texts of windows, a modal dialog read from inside its
// loop, and counts of the process's windows and GDI objects.
#include <windows.h>

#include <functional>
#include <string>

std::string WindowText(HWND window);
std::string ItemText(HWND dialog, int itemId);
bool ItemVisible(HWND dialog, int itemId);

// Runs `show` (which runs a modal dialog) and calls `act` with the dialog once it is up and
// active; `act` ends it. Returns what `show` returned.
BOOL WithModalDialog(const std::function<BOOL()>& show, const std::function<void(HWND)>& act);

// Top-level windows of this thread, and GDI objects of this process.
int CountThreadWindows();
int CountGdiObjects();

// The folder of the running test program, with a trailing backslash.
std::string ProgramFolder();
