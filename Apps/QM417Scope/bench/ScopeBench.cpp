// qm417scope_bench.exe [seconds] [sinehz]: the scope monitor's main dialog, with an application
// object of its own, acquiring from a simulated device at 1000 kHz (a sine) for the given time
// (default 60 s). Each WM_TIMER handling is timed through a subclass of the dialog; it prints per
// minute the ticks handled and dropped by the timer, sweeps per second, commit, GDI objects,
// windows and handles, and at the end p50, p99 and maximum over all ticks and the redraw ticks.
// Beside it the same program runs a trivial 8 ms timer loop (qm417scope_bench.exe --trivial
// seconds, an empty WM_TIMER handler in a process of its own) over the same time, and the run
// ends with the ratio of the monitor's missed ticks to the trivial loop's, with the load. Both
// count from the moment the trivial program has started and is ticking: its start (a process
// that Wine loads, and the call that creates it on this thread) is no part of either's figure.
// Wine starts the trivial program in a new session, which Linux schedules as a group of its own:
// run the benchmark in a session of its own too (setsid, as scripts/bench.sh does), or beside a
// build started from the same shell the monitor shares its group with all the compilers and the
// ratio compares unequal shares of the processors (1.2 to 2.0 where it is 0.7 to 1.2 so).
#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "GdiObjectCount.h"
#include "MissedTickLog.h"
#include "PeriodicTimer.h"
#include "ScopeDlg.h"
#include "SimScopeControl.h"

namespace {

// Misses in one gap from this many up are the machine's (see Report).
const long kStallTicks = 10;

// Kernel handles of this process, from the system's handle list (the per-process count reads 0
// under Wine).
struct HandleEntry {
    PVOID object;
    ULONG_PTR processId;
    ULONG_PTR handle;
    ULONG access;
    USHORT creatorBackTrace;
    USHORT objectType;
    ULONG attributes;
    ULONG reserved;
};
struct HandleList {
    ULONG_PTR count;
    ULONG_PTR reserved;
    HandleEntry entries[1];
};

long CountHandles()
{
    typedef NTSTATUS(NTAPI * Query)(ULONG, PVOID, ULONG, PULONG);
    static Query query = (Query)(void*)GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation");
    if (query == NULL)
        return -1;
    std::vector<BYTE> buffer(1 << 20);
    ULONG needed = 0;
    NTSTATUS status;
    while ((status = query(64 /* extended handle information */, buffer.data(), (ULONG)buffer.size(), &needed)) ==
           (NTSTATUS)0xC0000004)
        buffer.resize(std::max<size_t>(needed, buffer.size() * 2));
    if (status != 0)
        return -1;
    const HandleList* list = (const HandleList*)buffer.data();
    long count = 0;
    for (ULONG_PTR i = 0; i < list->count; ++i)
        count += list->entries[i].processId == GetCurrentProcessId();
    return count;
}

BOOL CALLBACK CountChild(HWND, LPARAM counter)
{
    ++*(long*)counter;
    return TRUE;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM counter)
{
    ++*(long*)counter;
    EnumChildWindows(window, CountChild, counter);
    return TRUE;
}

long CountWindows(DWORD threadId)
{
    long count = 0;
    EnumThreadWindows(threadId, CountWindow, (LPARAM)&count);
    return count;
}

double Percentile(std::vector<float> values, double p)
{
    if (values.empty())
        return 0.0;
    const size_t index = std::min(values.size() - 1, (size_t)(p * (values.size() - 1) + 0.5));
    std::nth_element(values.begin(), values.begin() + index, values.end());
    return values[index];
}

// The machine's load averages, read through Wine's mapping of the host's root.
std::string LoadAverages()
{
    char text[64] = "";
    if (FILE* file = fopen("Z:\\proc\\loadavg", "r")) {
        if (fgets(text, sizeof text, file) == NULL)
            text[0] = '\0';
        fclose(file);
    }
    std::string load(text);
    const size_t third = load.find(' ', load.find(' ', load.find(' ') + 1) + 1);
    return third == std::string::npos ? "unknown" : load.substr(0, third);
}

// The trivial program: an 8 ms periodic timer whose WM_TIMER handler does nothing but let the
// next tick come. Once ticking it sets its "ready" event; it counts from the "go" event for the
// given seconds. Its missed ticks are its exit code; their instants go to the file it is given.
struct TrivialLoop {
    CPeriodicTimer timer;
    CMissedTickLog misses;
};

LRESULT CALLBACK TrivialProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER)
        return DefWindowProcA(window, message, wParam, lParam);
    auto* loop = (TrivialLoop*)GetWindowLongPtrA(window, GWLP_USERDATA);
    loop->timer.ClearPosted();
    loop->misses.Note(loop->timer.GetDroppedTicks());
    return 0;
}

// The two events by which the trivial program and the monitor start counting together.
struct StartEvents {
    HANDLE ready = NULL;
    HANDLE go = NULL;
    explicit StartEvents(const std::string& prefix)
        : ready(CreateEventA(NULL, TRUE, FALSE, (prefix + "_ready").c_str())),
          go(CreateEventA(NULL, TRUE, FALSE, (prefix + "_go").c_str()))
    {
    }
    ~StartEvents()
    {
        for (HANDLE event : {ready, go})
            if (event != NULL)
                CloseHandle(event);
    }
    StartEvents(const StartEvents&) = delete;
    StartEvents& operator=(const StartEvents&) = delete;
};

std::string StartEventsPrefix(DWORD monitorProcessId)
{
    return "QM417ScopeBench_" + std::to_string(monitorProcessId);
}

UINT RunTrivialLoop(int seconds, const char* missesPath, DWORD monitorProcessId)
{
    StartEvents events(StartEventsPrefix(monitorProcessId));
    if (events.ready == NULL || events.go == NULL)
        return ~0u;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TrivialProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = "QM417ScopeBenchTrivial";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowA(windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    TrivialLoop loop;
    SetWindowLongPtrA(window, GWLP_USERDATA, (LONG_PTR)&loop);
    if (window == NULL || !loop.timer.Start(window, 1, CScopeDlg::kTimerPeriodMs, TRUE))
        return ~0u;
    SetEvent(events.ready);
    MSG msg;
    while (MsgWaitForMultipleObjects(1, &events.go, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    const LONG missedBefore = loop.timer.GetDroppedTicks();
    loop.misses.Begin(missedBefore);
    const LONGLONG endMs = loop.timer.GetElapsedMs() + seconds * 1000LL;
    while (loop.timer.GetElapsedMs() < endMs && GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    const LONG missed = loop.timer.GetDroppedTicks() - missedBefore;
    loop.timer.Stop();
    DestroyWindow(window);
    if (missesPath != NULL)
        loop.misses.Save(missesPath);
    return (UINT)missed;
}

// The trivial program started beside the monitor, over the monitor's measured seconds.
class CTrivialBeside {
public:
    CTrivialBeside() : m_events(StartEventsPrefix(GetCurrentProcessId())) {}

    void Start(int seconds)
    {
        char self[MAX_PATH] = "", folder[MAX_PATH] = "";
        GetModuleFileNameA(NULL, self, MAX_PATH);
        GetTempPathA(MAX_PATH, folder);
        m_missesPath = std::string(folder) + "qm417scope_bench_trivial_" + std::to_string(GetCurrentProcessId()) + ".txt";
        std::string commandLine =
            std::string("\"") + self + "\" --trivial " + std::to_string(seconds) + " \"" + m_missesPath + "\" " +
            std::to_string(GetCurrentProcessId());
        STARTUPINFOA startup = {sizeof startup};
        if (!CreateProcessA(self, &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &m_process))
            m_process = {};
    }
    // Asked once a second: true once it ticks (it is then told to count), or when it did not
    // start, has ended or is not ticking after half a minute: the monitor then counts all the same.
    bool ReadyToCount()
    {
        if (m_process.hProcess != NULL && WaitForSingleObject(m_events.ready, 0) != WAIT_OBJECT_0 &&
            WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT && ++m_secondsAsked < 30)
            return false;
        SetEvent(m_events.go);
        return true;
    }
    // Its missed ticks once it has ended; -1 when it did not run.
    long Missed()
    {
        if (m_process.hProcess == NULL)
            return -1;
        WaitForSingleObject(m_process.hProcess, INFINITE);
        DWORD code = ~0u;
        GetExitCodeProcess(m_process.hProcess, &code);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
        m_process = {};
        if (m_misses.Load(m_missesPath.c_str()))
            DeleteFileA(m_missesPath.c_str());
        return code == ~0u ? -1 : (long)code;
    }
    // The instants of its misses, once Missed has returned.
    const CMissedTickLog& Misses() const { return m_misses; }

private:
    StartEvents m_events;
    int m_secondsAsked = 0;
    PROCESS_INFORMATION m_process = {};
    std::string m_missesPath;
    CMissedTickLog m_misses;
};

class CBenchApp : public CWinApp {
public:
    BOOL InitInstance() override;

private:
    static LRESULT CALLBACK TimedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void CALLBACK OnSecond(HWND, UINT, UINT_PTR, DWORD);
    void Minute();
    void EndResourceCount();
    void Report();
    void NoteMisses(float queuedAndHandledMs);

    CScopeDlg* m_dialog = nullptr;
    WNDPROC m_oldProc = nullptr;
    // Counting runs from the moment the trivial program is told to count until the time is up.
    enum Phase { STARTING, COUNTING, DONE } m_phase = STARTING;
    int m_seconds = 60;
    int m_elapsed = 0;
    LARGE_INTEGER m_frequency = {};
    std::vector<float> m_allMs, m_redrawMs;
    CMissedTickLog m_misses;
    long m_lateHere = 0;    // misses outside stalls with the tick queued and handled a period or more
    long m_postedLate = 0;  // the others: the timer posted the tick late
    CTrivialBeside m_trivial;
    LONG m_missedAtStart = 0;
    LONG m_missedAtEnd = 0;   // when the measured time is up, before the closing drops any
    long m_ticksThisMinute = 0;
    LONG m_missedAtMinute = 0;
    UINT m_sweepsAtMinute = 0;
    int m_minute = 0;
    std::string m_logPath;
    std::thread m_resourceCount;
};

CBenchApp theApp;

BOOL CBenchApp::InitInstance()
{
    if (__argc > 2 && strcmp(__argv[1], "--trivial") == 0)
        ExitProcess(RunTrivialLoop(atoi(__argv[2]), __argc > 3 ? __argv[3] : NULL,
                                   __argc > 4 ? strtoul(__argv[4], NULL, 10) : 0));
    if (__argc > 1)
        m_seconds = std::max(1, atoi(__argv[1]));
    const int sineHz = __argc > 2 ? atoi(__argv[2]) : 100;
    QueryPerformanceFrequency(&m_frequency);
    // Room for every tick's time up front, its pages touched, so that the figures' own storage does
    // not grow the commit (Wine counts the resident pages).
    for (std::vector<float>* times : {&m_allMs, &m_redrawMs}) {
        times->resize((size_t)m_seconds * 140);
        times->clear();
    }
    char root[64];
    snprintf(root, sizeof root, "QM417ScopeBench_%lu", GetCurrentProcessId());
    SetEnvironmentVariableA("TSU_REGISTRY_ROOT", root);
    SetRegistryKey("Tessel");
    // The kit logs into a file, as on a scenario with a log file: kept in memory, the log would
    // have to be emptied from this thread, a call that cost a tick once a second.
    char logPath[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, logPath);
    m_logPath = std::string(logPath) + "qm417scope_bench_" + std::to_string(GetCurrentProcessId()) + ".log";
    bool ok = false;
    SimScope("logfile path=" + m_logPath, &ok);
    if (ok)
        SimScope("add serial=4170;ramware=S3.1.5;waveform=sine;sinehz=" + std::to_string(sineHz), &ok);
    if (!ok) {
        printf("the simulated scope kit is not loaded: run from bin/simscope\n");
        return FALSE;
    }
    printf("load: %s, %d s at 1000 kHz\n", "see /proc/loadavg", m_seconds);
    printf("minute  ticks  missed  sweeps/s  commit_KB  gdi  windows  handles\n");
    fflush(stdout);

    CScopeDlg dialog(4170, "Scope benchmark");
    m_dialog = &dialog;
    m_pMainWnd = &dialog;
    SetTimer(NULL, 0, 1000, OnSecond);
    dialog.DoModal();
    m_pMainWnd = NULL;
    Report();
    RegDeleteTreeA(HKEY_CURRENT_USER, (std::string("Software\\") + root).c_str());
    DeleteFileA(m_logPath.c_str());
    return FALSE;
}

LRESULT CALLBACK CBenchApp::TimedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER || theApp.m_phase != COUNTING)
        return CallWindowProcA(theApp.m_oldProc, window, message, wParam, lParam);
    const UINT redrawsBefore = theApp.m_dialog->GetRedrawCount();
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    const float queuedMs =
        (float)((start.QuadPart - theApp.m_dialog->GetTimer().GetLastPostTime()) * 1000.0 / theApp.m_frequency.QuadPart);
    LRESULT result = CallWindowProcA(theApp.m_oldProc, window, message, wParam, lParam);
    QueryPerformanceCounter(&end);
    const float ms = (float)((end.QuadPart - start.QuadPart) * 1000.0 / theApp.m_frequency.QuadPart);
    theApp.m_allMs.push_back(ms);
    if (theApp.m_dialog->GetRedrawCount() != redrawsBefore)
        theApp.m_redrawMs.push_back(ms);
    ++theApp.m_ticksThisMinute;
    theApp.NoteMisses(queuedMs + ms);
    return result;
}

// Misses outside the machine's stalls, told apart: a tick that waited in the queue and was handled
// for a period or more is this thread's; a tick handled at once came late from the timer.
void CBenchApp::NoteMisses(float queuedAndHandledMs)
{
    const LONG before = m_misses.Seen(), now = m_dialog->GetMissedTicks();
    m_misses.Note(now);
    const LONG missed = now - before;
    if (missed <= 0 || missed >= kStallTicks)
        return;
    (queuedAndHandledMs >= CScopeDlg::kTimerPeriodMs ? m_lateHere : m_postedLate) += missed;
}

void CALLBACK CBenchApp::OnSecond(HWND, UINT, UINT_PTR, DWORD)
{
    CBenchApp& app = theApp;
    HWND dialog = app.m_dialog->GetSafeHwnd();
    if (dialog == NULL)
        return;
    if (app.m_phase == DONE)
        return;
    if (app.m_oldProc == nullptr) {
        app.m_oldProc = (WNDPROC)SetWindowLongPtrA(dialog, GWLP_WNDPROC, (LONG_PTR)TimedProc);
        app.m_trivial.Start(app.m_seconds);
        return;
    }
    if (app.m_phase == STARTING) {
        if (!app.m_trivial.ReadyToCount())
            return;
        app.m_phase = COUNTING;
        app.m_missedAtMinute = app.m_missedAtStart = app.m_dialog->GetMissedTicks();
        app.m_misses.Begin(app.m_missedAtMinute);
        app.m_sweepsAtMinute = app.m_dialog->GetSweepCount();
        return;
    }
    ++app.m_elapsed;
    if (app.m_elapsed % 60 == 0 || app.m_elapsed == app.m_seconds)
        app.Minute();
    if (app.m_elapsed >= app.m_seconds) {
        app.m_missedAtEnd = app.m_dialog->GetMissedTicks();
        app.m_phase = DONE;
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

// The resources are counted on a thread of their own: the handle count asks for all the system's
// handles, which took the monitor's thread long enough to cost it a tick.
void CBenchApp::Minute()
{
    const int seconds = m_elapsed % 60 == 0 ? 60 : m_elapsed % 60;
    const LONG missed = m_dialog->GetMissedTicks();
    const UINT sweeps = m_dialog->GetSweepCount();
    char row[64];
    snprintf(row, sizeof row, "%6d  %5ld  %6ld  %8.1f", ++m_minute, m_ticksThisMinute, missed - m_missedAtMinute,
             (double)(sweeps - m_sweepsAtMinute) / seconds);
    EndResourceCount();
    m_resourceCount = std::thread([row = std::string(row), monitorThread = GetCurrentThreadId()] {
        PROCESS_MEMORY_COUNTERS memory = {sizeof memory};
        GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
        printf("%s  %9lu  %3d  %7ld  %7ld\n", row.c_str(), (unsigned long)(memory.PagefileUsage / 1024),
               CountProcessGdiObjects(), CountWindows(monitorThread), CountHandles());
        fflush(stdout);
    });
    m_ticksThisMinute = 0;
    m_missedAtMinute = missed;
    m_sweepsAtMinute = sweeps;
}

void CBenchApp::EndResourceCount()
{
    if (m_resourceCount.joinable())
        m_resourceCount.join();
}

void CBenchApp::Report()
{
    EndResourceCount();
    printf("WM_TIMER handling, ms     ticks       p50       p99       max\n");
    for (const auto& row : {std::make_pair("all ticks   ", &m_allMs), std::make_pair("redraw ticks", &m_redrawMs)}) {
        const std::vector<float>& v = *row.second;
        printf("%s          %7zu  %8.3f  %8.3f  %8.3f\n", row.first, v.size(), Percentile(v, 0.5), Percentile(v, 0.99),
               v.empty() ? 0.0 : (double)*std::max_element(v.begin(), v.end()));
    }
    m_misses.Print();
    const long monitor = m_missedAtEnd - m_missedAtStart, trivial = m_trivial.Missed();
    printf("missed ticks: monitor %ld, trivial 8 ms program %ld beside it; ", monitor, trivial);
    if (trivial > 0)
        printf("ratio %.2f (goal 1.2 or less)", (double)monitor / trivial);
    else
        printf("ratio n/a (the trivial program missed %s)", trivial == 0 ? "none" : "?: it did not run");
    printf("; load %s at the end\n", LoadAverages().c_str());
    // The machine's stalls apart: under load the host stops a processor for about 100 ms, and
    // which program's threads it catches is chance; the misses outside them are each program's own.
    const MissedTickSplit m = m_misses.Split(kStallTicks), t = m_trivial.Misses().Split(kStallTicks);
    printf("in gaps of %ld ticks or more (the machine's stalls): monitor %ld in %ld, trivial %ld in %ld; %ld of the "
           "monitor's stalls the trivial program had too\n",
           kStallTicks, m.stallMisses, m.stalls, t.stallMisses, t.stalls,
           m_misses.SharedStalls(m_trivial.Misses(), kStallTicks, 150));
    printf("outside them: monitor %ld (%ld queued and handled %d ms or more, %ld posted late), trivial %ld; ",
           m.otherMisses, m_lateHere, (int)CScopeDlg::kTimerPeriodMs, m_postedLate, t.otherMisses);
    if (t.otherMisses > 0)
        printf("ratio %.2f\n", (double)m.otherMisses / t.otherMisses);
    else
        printf("ratio n/a\n");
    fflush(stdout);
}

}  // namespace
