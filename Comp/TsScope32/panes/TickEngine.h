#pragma once
// The tick engine of the axes: a linear world-to-pixel mapping over a pixel range, a tick step of
// 1, 2 or 5 times a power of ten, the ticks inside the range and which of them carry labels, and
// pixels back to round values (the fewest significant digits that fall on the pixel).
#include <windows.h>

struct TickEntry {
    int pixel;
    double value;
    int labelled;
};

struct AxisScale {
    int logarithmic;      // always 0
    int pixelStart;
    int pixelEnd;
    int labelSpacing;     // pixels
    double valueEnd;
    double valueStart;
    double firstTick;
    double step;
    double scale;         // pixels per unit
    double offset;        // pixel of value 0
    int firstLabelled;    // index of the first labelled tick
    int labelInterval;    // every how many ticks
    int tickCount;
    int logTicks;         // 1 on the linear path
    double firstLabelledValue;

    // Zeroed, then value at end 1.0, step 1.0, scale 1.0, label interval 5, label spacing 2.
    void Init();
    // The mapping and the ticks. A range of zero width keeps the previous mapping and gives one
    // tick at the start value; a range that is not finite keeps the previous mapping and gives
    // no ticks.
    BOOL ComputeTicks();
    BOOL ComputeScale();
    BOOL LinearTicks();
    void PlaceTicks(int first, TickEntry* entries, int count) const;

    // Values beyond the int range give INT_MAX or INT_MIN (NaN gives INT_MIN).
    int WorldToPixel(double x) const;
    double PixelToWorld(double px) const;
    double PixelToNiceValue(int px) const;
};

// The value with the fewest significant digits between a and b.
double NiceValueBetween(double a, double b);
// x rounded down or up to 1, 2 or 5 times a power of ten, with x's sign; a value that is not
// finite comes back as it is.
double NiceStep(double x, BOOL down);
int FirstDigit(double x);
inline int Sign(double x)
{
    return x < 0 ? -1 : 1;
}
