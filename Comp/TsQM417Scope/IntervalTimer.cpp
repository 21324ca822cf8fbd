#include "IntervalTimer.h"

void CIntervalTimer::Start(UINT intervalMs)
{
    m_interval = intervalMs;
    m_start = GetTickCount();
}

void CIntervalTimer::Restart(DWORD elapsedMs)
{
    // Unsigned subtraction may wrap below zero; GetElapsed's subtraction wraps back, so it still
    // yields elapsedMs.
    m_start = GetTickCount() - elapsedMs;
}

void CIntervalTimer::Extend(UINT ms)
{
    if (IsExpired())
        Start(ms);
    else
        m_interval += ms;
}
