#pragma once
// Start-up of the dialog and control library, the window properties that tie windows to their
// library objects, and the id of the registered message "TessAppCommand" (its payloads and
// senders are those of the utility library's AppCommand.h).
//
// The library is compiled into each module that shows dialogs; every module keeps its own
// library state. Its window classes are global: the first module of a process to register a
// class serves every module, and later registrations of the same name fail quietly.
#include <windows.h>

BOOL TDM_Initialize(HINSTANCE module);
BOOL TDM_IsInitialized();
BOOL TDM_Cleanup(HINSTANCE module);   // releases nothing; the classes stay registered
void TDM_RegisterControlClasses(HINSTANCE module);
BOOL TDM_UnregisterControlClasses();

// The module given to TDM_RegisterControlClasses: instance of the library's own windows and
// source of the message box's button texts.
HINSTANCE TDM_GetLibraryModule();

// The id of "TessAppCommand", registered when the module is loaded.
UINT TDM_GetAppCommandMessage();

// The dialog object of a library dialog window ("TessDlgParam").
BOOL TDM_SetDlgObject(HWND window, void* object);
void* TDM_GetDlgObject(HWND window);
void TDM_RemoveDlgObject(HWND window);

BOOL TDM_SetWindowProp(HWND window, const char* name, HANDLE value);
HANDLE TDM_GetWindowProp(HWND window, const char* name);
HANDLE TDM_RemoveWindowProp(HWND window, const char* name);

// Name of the property that holds a subclassed control's previous window procedure.
extern const char TDM_OLD_WNDPROC_PROP[];
