/*
 * Measures spans by keeping the counter value that stands for time zero and subtracting it from
 * the current reading.
 */
#include "Stopwatch.h"

CStopwatch::CStopwatch() : frequency(0), start(0)
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    frequency = f.QuadPart;
    Restart(0);
}

LONGLONG CStopwatch::Now()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

void CStopwatch::Restart(int alreadyElapsedMs)
{
    // At 10,000,000 counts a second, 250 ms puts start 2,500,000 counts back.
    start = Now() - (LONGLONG)alreadyElapsedMs * frequency / 1000;
}

LONGLONG CStopwatch::ElapsedMs() const
{
    return (Now() - start) * 1000 / frequency;
}

double CStopwatch::ElapsedSeconds() const
{
    return (double)(Now() - start) / (double)frequency;
}
