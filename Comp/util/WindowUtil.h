#pragma once
// Window, keyboard and operation-mode helpers: centring over an owner inside the work area,
// placing a child by a screen rectangle, bringing a running instance to the front, a
// single-instance guard, module lookups, toggle keys and the demo/real operation-mode flag.
#include <windows.h>

// Centres `window` over `reference` (dropped when hidden or minimised; NULL: the work area) and
// keeps it inside the work area where it fits. Screen coordinates: meant for top-level windows.
void TSU_CenterWindowOver(HWND window, HWND reference);
// Over the parent for a child window, else over the owner.
void TSU_CenterWindow(HWND window);
// Moves and sizes a child window to a rectangle given in screen coordinates.
BOOL TSU_MoveWindowToScreenRect(HWND child, const RECT* screenRect);

// Brings the top-level window of the class (and its last active popup) to the front, restoring
// minimised ones; FALSE when there is no such window.
BOOL TSU_ActivateWindowOfClass(const char* className);

// Module file name of the instance the window was created with.
DWORD TSU_GetWindowModuleFileName(HWND window, char* buffer, DWORD size);
// The module that holds an address (its allocation base); NULL when the query fails.
HMODULE TSU_GetModuleFromAddress(const void* address);

int TSU_RectWidth(const RECT* rect);
int TSU_RectHeight(const RECT* rect);
// 1, -1 or 0 with a tolerance of |y| / 100000.
int TSU_CompareFloatTolerant(float x, float y);

// Single-instance guard on the mutex "TsMutex<class>". NULL: another instance runs (it was
// brought to the front) or the mutex could not be had. Otherwise the mutex is owned; release
// it with TSU_ReleaseSingleInstanceMutex once the main window exists.
HANDLE TSU_CreateSingleInstanceMutex(const char* className);
void TSU_ReleaseSingleInstanceMutex(HANDLE mutex);

// Removes the calling thread's queued keyboard messages; returns 0.
int TSU_FlushKeyboardMessages();
// Presses and releases the key when its toggle state differs from `on` (low byte tested).
void TSU_SetToggleKey(BYTE virtualKey, int on);
void TSU_SetNumLock(int on);
void TSU_SetCapsLock(int on);
void TSU_SetScrollLock(int on);

// The operation mode, kept in the process environment ("TesselAppOperationMode").
BOOL TSU_SetDemoOperationMode(BOOL demo);
BOOL TSU_IsDemoOperationMode();
BOOL TSU_IsRealOperationMode();
