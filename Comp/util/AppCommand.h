#pragma once
// The registered message "TessAppCommand", by which library dialogs ask their host window for
// help, status-line text and other services. wParam is a command code, lParam a value or the
// address of a record or text that lives for the duration of the send. A host that handles a
// command answers 1; the senders return TRUE for exactly that answer, FALSE for anything else
// and for a NULL window (nothing is sent then).
#include <windows.h>
#include <stddef.h>

enum {
    TSU_APPCMD_QUERY = 1,
    TSU_APPCMD_STATUS_TEXT = 2,
    TSU_APPCMD_RECORD = 3,
    TSU_APPCMD_LONG_TEXT = 4,
    TSU_APPCMD_HELP = 5,
    TSU_APPCMD_HELP_AVAILABLE = 6,
    TSU_APPCMD_MESSAGE_BOX = 7,
    TSU_APPCMD_VALUE8 = 8,
    TSU_APPCMD_QUERY9 = 9,
    TSU_APPCMD_VALUE10 = 10,
    TSU_APPCMD_VALUE11 = 11,
};

enum { TSU_APPCMD_STATUS_SIZE = 256, TSU_APPCMD_TEXT_SIZE = 2048, TSU_APPCMD_TOPIC_SIZE = 64 };

// Code 3. Every field not listed is zero.
struct TSU_AppCommandRecord {
    int reserved0;
    int a;              // first caller value
    int b;              // second caller value
    const char* text;   // formatted text, TSU_APPCMD_TEXT_SIZE buffer
    int reserved1;
    int constant64;     // always 64
    int constant56;     // always 56
    int c, d, e;        // third to fifth caller values (0 in the short form)
    BYTE reserved2[24];
};

// Code 5.
struct TSU_AppHelpRecord {
    int kind;                           // always 2
    char topic[TSU_APPCMD_TOPIC_SIZE];  // help file or topic, at most 63 characters
    int contextId;
};

static_assert(sizeof(TSU_AppHelpRecord) == 72, "help record layout");
#if !defined(_WIN64)
static_assert(sizeof(TSU_AppCommandRecord) == 64, "message record layout");
static_assert(offsetof(TSU_AppCommandRecord, text) == 12, "message record layout");
static_assert(offsetof(TSU_AppCommandRecord, constant64) == 20, "message record layout");
static_assert(offsetof(TSU_AppCommandRecord, constant56) == 24, "message record layout");
static_assert(offsetof(TSU_AppCommandRecord, c) == 28, "message record layout");
#endif

// The registered id of "TessAppCommand" (registered on first use; the system gives every
// module of every process the same id for the name).
UINT TSU_GetAppCommandMessage();

BOOL TSU_AppCommand1(HWND window);
BOOL TSU_AppShowStatusText(HWND window, const char* format, ...)
    __attribute__((format(ms_printf, 2, 3)));
BOOL TSU_AppCommand3(HWND window, int a, int b, const char* format, ...)
    __attribute__((format(ms_printf, 4, 5)));
BOOL TSU_AppCommand3Ex(HWND window, int c, int d, int e, int a, int b, const char* format, ...)
    __attribute__((format(ms_printf, 7, 8)));
BOOL TSU_AppCommand4(HWND window, const char* format, ...)
    __attribute__((format(ms_printf, 2, 3)));
BOOL TSU_AppShowHelp(HWND window, const char* topic, int contextId);
BOOL TSU_AppIsHelpAvailable(HWND window);
BOOL TSU_AppCommand8(HWND window, LPARAM value);
BOOL TSU_AppCommand9(HWND window);
BOOL TSU_AppCommand10(HWND window, LPARAM value);
BOOL TSU_AppCommand11(HWND window, LPARAM value);
