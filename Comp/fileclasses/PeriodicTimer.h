#pragma once
// A periodic WM_TIMER for a window: a window timer, or for short periods a multimedia timer
// whose callback posts the next tick only after the owner has handled the previous one, so a
// slow window never finds a queue of stale ticks.
#include <windows.h>

#include "Stopwatch.h"

class CPeriodicTimer {
public:
    // Periods above this never go to the multimedia timer.
    static const UINT kMaxMultimediaPeriodMs = 110;

    CPeriodicTimer();
    ~CPeriodicTimer();
    CPeriodicTimer(const CPeriodicTimer&) = delete;
    CPeriodicTimer& operator=(const CPeriodicTimer&) = delete;

    // Ticks arrive as WM_TIMER with wParam id. A running timer is stopped first. FALSE when no
    // timer could be started.
    BOOL Start(HWND window, UINT id, UINT periodMs, BOOL multimedia);
    // After it returns no multimedia callback runs any more; ticks already posted stay queued.
    void Stop();
    BOOL IsRunning() const { return handle != 0; }

    // The owner calls this at the end of its WM_TIMER handler so the next tick can be posted.
    void ClearPosted();
    void ClearTickPosted() { ClearPosted(); }
    BOOL IsTickPosted() const;

    LONGLONG GetElapsedMs() const { return stopwatch.ElapsedMs(); }
    // Multimedia ticks dropped since Start because the previous one was still waiting.
    LONG GetDroppedTicks() const { return dropped; }
    // The performance counter when the last multimedia tick was posted (0: none yet): how long a
    // tick waited before its handler ran, for benchmarks.
    LONGLONG GetLastPostTime() const { return InterlockedCompareExchange64(const_cast<LONGLONG*>(&lastPost), 0, 0); }
    BOOL IsMultimedia() const { return multimedia; }
    UINT GetPeriod() const { return period; }
    UINT GetResolution() const { return resolution; }

private:
    BOOL StartMultimedia();
    BOOL StartWindowTimer();
    static void CALLBACK OnMultimediaTick(UINT timerId, UINT message, DWORD_PTR user,
                                          DWORD_PTR reserved1, DWORD_PTR reserved2);

    CStopwatch stopwatch;   // restarted at every Start
    UINT id;                // 0: no timer
    UINT_PTR handle;        // from SetTimer or timeSetEvent; 0 when none
    UINT period;
    UINT resolution;        // of the running multimedia timer, for timeEndPeriod
    HWND window;
    BOOL multimedia;
    volatile LONG posted;   // shared with the timer thread
    volatile LONG dropped;  // counted by the timer thread
    volatile LONGLONG lastPost;   // written by the timer thread
};

// A TIMERPROC that sends WM_TIMER with the timer id to the window.
void CALLBACK PeriodicTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
