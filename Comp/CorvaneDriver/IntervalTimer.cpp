#include "IntervalTimer.h"

namespace {

DWORD SystemNow()
{
    return GetTickCount();
}

void SystemSleep(DWORD ms)
{
    Sleep(ms);
}

}  // namespace

const CIntervalTimer::Clock& CIntervalTimer::SystemClock()
{
    static const Clock clock = {SystemNow, SystemSleep};
    return clock;
}

CIntervalTimer::CIntervalTimer(UINT intervalMs, const Clock& clock) : m_clock(&clock)
{
    Restart(0);
    m_dwInterval = intervalMs;
}

void CIntervalTimer::Restart(DWORD elapsedMs)
{
    m_dwStart = m_clock->now() - elapsedMs;
}

void CIntervalTimer::Start(UINT intervalMs)
{
    Restart(0);
    m_dwInterval = intervalMs;
}

DWORD CIntervalTimer::GetElapsed() const
{
    return m_clock->now() - m_dwStart;
}

BOOL CIntervalTimer::IsExpired() const
{
    return GetElapsed() >= m_dwInterval;
}

void CIntervalTimer::WaitUntilElapsed(UINT ms) const
{
    // The tick count moves in steps, and a sleep may end before it has caught up: the wait goes
    // on until the timer itself reads the time as passed.
    for (DWORD elapsed = GetElapsed(); elapsed < ms; elapsed = GetElapsed())
        m_clock->sleep(ms - elapsed);
}
