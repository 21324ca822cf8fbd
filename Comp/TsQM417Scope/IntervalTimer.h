#pragma once
// A millisecond timer on the system tick count: how long an opening call waits for attach
// events, which a firmware download extends. Elapsed times are unsigned 32-bit differences.
// The fields are atomic: the kit's callback threads extend a timer that the caller reads.
#include <windows.h>

#include <atomic>

class CIntervalTimer {
public:
    explicit CIntervalTimer(UINT intervalMs = 0) { Start(intervalMs); }

    void Start(UINT intervalMs);
    // Reads as if elapsedMs had already passed.
    void Restart(DWORD elapsedMs = 0);
    DWORD GetElapsed() const { return GetTickCount() - m_start; }
    BOOL IsExpired() const { return GetElapsed() >= m_interval; }
    DWORD GetInterval() const { return m_interval; }
    // Restarted with ms when already expired, else its interval grows by ms.
    void Extend(UINT ms);

private:
    std::atomic<DWORD> m_start{0};
    std::atomic<DWORD> m_interval{0};
};
