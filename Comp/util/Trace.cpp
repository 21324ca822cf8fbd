#include "Trace.h"

#include "StrUtil.h"

#include <io.h>
#include <stdio.h>
#include <string.h>

namespace {

// Per-module state: every module that links the library has its own copy.
char g_prefix[1024];
char g_logPath[MAX_PATH];
bool g_flushEachLine;
// The viewer is looked up once, at the first line; this value stands for "not yet".
HWND const kViewerNotLookedUp = (HWND)(LONG_PTR)-1;
HWND volatile g_viewer = kViewerNotLookedUp;
int g_initialised;
int g_traceLevel;

void AppendToLog(const char* line)
{
    if (g_logPath[0] == '\0')
        return;
    // Text mode: line ends reach the file as CRLF. Opened per line, so every line is complete
    // on disk when its call returns and concurrent writers interleave whole lines only.
    FILE* file = fopen(g_logPath, "a+");
    if (file == NULL)
        return;
    fputs(line, file);
    if (g_flushEachLine) {
        fflush(file);
        _commit(_fileno(file));
    }
    fclose(file);
}

HWND Viewer()
{
    if (g_viewer == kViewerNotLookedUp)
        g_viewer = FindWindowA("TesselTraceWindow", "TessTrace");
    return g_viewer;
}

}  // namespace

void TSU_TraceOutput(const char* line)
{
    if (line == NULL)
        return;
    AppendToLog(line);
    HWND viewer = Viewer();
    if (viewer == NULL) {
        OutputDebugStringA(line);
        return;
    }
    COPYDATASTRUCT packet;
    packet.dwData = TSU_TRACE_PACKET_ID;
    packet.cbData = (DWORD)strlen(line) + 1;
    packet.lpData = (void*)line;
    // A hung or slow viewer must not stall the program that traces: a line that is not taken
    // in time is lost, like one sent after the viewer closed.
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(viewer, WM_COPYDATA, 0, (LPARAM)&packet, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                        TSU_TRACE_SEND_TIMEOUT_MS, &answer);
}

int TSU_TraceV(const char* format, va_list args)
{
    char line[TSU_TRACE_LINE_SIZE] = {0};
    TSU_StrCopy(line, g_prefix, sizeof line);
    size_t used = strlen(line);
    // The buffer is zeroed, so a cut text stays terminated; -1 tells the caller it was cut.
    int length = _vsnprintf(line + used, sizeof line - 1 - used, format ? format : "", args);
    TSU_TraceOutput(line);
    return length;
}

int TSU_Trace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int length = TSU_TraceV(format, args);
    va_end(args);
    return length;
}

void TSU_TraceText(const char* text)
{
    char line[TSU_TRACE_LINE_SIZE] = {0};
    TSU_StrCopy(line, g_prefix, sizeof line);
    TSU_StrCat(line, text, sizeof line);
    TSU_TraceOutput(line);
}

const char* TSU_SetTraceLogFile(const char* path, BOOL flushEachLine)
{
    TSU_StrCopy(g_logPath, path, sizeof g_logPath);
    g_flushEachLine = flushEachLine != FALSE;
    return g_logPath;
}

void TSU_SetTracePrefix(const char* text)
{
    TSU_StrCopy(g_prefix, text, sizeof g_prefix);
}

const char* TSU_GetModuleBaseName(HMODULE module, char* buffer, int size)
{
    if (buffer == NULL || size < 1)
        return buffer;
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(module, path, sizeof path);
    // A cut path would give a wrong name: treat it like one that cannot be had.
    if (length == 0 || length >= sizeof path)
        return TSU_StrCopy(buffer, "??", size);
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    }
    return TSU_StrCopy(buffer, *name ? name : "??", size);
}

void TSU_SetTracePrefixFromModules(HMODULE module, BOOL withProgram)
{
    char prefix[sizeof g_prefix] = "";
    char name[MAX_PATH];
    if (withProgram) {
        TSU_StrCat(prefix, TSU_GetModuleBaseName(NULL, name, sizeof name), sizeof prefix);
        TSU_StrCat(prefix, ":", sizeof prefix);
    }
    if (module != NULL) {
        TSU_StrCat(prefix, TSU_GetModuleBaseName(module, name, sizeof name), sizeof prefix);
        TSU_StrCat(prefix, ":", sizeof prefix);
    }
    TSU_StrCopy(g_prefix, prefix, sizeof g_prefix);
}

void TSU_SetTracePrefixForModule(HMODULE module)
{
    TSU_SetTracePrefixFromModules(module, TRUE);
}

void TSU_TraceInit()
{
    g_initialised = 1;
}

int TSU_TraceLevel(int level)
{
    if (level >= 0)
        g_traceLevel = level;
    return g_traceLevel;
}
