#pragma once
// Elapsed time on the high-resolution performance counter.
#include <windows.h>

class CStopwatch {
public:
    CStopwatch();

    // Time zero is set so that the stopwatch already reads alreadyElapsedMs.
    void Restart(int alreadyElapsedMs = 0);
    LONGLONG ElapsedMs() const;
    // The same span at the counter's full resolution.
    double ElapsedSeconds() const;

private:
    static LONGLONG Now();

    LONGLONG frequency;
    LONGLONG start;
};
