#include "IntervalTimer.h"

CIntervalTimer::CIntervalTimer(UINT intervalMs)
{
    Restart(0);
    m_dwInterval = intervalMs;
}

void CIntervalTimer::Restart(DWORD elapsedMs)
{
    m_dwStart = GetTickCount() - elapsedMs;
}

void CIntervalTimer::Start(UINT intervalMs)
{
    Restart(0);
    m_dwInterval = intervalMs;
}

DWORD CIntervalTimer::GetElapsed() const
{
    return GetTickCount() - m_dwStart;
}

BOOL CIntervalTimer::IsExpired() const
{
    return GetElapsed() >= m_dwInterval;
}

void CIntervalTimer::WaitUntilElapsed(UINT ms) const
{
    DWORD elapsed = GetElapsed();
    if (elapsed < ms)
        Sleep(ms - elapsed);
}
