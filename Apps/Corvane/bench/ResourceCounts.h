#pragma once
// Resource counts of another process read where Wine keeps them: GetGuiResources and
// GetProcessHandleCount read 0 there. Kernel handles are the process's rows of the system's
// handle list, GDI objects the used entries of the GDI handle table in its PEB, windows those of
// its threads (top-level and child windows).
#include <windows.h>

// 0 when the figure cannot be read.
DWORD CountKernelHandles(DWORD processId);
DWORD CountGdiObjects(HANDLE process);
DWORD CountWindows(DWORD processId);
