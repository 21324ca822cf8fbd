#pragma once
// State of the common dialogs library: its own module (source of its dialogs and texts), the
// clock the progress dialog reads, and the texts its exports take as a string id or a pointer.
#include <windows.h>

// Remembers the module and starts the dialog library for it. The DLL calls it at load; a test
// program that links the library's code calls it with its own module.
void TCD_StartLibrary(HINSTANCE module);
HINSTANCE TCD_GetLibraryModule();

// The millisecond tick count; tests put a clock of their own in its place (NULL: the system's).
typedef DWORD (*TCD_TickSource)();
void TCD_SetTickSource(TCD_TickSource source);
DWORD TCD_GetTickCount();

const int TCD_TEXT_SIZE = 512;   // texts are cut to 511 characters

// A text argument: a string id (up to 0xFFFF) loaded from the module, or a text copied. FALSE,
// with an empty text, when the id cannot be loaded (no module, no such string; id 0 and NULL
// included).
BOOL TCD_ResolveText(HINSTANCE module, LPCSTR text, char out[TCD_TEXT_SIZE]);
