#include "Trace.h"

#include "StrUtil.h"

#include <stdio.h>
#include <string.h>

#include <string>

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

// Holds the writers of one log file, in every module and process, to one line at a time:
// append-only writes are not placed as one piece everywhere (not on every file system, not under
// Wine), and a line written at an end that has moved on overwrites another.
class CLogFileLock {
public:
    explicit CLogFileLock(const char* path) : m_mutex(NULL), m_owned(false)
    {
        char full[MAX_PATH];
        DWORD length = GetFullPathNameA(path, sizeof full, full, NULL);
        if (length == 0 || length >= sizeof full)
            TSU_StrCopy(full, path, sizeof full);
        CharUpperA(full);
        // FNV-1a of the path: one name per file, within the length a name may have.
        DWORD hash = 2166136261u;
        for (const char* c = full; *c; ++c)
            hash = (hash ^ (BYTE)*c) * 16777619u;
        char name[64];
        TSU_StrPrintf(name, sizeof name, "Local\\TessTraceLog-%08lX", (unsigned long)hash);
        m_mutex = CreateMutexA(NULL, FALSE, name);
        // A writer stuck elsewhere does not stop this one for good: the line is written anyway.
        if (m_mutex != NULL) {
            DWORD wait = WaitForSingleObject(m_mutex, kWaitMs);
            m_owned = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
        }
    }
    ~CLogFileLock()
    {
        if (m_owned)
            ReleaseMutex(m_mutex);
        if (m_mutex != NULL)
            CloseHandle(m_mutex);
    }
    CLogFileLock(const CLogFileLock&) = delete;
    CLogFileLock& operator=(const CLogFileLock&) = delete;

private:
    static const DWORD kWaitMs = 2000;
    HANDLE m_mutex;
    bool m_owned;
};

void AppendToLog(const char* line)
{
    if (g_logPath[0] == '\0')
        return;
    // Line ends reach the file as CRLF, as a text-mode stream would write them.
    std::string text;
    text.reserve(strlen(line) + 16);
    for (const char* c = line; *c; ++c) {
        if (*c == '\n')
            text += '\r';
        text += *c;
    }
    // One write per line at the end of the file, so concurrent writers interleave whole lines
    // and lose none. Opened per line, so every line is complete on disk when its call returns.
    CLogFileLock lock(g_logPath);
    HANDLE file = CreateFileA(g_logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, text.data(), (DWORD)text.size(), &written, NULL);
    if (g_flushEachLine)
        FlushFileBuffers(file);
    CloseHandle(file);
}

HWND Viewer()
{
    if (g_viewer == kViewerNotLookedUp)
        g_viewer = FindWindowA("TesselTraceWindow", "TessTrace");
    return g_viewer;
}

// The debugger output is heard by a debugger of the process or by a debug output monitor, which
// keeps the "buffer ready" event while it listens. Looking for the event is itself a trip through
// the system, so its answer is kept for a while; the answers of racing threads are all good.
bool DebugOutputIsHeard()
{
    if (IsDebuggerPresent())
        return true;
    static volatile LONG s_monitor = -1;   // -1: not looked for yet
    static volatile DWORD s_lookedAt;
    const DWORD now = GetTickCount();
    if (s_monitor < 0 || now - s_lookedAt >= TSU_TRACE_MONITOR_RECHECK_MS) {
        HANDLE ready = OpenEventA(SYNCHRONIZE, FALSE, "DBWIN_BUFFER_READY");
        if (ready != NULL)
            CloseHandle(ready);
        s_lookedAt = now;
        s_monitor = ready != NULL;
    }
    return s_monitor > 0;
}

}  // namespace

void TSU_TraceOutput(const char* line)
{
    if (line == NULL)
        return;
    AppendToLog(line);
    HWND viewer = Viewer();
    if (viewer == NULL) {
        if (DebugOutputIsHeard())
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

BOOL TSU_TraceIsHeard()
{
    return g_logPath[0] != '\0' || Viewer() != NULL || DebugOutputIsHeard();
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
    // A path that does not fit is not cut: cut, it would name another file. No log then, as
    // the empty text returned tells.
    if (path != NULL && strlen(path) >= sizeof g_logPath)
        path = NULL;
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
