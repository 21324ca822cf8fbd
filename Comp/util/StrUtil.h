#pragma once
// Bounded text operations: every copy or format into a fixed buffer in the system goes through
// these. Sizes are buffer sizes in bytes, terminator included.
#include <windows.h>
#include <stdarg.h>

char* TSU_StrCopy(char* dst, const char* src, int size);
char* TSU_StrCat(char* buffer, const char* text, unsigned size);
int TSU_StrPrintf(char* buffer, int size, const char* format, ...)
    __attribute__((format(ms_printf, 3, 4)));
int TSU_StrPrintfV(char* buffer, int size, const char* format, va_list args);
