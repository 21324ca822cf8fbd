// qm417scope_bench.exe [seconds] [sinehz]: the scope monitor's main dialog, with an application
// object of its own, acquiring from a simulated device at 1000 kHz (a sine) for the given time
// (default 60 s). Each WM_TIMER handling is timed through a subclass of the dialog; it prints per
// minute the ticks handled and dropped by the timer, sweeps per second, commit, GDI objects,
// windows and handles, and at the end p50, p99 and maximum over all ticks and the redraw ticks.
#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GdiObjectCount.h"
#include "MissedTickLog.h"
#include "ScopeDlg.h"
#include "SimScopeControl.h"

namespace {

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

long CountWindows()
{
    long count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, (LPARAM)&count);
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

class CBenchApp : public CWinApp {
public:
    BOOL InitInstance() override;

private:
    static LRESULT CALLBACK TimedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void CALLBACK OnSecond(HWND, UINT, UINT_PTR, DWORD);
    void Minute();
    void Report();

    CScopeDlg* m_dialog = nullptr;
    WNDPROC m_oldProc = nullptr;
    int m_seconds = 60;
    int m_elapsed = 0;
    LARGE_INTEGER m_frequency = {};
    std::vector<float> m_allMs, m_redrawMs;
    CMissedTickLog m_misses;
    long m_ticksThisMinute = 0;
    LONG m_missedAtMinute = 0;
    UINT m_sweepsAtMinute = 0;
    int m_minute = 0;
};

CBenchApp theApp;

BOOL CBenchApp::InitInstance()
{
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
    bool ok = false;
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
    return FALSE;
}

LRESULT CALLBACK CBenchApp::TimedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER)
        return CallWindowProcA(theApp.m_oldProc, window, message, wParam, lParam);
    const UINT redrawsBefore = theApp.m_dialog->GetRedrawCount();
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    LRESULT result = CallWindowProcA(theApp.m_oldProc, window, message, wParam, lParam);
    QueryPerformanceCounter(&end);
    const float ms = (float)((end.QuadPart - start.QuadPart) * 1000.0 / theApp.m_frequency.QuadPart);
    theApp.m_allMs.push_back(ms);
    if (theApp.m_dialog->GetRedrawCount() != redrawsBefore)
        theApp.m_redrawMs.push_back(ms);
    ++theApp.m_ticksThisMinute;
    theApp.m_misses.Note(theApp.m_dialog->GetMissedTicks());
    return result;
}

void CALLBACK CBenchApp::OnSecond(HWND, UINT, UINT_PTR, DWORD)
{
    CBenchApp& app = theApp;
    HWND dialog = app.m_dialog->GetSafeHwnd();
    if (dialog == NULL)
        return;
    if (app.m_oldProc == nullptr) {
        app.m_oldProc = (WNDPROC)SetWindowLongPtrA(dialog, GWLP_WNDPROC, (LONG_PTR)TimedProc);
        app.m_missedAtMinute = app.m_dialog->GetMissedTicks();
        app.m_misses.Begin(app.m_missedAtMinute);
        app.m_sweepsAtMinute = app.m_dialog->GetSweepCount();
    }
    ++app.m_elapsed;
    // The simulated kit keeps its log in this process: emptied every second, so that the commit
    // is the monitor's own.
    bool ok = false;
    SimScope("clearlog", &ok);
    if (app.m_elapsed % 60 == 0 || app.m_elapsed == app.m_seconds)
        app.Minute();
    if (app.m_elapsed >= app.m_seconds)
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CBenchApp::Minute()
{
    const int seconds = m_elapsed % 60 == 0 ? 60 : m_elapsed % 60;
    const LONG missed = m_dialog->GetMissedTicks();
    const UINT sweeps = m_dialog->GetSweepCount();
    PROCESS_MEMORY_COUNTERS memory = {sizeof memory};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    printf("%6d  %5ld  %6ld  %8.1f  %9lu  %3d  %7ld  %7ld\n", ++m_minute, m_ticksThisMinute,
           missed - m_missedAtMinute, (double)(sweeps - m_sweepsAtMinute) / seconds,
           (unsigned long)(memory.PagefileUsage / 1024), CountProcessGdiObjects(), CountWindows(), CountHandles());
    fflush(stdout);
    m_ticksThisMinute = 0;
    m_missedAtMinute = missed;
    m_sweepsAtMinute = sweeps;
}

void CBenchApp::Report()
{
    printf("WM_TIMER handling, ms     ticks       p50       p99       max\n");
    for (const auto& row : {std::make_pair("all ticks   ", &m_allMs), std::make_pair("redraw ticks", &m_redrawMs)}) {
        const std::vector<float>& v = *row.second;
        printf("%s          %7zu  %8.3f  %8.3f  %8.3f\n", row.first, v.size(), Percentile(v, 0.5), Percentile(v, 0.99),
               v.empty() ? 0.0 : (double)*std::max_element(v.begin(), v.end()));
    }
    m_misses.Print();
}

}  // namespace
