#pragma once
// The common dialogs library, TsCommonDlg.dll: a progress dialog, version and system information
// dialogs, an error report sent to the maker and an update reminder. Every function runs on the
// caller's thread; the progress dialog is modeless and its update pumps the caller's message
// queue, so the caller's other windows run during a long task.
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// The interface version callers are built against.
#define TCD_API_VERSION "1.0.0.01"

// Flags of the progress dialog's open functions.
#define TPD_DISABLE_PARENT 0x1   // the parent and its owners are disabled while the dialog shows
#define TPD_SHOW_CANCEL 0x2      // the Cancel button is shown
#define TPD_PATH_TEXT 0x4        // the text is a file path, compacted to the control's width

// Sent to the notify window (or the parent) when the user cancels: wParam 1, lParam the dialog.
#define TPD_CANCEL_MESSAGE_NAME "TPD_TesselProgressDialog_Message"

// TRUE when the library serves callers of TCD_API_VERSION.
BOOL __cdecl TCD_Initialize(void);
// TRUE when the version's first two numbers are the library's.
BOOL WINAPI TCD_CheckAPIVersion(const char* version);

// Titles and texts are a string id (up to 0xFFFF, from `resources`) or a text; at most 511
// characters are used. The dialog stays hidden until the first update that finds the task long
// enough, or TPD_Show. Returns the dialog, or NULL.
HWND WINAPI TPD_OpenEx(HWND parent, HINSTANCE resources, UINT templateId, LPCSTR title, LPCSTR text,
                       UINT flags);
// The library's dialog; %0..%9 of the format are the further arguments (texts, or string ids of
// the calling program), each passed as a pointer-sized value.
HWND __cdecl TPD_Open(HWND parent, HINSTANCE resources, LPCSTR title, LPCSTR format, UINT flags, ...);
BOOL WINAPI TPD_Close(HWND dialog);
// Shows the percentage (clamped to 0..100) and handles waiting messages; FALSE once cancelled.
BOOL WINAPI TPD_Update(HWND dialog, int percent);
BOOL WINAPI TPD_SetStaticText(HWND dialog, LPCSTR text);
BOOL WINAPI TPD_SetStaticTextItem(HWND dialog, int index, LPCSTR text);
BOOL WINAPI TPD_SetTitle(HWND dialog, LPCSTR title);
BOOL WINAPI TPD_HasCancelled(HWND dialog);
BOOL WINAPI TPD_PumpMessage(HWND dialog);
BOOL WINAPI TPD_ShowCancelButton(HWND dialog, BOOL show);
BOOL WINAPI TPD_SetNotifyWnd(HWND dialog, HWND notify);
BOOL WINAPI TPD_Show(HWND dialog);

// Modal dialogs; TRUE when closed with their Close or OK button.
BOOL WINAPI TVD_ShowVersionInfo(HMODULE module, HWND parent);   // NULL: this library
BOOL WINAPI TVD_ShowFileVersionInfo(const char* path, HWND parent);
BOOL WINAPI TVD_ShowSystemInfo(HWND parent);

// The error report: shows the "Program Error" dialog with the texts (NULL counts as empty; an
// empty version is the parent's module's product version, an empty system text a description of
// this computer with firstLine first) and, when the user presses Send, posts them to the maker's
// server. TRUE when the server accepted the report; resultText (at most resultSize - 1
// characters) gets the server's reply, "No error report was sent" or what failed.
BOOL WINAPI TEQ_ShowDlgAndPostError(HWND parent, const char* program, const char* name,
                                    const char* institute, const char* email, const char* phone,
                                    const char* version, const char* systemInfo,
                                    const char* errorReport, const char* comments,
                                    const char* firstLine, char* resultText, int resultSize);

// The update reminder, in the calling program's profile (section "UpdateReminder"); the
// program's name comes first in each.
// Shows the reminder when its days have passed; 1 when the update page was asked for from it.
BOOL __cdecl REMD_CheckForUpdateReminder(HWND parent, const char* program, const char* url);
// FALSE when no number of days was stored (the defaults, enabled and 30 days, are given).
BOOL __cdecl REMD_GetReminderSettings(const char* program, int* enabled, int* days);
// Opens the page with the user's browser and records the visit; 0 when it cannot be opened.
BOOL __cdecl REMD_GotoUpdatePage(const char* program, const char* url);
BOOL __cdecl REMD_SetReminderSettings(const char* program, int enabled, int days);

#ifdef __cplusplus
}
#endif
