#pragma once
// The Windows SDK names of a version block's fixed fields, as the Build Information dialog
// shows them. Each writes at most size - 1 characters and terminates the text.
#include <windows.h>

void TCD_FileTypeName(DWORD type, DWORD subtype, char* out, int size);
void TCD_FileOSName(DWORD os, char* out, int size);
// The flags under the mask, joined by ", "; empty when none is set.
void TCD_FileFlagsText(DWORD flags, DWORD mask, char* out, int size);
