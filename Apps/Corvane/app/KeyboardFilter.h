#pragma once
// The control program's keyboard shortcuts: the main window's accelerators, the active mode
// page's and scaled-output page's, and J/K, which hold "Clear +" and "Clear -" of a
// current-clamp page down while Ctrl+J or Ctrl+K is held.
#include <windows.h>

// Accelerator tables and the controls that J and K press.
enum
{
    IDC_CLEAR_PLUS_BUTTON = 1027,
    IDC_CLEAR_MINUS_BUTTON = 1031
};

struct ProgramAccelerators
{
    HACCEL hMain = NULL;           // main window, always
    HACCEL hCurrentClamp = NULL;   // mode page in modes 0-3
    HACCEL hVoltageClamp = NULL;   // mode page in modes 4 and 5
    HACCEL hScaledOutput = NULL;   // scaled-output page

    // Loads the four tables from the program's resources (never freed: they live as long as
    // the process).
    void Load(HINSTANCE hResources);
};

// What the filter needs to know of the main window at the moment of the message.
struct KeyboardFilterState
{
    HWND hMainWindow = NULL;        // NULL while the main window is not running
    BOOL bOptionsSheetOpen = FALSE; // none of the tables apply while it is up
    int nActiveMode = -1;           // amplifier mode of the active mode page
    HWND hModePage = NULL;          // active mode page, NULL for none
    HWND hScaledOutputPage = NULL;  // active scaled-output page, NULL for none
};

// Keyboard messages, the only ones the filter handles.
BOOL IsKeyMessage(UINT message);

// TRUE when the message was handled (translated to a command, or a J/K key consumed). Only
// messages of the main window and its descendants count, and only while the main window is
// enabled: a dialog or box that it has opened gets its keys untouched.
BOOL FilterProgramKeys(const MSG& msg, const KeyboardFilterState& state,
                       const ProgramAccelerators& tables);
