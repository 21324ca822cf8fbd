// TEMPORARY: see SystemErrorShim.h.
#include "SystemErrorShim.h"

int TSU_FormatSystemError(DWORD code, char* buffer, int size)
{
    if (buffer == NULL || size < 1)
        return 0;
    // Emptied first, so the buffer is a valid string even if FormatMessageA fails.
    buffer[0] = '\0';
    // Code 0 asks for the calling thread's last error.
    if (code == 0)
        code = GetLastError();
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, code,
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, (DWORD)size, NULL);
    return (int)n;
}
