#include "PeriodicTimer.h"

#include <mmsystem.h>

#include <algorithm>

CPeriodicTimer::CPeriodicTimer()
    : id(0), handle(0), period(0), resolution(0), window(NULL), multimedia(FALSE), posted(0), dropped(0), lastPost(0)
{
}

CPeriodicTimer::~CPeriodicTimer()
{
    Stop();
}

BOOL CPeriodicTimer::Start(HWND targetWindow, UINT timerId, UINT periodMs, BOOL useMultimedia)
{
    // A running multimedia timer would keep calling back into this object.
    Stop();
    window = targetWindow;
    period = periodMs;
    id = timerId;
    handle = 0;
    dropped = 0;
    stopwatch.Restart(0);
    if (useMultimedia && StartMultimedia())
        return TRUE;
    return StartWindowTimer();
}

BOOL CPeriodicTimer::StartWindowTimer()
{
    multimedia = FALSE;
    resolution = 0;
    handle = SetTimer(window, id, period, NULL);
    if (handle == 0) {
        id = 0;
        return FALSE;
    }
    return TRUE;
}

BOOL CPeriodicTimer::StartMultimedia()
{
    InterlockedExchange(&posted, 0);
    if (period > kMaxMultimediaPeriodMs)
        return FALSE;
    TIMECAPS caps;
    if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR)
        return FALSE;
    UINT clamped = std::min(std::max(period, caps.wPeriodMin), caps.wPeriodMax);
    UINT res = std::min(std::max(clamped / 2, caps.wPeriodMin), caps.wPeriodMax);

    timeBeginPeriod(res);
    multimedia = TRUE;
    // Synchronous kill: once timeKillEvent returns, no callback is running on this object.
    MMRESULT event = timeSetEvent(clamped, res, OnMultimediaTick, (DWORD_PTR)this,
                                  TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
    if (event == 0) {
        multimedia = FALSE;
        timeEndPeriod(res);
        return FALSE;
    }
    handle = event;
    period = clamped;
    resolution = res;
    return TRUE;
}

void CPeriodicTimer::Stop()
{
    // Judged by the handle, not the id: a timer started with id 0 runs all the same.
    if (handle == 0)
        return;
    if (multimedia) {
        // A callback already past its check may still post one tick; none starts after this.
        InterlockedExchange(&posted, 1);
        timeKillEvent((UINT)handle);
        timeEndPeriod(resolution);
    } else {
        // Without a window, SetTimer chose the timer's id itself and returned it.
        KillTimer(window, window != NULL ? id : handle);
    }
    multimedia = FALSE;
    id = 0;
    handle = 0;
}

void CPeriodicTimer::ClearPosted()
{
    InterlockedExchange(&posted, 0);
}

BOOL CPeriodicTimer::IsTickPosted() const
{
    return posted != 0;
}

void CALLBACK CPeriodicTimer::OnMultimediaTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    CPeriodicTimer* timer = reinterpret_cast<CPeriodicTimer*>(user);
    // Ticks that fall while one waits in the queue are dropped.
    if (InterlockedCompareExchange(&timer->posted, 1, 0) != 0) {
        InterlockedIncrement(&timer->dropped);
        return;
    }
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    InterlockedExchange64(&timer->lastPost, now.QuadPart);
    // A tick that could not be posted will never be handled; leave the way open for the next.
    if (!PostMessage(timer->window, WM_TIMER, timer->id, 0))
        InterlockedExchange(&timer->posted, 0);
}

void CALLBACK PeriodicTimerProc(HWND window, UINT, UINT_PTR id, DWORD)
{
    SendMessage(window, WM_TIMER, id, 0);
}
