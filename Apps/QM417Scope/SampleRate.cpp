/*
 * Checks, limits and steps a sample rate in kHz, with StepRate leaving the range to LimitToDevice.
 */
#include "SampleRate.h"

#include <math.h>

#include "TsQM417Scope.h"

int RoundHalfUp(double value)
{
    return static_cast<int>(floor(value + 0.5));
}

double UsableStoredRate(double stored)
{
    return isfinite(stored) && stored > 0.0 ? stored : kDefaultSampleRateKHz;
}

double LimitToDevice(double rate, const QM417S_Info& info)
{
    // Written as negated comparisons so that a NaN limit also counts as no range.
    if (!(info.dMinSampleRate > 0.0) || !(info.dMaxSampleRate >= info.dMinSampleRate))
        return rate;
    if (rate < info.dMinSampleRate)
        return info.dMinSampleRate;
    if (rate > info.dMaxSampleRate)
        return info.dMaxSampleRate;
    return rate;
}

BOOL StepRate(double* rate, BOOL up, const QM417S_Info& info)
{
    // From 800 with a maximum of 1000, a step up gives 1200, limited to 1000; the next step up
    // returns FALSE.
    const int end = RoundHalfUp(up ? info.dMaxSampleRate : info.dMinSampleRate);
    if (RoundHalfUp(*rate) == end)
        return FALSE;
    *rate = LimitToDevice(up ? *rate * 1.5 : *rate * 2.0 / 3.0, info);
    return TRUE;
}
