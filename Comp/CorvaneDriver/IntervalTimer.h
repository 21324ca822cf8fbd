#pragma once
// A millisecond timer on the system tick count: spacing between a reply and the next command, and
// hold-off times. Elapsed times are unsigned 32-bit differences, correct across one tick wrap.
#include <windows.h>

class CIntervalTimer {
public:
    // The milliseconds the timer reads and the wait it uses: the system's tick count and Sleep,
    // unless a test passes a clock of its own.
    struct Clock {
        DWORD (*now)();
        void (*sleep)(DWORD ms);
    };
    static const Clock& SystemClock();

    explicit CIntervalTimer(UINT intervalMs = 0, const Clock& clock = SystemClock());

    // Reads as if elapsedMs had already passed.
    void Restart(DWORD elapsedMs = 0);
    void Start(UINT intervalMs);
    DWORD GetElapsed() const;
    BOOL IsExpired() const;
    // Sleeps for whatever is left of ms since the start, until the timer reads it as passed;
    // returns at once when it has passed.
    void WaitUntilElapsed(UINT ms) const;
    void WaitForInterval() const { WaitUntilElapsed(m_dwInterval); }
    DWORD GetInterval() const { return m_dwInterval; }

private:
    const Clock* m_clock;
    DWORD m_dwStart = 0;
    DWORD m_dwInterval = 0;
};
