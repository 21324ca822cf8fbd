// The viewer's control lines and the system error texts.
#include "Trace.h"

#include "StrUtil.h"

#include <string.h>

namespace {

const char kControl[] = "[TessTrace:";
const int kTipSize = 512;

// A tip from a source: the tip text is formatted on its own first, then put into the line.
void TraceSourcedTip(const char* lineFormat, const char* source, const char* format, va_list args)
{
    char tip[kTipSize];
    TSU_StrPrintfV(tip, sizeof tip, format, args);
    TSU_Trace(lineFormat, kControl, "Tip", source ? source : "", tip);
}

}  // namespace

void TSU_TraceTimePrefix(BOOL on)
{
    TSU_Trace("%s%s=%d]\n", kControl, "TimePrefix", on ? 1 : 0);
}

void TSU_TraceShutdown()
{
    TSU_Trace("%s%s]\n", kControl, "Shutdown");
}

void TSU_TraceTip(const char* format, ...)
{
    char tip[kTipSize];
    va_list args;
    va_start(args, format);
    TSU_StrPrintfV(tip, sizeof tip, format, args);
    va_end(args);
    TSU_Trace("%s%s=%s]\n", kControl, "Tip", tip);
}

void TSU_TraceTipWarning(const char* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    TraceSourcedTip("%s%s=W[%s]%s]\n", source, format, args);
    va_end(args);
}

void TSU_TraceTipError(const char* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    TraceSourcedTip("%s%s=E[%s]%s]\n", source, format, args);
    va_end(args);
}

void TSU_TraceTipInfo(const char* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    TraceSourcedTip("%s%s=I[%s]%s]\n", source, format, args);
    va_end(args);
}

int TSU_FormatSystemError(DWORD code, char* buffer, int size)
{
    if (code == 0)
        code = GetLastError();
    if (buffer == NULL || size < 1)
        return 0;
    buffer[0] = '\0';
    // The system allocates the whole text, so a small buffer gets the text cut rather than none.
    char* text = NULL;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        NULL, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&text, 0, NULL);
    if (length == 0 || text == NULL)
        return 0;
    TSU_StrCopy(buffer, text, size);
    LocalFree(text);
    return (int)strlen(buffer);
}

int TSU_TraceSystemError(DWORD code)
{
    char text[kTipSize];
    int length = TSU_FormatSystemError(code, text, sizeof text);
    if (length > 0)
        TSU_TraceOutput(text);
    return length;
}
