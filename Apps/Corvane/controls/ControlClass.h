#pragma once
// The window classes of the program's custom controls, which dialog templates name.
#include <windows.h>

// Registers the class in the program's module with the default window procedure (the
// framework's subclassing takes over) and the button-face background, unless it exists already.
// A failure is traced: the dialog that names the class then fails to open.
BOOL RegisterControlClass(const char* className, UINT style);
