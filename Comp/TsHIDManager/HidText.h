#pragma once
// Device strings come as UTF-16 from the HID class driver; callers get them in the ANSI code page.
#include <windows.h>

// Converts `wide` (terminated) and copies it into `text`, cut to `size` bytes with its terminator.
// Nothing is written when text is NULL or size is below 1.
void TSHID_WideToAnsi(const WCHAR* wide, char* text, int size);
