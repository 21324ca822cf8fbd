#include "StrUtil.h"

#include <stdio.h>
#include <string.h>

char* TSU_StrCopy(char* dst, const char* src, int size)
{
    if (dst == NULL || size < 1)
        return dst;
    // strncpy pads the rest with zeros, which callers rely on for fixed records.
    strncpy(dst, src ? src : "", size - 1);
    dst[size - 1] = '\0';
    return dst;
}

char* TSU_StrCat(char* buffer, const char* text, unsigned size)
{
    if (buffer == NULL || size == 0 || text == NULL)
        return buffer;
    size_t used = strnlen(buffer, size);
    if (used >= size - 1) {
        buffer[size - 1] = '\0';
        return buffer;
    }
    size_t room = size - 1 - used;
    size_t add = strnlen(text, room);
    memcpy(buffer + used, text, add);
    buffer[used + add] = '\0';
    return buffer;
}

int TSU_StrPrintfV(char* buffer, int size, const char* format, va_list args)
{
    if (buffer == NULL || size < 1)
        return 0;
    // msvcrt's _vsnprintf gives -1 when it cuts and leaves no terminator on an exact fit.
    int n = _vsnprintf(buffer, size - 1, format ? format : "", args);
    buffer[size - 1] = '\0';
    if (n < 0 || n > size - 1)
        n = (int)strlen(buffer);
    else
        buffer[n] = '\0';
    return n;
}

int TSU_StrPrintf(char* buffer, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = TSU_StrPrintfV(buffer, size, format, args);
    va_end(args);
    return n;
}
