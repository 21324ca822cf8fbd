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
    DWORD elapsed = GetElapsed();
    if (elapsed < ms)
        m_clock->sleep(ms - elapsed);
}
