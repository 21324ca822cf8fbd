// Child mode of the test program: util_tests.exe --trace-child <case> [args...] runs one case
// of trace output in a fresh process (the viewer lookup happens once per module, so each viewer
// case needs a process of its own) and exits before the tests start.
#include "ModuleProbe.h"
#include "Trace.h"
#include "TraceTestSupport.h"

#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

int FormatCase(int, char**)
{
    TSU_SetTracePrefix("P:");
    ReportChildResult("x", TSU_Trace("x=%d\n", 5));
    TSU_TraceText("text");
    TSU_TraceText(NULL);
    TSU_TraceTimePrefix(TRUE);
    TSU_TraceTimePrefix(FALSE);
    TSU_TraceShutdown();
    TSU_TraceTip("tip %d", 1);
    TSU_TraceTipWarning("Driver", "lost %d", 3);
    TSU_TraceTipError("Port", "%s", "gone");
    TSU_TraceTipInfo("Scope", "ok");
    SetLastError(ERROR_ACCESS_DENIED);
    ReportChildResult("lastError", TSU_TraceSystemError(0));
    ReportChildResult("fileNotFound", TSU_TraceSystemError(ERROR_FILE_NOT_FOUND));
    return 0;
}

// args: prefix length. Traces a text that just fits behind the prefix, then one character more.
int CutCase(int argc, char** argv)
{
    if (argc < 1)
        return 2;
    size_t prefix = (size_t)atoi(argv[0]);
    TSU_SetTracePrefix(std::string(prefix, 'p').c_str());
    if (prefix > 1023)
        prefix = 1023;   // what the module keeps of it
    std::string text(TSU_TRACE_LINE_SIZE - 1 - prefix, 'a');
    ReportChildResult("fits", TSU_Trace("%s", text.c_str()));
    text += 'b';
    ReportChildResult("over", TSU_Trace("%s", text.c_str()));
    return 0;
}

int ModulesCase(int, char**)
{
    const UtilModuleApi* a = LoadUtilModule("util_module_a.dll");
    const UtilModuleApi* b = LoadUtilModule("util_module_b.dll");
    if (a == NULL || b == NULL)
        return 3;
    TSU_SetTracePrefixFromModules(a->module, TRUE);
    TSU_TraceText("1");
    TSU_SetTracePrefixFromModules(a->module, FALSE);
    TSU_TraceText("2");
    TSU_SetTracePrefixFromModules(NULL, TRUE);
    TSU_TraceText("3");
    TSU_SetTracePrefixFromModules((HMODULE)(ULONG_PTR)0x10, TRUE);   // names no module
    TSU_TraceText("4");
    TSU_SetTracePrefixForModule(a->module);
    TSU_TraceText("5");
    // Each module keeps its own prefix.
    TSU_SetTracePrefix("exe:");
    a->SetTracePrefixForModule(a->module);
    a->TraceText("a");
    b->TraceText("b");
    TSU_TraceText("e");
    return 0;
}

// args: prefix. A viewer is running: lines go to it; after it closed they are lost.
int ViewerCase(int argc, char** argv)
{
    if (argc < 1)
        return 2;
    TSU_SetTracePrefix(argv[0]);
    ReportChildResult("x", TSU_Trace("x=%d\n", 5));
    TSU_TraceTipWarning("Driver", "lost %d", 3);
    HWND viewer = FindWindowA("TesselTraceWindow", "TessTrace");
    PostMessageA(viewer, WM_CLOSE, 0, 0);
    for (int i = 0; i < 500 && IsWindow(viewer); ++i)
        Sleep(20);
    ReportChildResult("closed", !IsWindow(viewer));
    TSU_Trace("after\n");
    return 0;
}

// args: prefix, record file. The viewer starts after the first line and is never seen.
int LateViewerCase(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    TSU_SetTracePrefix(argv[0]);
    TSU_Trace("first\n");
    ViewerProcess viewer;
    ReportChildResult("started", viewer.Start("normal", argv[1]));
    TSU_Trace("second\n");
    viewer.Close();
    return 0;
}

// args: gate. Traces three lines under the prefix "<gate>:" and reports in "answeredFirst" how
// many of them the viewer had answered by the time the call returned (see trace_viewer.exe).
int GatedCase(int argc, char** argv)
{
    if (argc < 1)
        return 2;
    const std::string gate = argv[0];
    TSU_SetTracePrefix((gate + ":").c_str());
    const int kLines = 3;
    HANDLE answered[kLines], returned[kLines];
    for (int i = 0; i < kLines; ++i) {
        answered[i] = CreateEventA(NULL, TRUE, FALSE, (gate + "-answered-" + std::to_string(i)).c_str());
        returned[i] = CreateEventA(NULL, TRUE, FALSE, (gate + "-returned-" + std::to_string(i)).c_str());
    }
    int answeredFirst = 0;
    for (int i = 0; i < kLines; ++i) {
        TSU_Trace("line %d\n", i);
        answeredFirst += WaitForSingleObject(answered[i], 0) == WAIT_OBJECT_0;
        SetEvent(returned[i]);
    }
    ReportChildResult("answeredFirst", answeredFirst);
    for (int i = 0; i < kLines; ++i) {
        CloseHandle(answered[i]);
        CloseHandle(returned[i]);
    }
    return 0;
}

// args: prefix. Traces three lines and exits with the number of them that went to the
// debugger output (each raises the debug print exception, which a vectored handler sees first),
// plus 10 when the module says its lines are heard.
LONG s_debugPrints;

LONG CALLBACK CountDebugPrints(EXCEPTION_POINTERS* info)
{
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    if (code == DBG_PRINTEXCEPTION_C || code == 0x4001000A)   // the narrow and the wide print
        InterlockedIncrement(&s_debugPrints);
    return EXCEPTION_CONTINUE_SEARCH;
}

int HeardCase(int argc, char** argv)
{
    if (argc < 1)
        return 99;
    TSU_SetTracePrefix(argv[0]);
    PVOID handler = AddVectoredExceptionHandler(1, CountDebugPrints);
    const int heard = TSU_TraceIsHeard() ? 10 : 0;
    for (int i = 0; i < 3; ++i)
        TSU_Trace("line %d\n", i);
    RemoveVectoredExceptionHandler(handler);
    return heard + (int)s_debugPrints;
}

int AssertDialogsCase(int, char**)
{
    ReportChildResult("enabled", TSU_AssertDialogsEnabled());
    return 0;
}

struct ChildCase {
    const char* name;
    int (*run)(int argc, char** argv);
};
const ChildCase kCases[] = {
    {"format", FormatCase},       {"cut", CutCase},     {"modules", ModulesCase},
    {"viewer", ViewerCase},       {"late-viewer", LateViewerCase},
    {"gated", GatedCase},         {"assert-dialogs", AssertDialogsCase},
    {"heard", HeardCase},
};

// Runs before the test framework starts, when the program was started in child mode.
struct ChildMode {
    ChildMode()
    {
        if (__argc < 3 || strcmp(__argv[1], "--trace-child") != 0)
            return;
        for (const ChildCase& c : kCases) {
            if (strcmp(__argv[2], c.name) == 0)
                ExitProcess(c.run(__argc - 3, __argv + 3));
        }
        ExitProcess(1);
    }
} g_childMode;

}  // namespace
