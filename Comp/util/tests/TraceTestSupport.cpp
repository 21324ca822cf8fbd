/*
 * Starts the processes that the trace tests need and collects what they produce.
 * RunChildUnderDebugger runs this program again as its debugger, and TakeDebugString sorts the
 * child's debug output into results tagged by ReportChildResult and ordinary lines; RunChild skips
 * the debugger and yields only an exit code. ViewerProcess controls a separate trace_viewer.exe,
 * and ReadTracePackets decodes a record file into packets.
 */
#include "TraceTestSupport.h"

#include "ModuleProbe.h"

#include <stdio.h>
#include <string.h>
#include "RunUnique.h"
#include "TestProcess.h"

std::string TestBinFolder()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    std::string folder(path, length);
    // Keeps the final separator: "C:\t\x.exe" gives "C:\t\", so callers append a file name
    // directly.
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::string UniqueTestName(const char* stem)
{
    static LONG counter;
    char name[128];
    // The counter separates calls within one process: the first name ends in "_1", the next in
    // "_2". Names over 127 characters are cut, which would lose the counter first.
    snprintf(name, sizeof name, "%s_%s_%ld", stem, RunUniqueTag().c_str(),
             InterlockedIncrement(&counter));
    return name;
}

std::string TempPath(const std::string& name)
{
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + name;
}

std::string ReadFileBytes(const std::string& path)
{
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == NULL)
        return bytes;
    char chunk[512];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    fclose(file);
    return bytes;
}

const UtilModuleApi* LoadUtilModule(const char* dllName)
{
    // The module is deliberately left loaded on success, because the returned table and its
    // function pointers lie inside it. Loading the same DLL again gives the same module and table.
    HMODULE module = LoadLibraryA((TestBinFolder() + dllName).c_str());
    if (module == NULL)
        return NULL;
    GetUtilModuleApiFn get = (GetUtilModuleApiFn)(void*)GetProcAddress(module, "GetUtilModuleApi");
    return get ? get() : NULL;
}

void ReportChildResult(const char* key, long long value)
{
    char line[256];
    // TakeDebugString parses this layout: the tag, the key, '=' and a decimal number. A key
    // containing '=' would be split too early.
    snprintf(line, sizeof line, "%s%s=%lld", kChildResultTag, key, value);
    OutputDebugStringA(line);
}

namespace {

void TakeDebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info, DebugRun& run)
{
    std::string text(info.nDebugStringLength, '\0');
    SIZE_T got = 0;
    // The string's address is valid only in the child, so it has to be copied across while the
    // child is stopped at the event.
    if (!ReadProcessMemory(process, info.lpDebugStringData, &text[0], text.size(), &got))
        return;
    // The reported length includes the terminator: "text" arrives as 5 bytes and is cut to 4.
    text.resize(strnlen(text.c_str(), got));
    size_t tagLength = strlen(kChildResultTag);
    if (text.compare(0, tagLength, kChildResultTag) == 0) {
        // The search starts behind the tag. A tagged line without '=' is dropped, and a repeated
        // key keeps the last value.
        size_t equals = text.find('=', tagLength);
        if (equals != std::string::npos)
            run.results[text.substr(tagLength, equals - tagLength)] =
                atoll(text.c_str() + equals + 1);
        return;
    }
    run.output.push_back(text);
}

struct WindowSearch {
    DWORD processId;
    HWND window;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM context)
{
    WindowSearch* search = (WindowSearch*)context;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // TRUE continues the enumeration and FALSE stops it, so the first top-level window of the
    // process wins; with no match the window stays NULL.
    if (owner != search->processId)
        return TRUE;
    search->window = window;
    return FALSE;
}

// Starts this test program again with the arguments.
bool StartChild(const std::string& arguments, DWORD flags, PROCESS_INFORMATION& child)
{
    char program[MAX_PATH];
    GetModuleFileNameA(NULL, program, sizeof program);
    std::string commandLine = "\"" + std::string(program) + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    return CreateTestProcess(program, &commandLine[0], NULL, NULL, FALSE, flags, NULL, NULL, &startup,
                          &child) != FALSE;
}

}  // namespace

DebugRun RunChildUnderDebugger(const std::string& arguments, DWORD limitMs)
{
    DebugRun run;
    PROCESS_INFORMATION child = {};
    if (!StartChild(arguments, DEBUG_ONLY_THIS_PROCESS, child))
        return run;

    DWORD start = GetTickCount();
    bool ended = false;
    while (!run.exited) {
        // Unsigned subtraction stays correct when the tick count wraps around.
        DWORD spent = GetTickCount() - start;
        DEBUG_EVENT event;
        // Waits for what is left of the limit: with 5000 ms allowed and 1200 spent, 3800. Past the
        // limit it uses 100 ms steps.
        if (!WaitForDebugEvent(&event, spent < limitMs ? limitMs - spent : 100)) {
            // The child is killed once, but the loop goes on: its exit still arrives as a debug
            // event that has to be received and continued.
            if (!ended) {
                TerminateProcess(child.hProcess, 99);
                ended = true;
            }
            continue;
        }
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            // The debugger owns the file handle passed with this event and the DLL one below;
            // unclosed, they would leak and keep the files open.
            if (event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
            break;
        case OUTPUT_DEBUG_STRING_EVENT:
            TakeDebugString(child.hProcess, event.u.DebugString, run);
            break;
        case EXCEPTION_DEBUG_EVENT:
            // A debugged process raises a breakpoint at startup, which must be continued as
            // handled. Other exceptions go back to the child, so its own handlers see them.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                status = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            run.exited = true;
            run.timedOut = ended;
            run.exitCode = event.u.ExitProcess.dwExitCode;
            break;
        }
        // The child's threads stay suspended until this call, so each event needs it, the exit
        // event included.
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return run;
}

std::vector<TracePacket> ReadTracePackets(const std::string& recordPath)
{
    std::vector<TracePacket> packets;
    FILE* file = fopen(recordPath.c_str(), "rb");
    if (file == NULL)
        return packets;
    for (;;) {
        TracePacket packet;
        unsigned long long id;
        unsigned size;
        // A record is an 8-byte id, a 4-byte size and then that many bytes: a 5-byte payload takes
        // 17 bytes. An incomplete record at the end is dropped.
        if (fread(&id, sizeof id, 1, file) != 1 || fread(&size, sizeof size, 1, file) != 1)
            break;
        packet.dwData = id;
        packet.cbData = size;
        packet.bytes.resize(size);
        // The size test avoids indexing an empty buffer; a packet without data is still kept.
        if (size != 0 && fread(&packet.bytes[0], 1, size, file) != size)
            break;
        packets.push_back(packet);
    }
    fclose(file);
    return packets;
}

bool ViewerProcess::Start(const char* mode, const std::string& recordPath, const std::string& gate)
{
    // Ends a viewer started earlier through this object, whose handles would otherwise be
    // overwritten.
    Close();
    m_hangs = strcmp(mode, "hang") == 0;
    std::string eventName = UniqueTestName("TessTraceViewerReady");
    HANDLE ready = CreateEventA(NULL, TRUE, FALSE, eventName.c_str());
    if (ready == NULL)
        return false;
    std::string program = TestBinFolder() + "trace_viewer.exe";
    std::string commandLine =
        "\"" + program + "\" \"" + recordPath + "\" " + eventName + " " + mode + " " + gate;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    bool started = CreateTestProcess(program.c_str(), &commandLine[0], NULL, NULL, FALSE, 0, NULL,
                                  NULL, &startup, &m_process) != FALSE;
    if (started) {
        // Waiting on the process as well reveals a viewer that exits early at once, not after 30
        // seconds. Only index 0, the ready event, counts as started.
        HANDLE waits[2] = {ready, m_process.hProcess};
        started = WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
    }
    CloseHandle(ready);
    if (!started)
        Close();
    return started;
}

void ViewerProcess::Close()
{
    if (m_process.hProcess == NULL)
        return;
    // Only this viewer's own window: another test's viewer may have the same class and title.
    WindowSearch search = {m_process.dwProcessId, NULL};
    EnumWindows(FindProcessWindow, (LPARAM)&search);
    if (search.window)
        PostMessageA(search.window, WM_CLOSE, 0, 0);
    // A viewer that stopped pumping never reads the request.
    if (m_hangs || WaitForSingleObject(m_process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(m_process.hProcess, 1);
        // Termination is asynchronous; the wait gives the process time to be gone before the
        // caller goes on.
        WaitForSingleObject(m_process.hProcess, 10000);
    }
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
    // Cleared handles make a further Close return at once and let Start be used again.
    m_process = PROCESS_INFORMATION();
}

long RunChild(const std::string& arguments, DWORD limitMs)
{
    PROCESS_INFORMATION child = {};
    if (!StartChild(arguments, 0, child))
        return -1;
    // Also the result after a timeout: the 99 given to the killed child is not reported.
    long result = -1;
    if (WaitForSingleObject(child.hProcess, limitMs) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(child.hProcess, &code);
        result = (long)code;
    } else {
        TerminateProcess(child.hProcess, 99);
        WaitForSingleObject(child.hProcess, INFINITE);
    }
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return result;
}
