/*
 * Sends the command message to a host window and reports whether the host handled it. Every public
 * sender ends in one helper, which puts the command code in wParam and a plain value, or the
 * address of a record or formatted text, in lParam. Those records and texts are locals of the
 * senders, which works because SendMessageA returns only once the host has processed the message;
 * a posted message would reach the host with a dead address. The message id is the one state kept
 * between calls.
 */
#include "AppCommand.h"

#include "StrUtil.h"

#include <string.h>

UINT TSU_GetAppCommandMessage()
{
    static const UINT id = RegisterWindowMessageA("TessAppCommand");
    return id;
}

namespace {

BOOL Send(HWND window, WPARAM code, LPARAM payload)
{
    if (window == NULL)
        return FALSE;
    return SendMessageA(window, TSU_GetAppCommandMessage(), code, payload) == 1;
}

// Short form (c, d, e zero) and long form share the record.
BOOL SendRecord(HWND window, int c, int d, int e, int a, int b, const char* format, va_list args)
{
    // Tested before the formatting, so for a NULL window the arguments are not read at all.
    if (window == NULL)
        return FALSE;
    char text[TSU_APPCMD_TEXT_SIZE];
    TSU_StrPrintfV(text, sizeof text, format, args);
    TSU_AppCommandRecord record;
    // The reserved fields go to the host too, so they are cleared before the named ones are filled
    // in.
    memset(&record, 0, sizeof record);
    record.a = a;
    record.b = b;
    record.text = text;
    record.constant64 = 64;
    record.constant56 = 56;
    record.c = c;
    record.d = d;
    record.e = e;
    return Send(window, TSU_APPCMD_RECORD, (LPARAM)&record);
}

BOOL SendText(HWND window, WPARAM code, int size, const char* format, va_list args)
{
    if (window == NULL)
        return FALSE;
    char text[TSU_APPCMD_TEXT_SIZE];
    // The size is the command's own limit: status text may use 256 bytes of the 2048. A size
    // passed here must not exceed TSU_APPCMD_TEXT_SIZE.
    TSU_StrPrintfV(text, size, format, args);
    return Send(window, code, (LPARAM)text);
}

}  // namespace

BOOL TSU_AppCommand1(HWND window)
{
    return Send(window, TSU_APPCMD_QUERY, 0);
}

BOOL TSU_AppShowStatusText(HWND window, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    BOOL result = SendText(window, TSU_APPCMD_STATUS_TEXT, TSU_APPCMD_STATUS_SIZE, format, args);
    va_end(args);
    return result;
}

BOOL TSU_AppCommand3(HWND window, int a, int b, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    BOOL result = SendRecord(window, 0, 0, 0, a, b, format, args);
    va_end(args);
    return result;
}

BOOL TSU_AppCommand3Ex(HWND window, int c, int d, int e, int a, int b, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    BOOL result = SendRecord(window, c, d, e, a, b, format, args);
    va_end(args);
    return result;
}

BOOL TSU_AppCommand4(HWND window, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    BOOL result = SendText(window, TSU_APPCMD_LONG_TEXT, TSU_APPCMD_TEXT_SIZE, format, args);
    va_end(args);
    return result;
}

BOOL TSU_AppShowHelp(HWND window, const char* topic, int contextId)
{
    if (window == NULL)
        return FALSE;
    TSU_AppHelpRecord record;
    memset(&record, 0, sizeof record);
    record.kind = 2;
    TSU_StrCopy(record.topic, topic ? topic : "", sizeof record.topic);
    record.contextId = contextId;
    return Send(window, TSU_APPCMD_HELP, (LPARAM)&record);
}

BOOL TSU_AppIsHelpAvailable(HWND window)
{
    return Send(window, TSU_APPCMD_HELP_AVAILABLE, 0);
}

BOOL TSU_AppCommand8(HWND window, LPARAM value)
{
    return Send(window, TSU_APPCMD_VALUE8, value);
}

BOOL TSU_AppCommand9(HWND window)
{
    return Send(window, TSU_APPCMD_QUERY9, 0);
}

BOOL TSU_AppCommand10(HWND window, LPARAM value)
{
    return Send(window, TSU_APPCMD_VALUE10, value);
}

BOOL TSU_AppCommand11(HWND window, LPARAM value)
{
    return Send(window, TSU_APPCMD_VALUE11, value);
}
