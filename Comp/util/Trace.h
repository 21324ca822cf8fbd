#pragma once
// Diagnostic lines: each one goes to the log file when one is set, then to the trace viewer
// window ("TesselTraceWindow", "TessTrace") as a WM_COPYDATA packet, or to the debugger output
// when no viewer was running at the module's first line. Debugger output that nothing hears (no
// debugger, no debug output monitor) is not sent: it would cost a trip through the system for
// each line. The state (prefix, log file, viewer) belongs to the module that links this library:
// each DLL and program has its own.
#include <windows.h>
#include <stdarg.h>

// dwData of a trace packet: the bytes "QRX " in memory order.
const ULONG_PTR TSU_TRACE_PACKET_ID = 0x20585251;
// Lines are built in a buffer of this size: the prefix and the text share size - 1 characters.
const int TSU_TRACE_LINE_SIZE = 3072;
// A viewer that does not answer within this time loses the line; the caller goes on.
const UINT TSU_TRACE_SEND_TIMEOUT_MS = 200;

// Output. TSU_Trace returns the length of the formatted text (prefix not counted), -1 when cut.
int TSU_Trace(const char* format, ...) __attribute__((format(ms_printf, 1, 2)));
int TSU_TraceV(const char* format, va_list args);
void TSU_TraceText(const char* text);
void TSU_TraceOutput(const char* line);
// Whether a line traced now would reach anything: a log file, the viewer, a debugger or a debug
// output monitor. Callers with costly lines ask before they build them.
BOOL TSU_TraceIsHeard();
// A debug output monitor started later is seen within this time.
const DWORD TSU_TRACE_MONITOR_RECHECK_MS = 1000;
int TSU_TraceSystemError(DWORD code);
int TSU_FormatSystemError(DWORD code, char* buffer, int size);

// Control lines understood by the viewer.
void TSU_TraceTimePrefix(BOOL on);
void TSU_TraceShutdown();
void TSU_TraceTip(const char* format, ...) __attribute__((format(ms_printf, 1, 2)));
void TSU_TraceTipWarning(const char* source, const char* format, ...)
    __attribute__((format(ms_printf, 2, 3)));
void TSU_TraceTipError(const char* source, const char* format, ...)
    __attribute__((format(ms_printf, 2, 3)));
void TSU_TraceTipInfo(const char* source, const char* format, ...)
    __attribute__((format(ms_printf, 2, 3)));

// Settings of this module's trace output.
// Returns the path stored: empty (no log file) for NULL, "" or a path of MAX_PATH characters or
// more.
const char* TSU_SetTraceLogFile(const char* path, BOOL flushEachLine);
void TSU_SetTracePrefix(const char* text);
void TSU_SetTracePrefixFromModules(HMODULE module, BOOL withProgram);
void TSU_SetTracePrefixForModule(HMODULE module);
const char* TSU_GetModuleBaseName(HMODULE module, char* buffer, int size);
void TSU_TraceInit();
int TSU_TraceLevel(int level);

// Assertion dialogs: one switch for the whole process and the processes it starts.
void TSU_EnableAssertDialogs(BOOL enable);
BOOL TSU_AssertDialogsEnabled();
void TSU_ReportHook(INT_PTR value1, INT_PTR value2, const char* text);
void TSU_ReportSystemErrorHook(DWORD code, INT_PTR value1, INT_PTR value2);
void TSU_EmptyHook();
BOOL TSU_GuardedHook();

// Small checks.
BOOL TSU_IsMultipleOf(unsigned a, unsigned b);
BOOL TSU_IsFarFromStack(const void* address);
