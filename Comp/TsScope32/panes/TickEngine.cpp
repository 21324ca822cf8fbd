/*
 * Turns a pixel range and a value range into a mapping, a round tick step and a set of ticks.
 * ComputeTicks first stores fallback results, then ComputeScale derives scale and offset, and
 * LinearTicks uses that mapping to choose step, first tick, count and labels. PlaceTicks only
 * reads these stored results, so it must come after them. The rounding functions work on decimal
 * digits taken from formatted text, and the engine uses them both for the step and for turning
 * pixels back into short values.
 */
#include "panes/TickEngine.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <climits>

namespace {

// The digits of x in the form "% .1lE": the first digit, the digit after the point and the
// exponent. The exponent is read as a number: C runtimes print two or three digits of it.
struct Digits {
    int first;
    int second;
    int exponent;
};

Digits DigitsOf(double x)
{
    char text[40];
    // The space flag reserves the sign's place, so the digits always sit at positions 1 and 3:
    // 0.034 gives " 3.4E-02", hence 3, 4 and -2.
    snprintf(text, sizeof text, "% .1lE", x);
    const char* e = strchr(text, 'E');
    Digits d = {text[1] - '0', text[3] - '0', e ? (int)strtol(e + 1, NULL, 10) : 0};
    return d;
}

// No axis holds more ticks than this, whatever its length in pixels.
const double MOST_TICKS = 100000.0;

// A 1-2-5 step rounded up can fall short of the spacing by up to 5 % (1.049 rounds to 1), so a
// range can hold that many more ticks than pixels / spacing.
int MaxTickCount(double pixels, double spacing)
{
    const double n = pixels / spacing * 1.05;
    // The limit is applied before the cast, so a huge quotient cannot overflow the int. For 500
    // pixels at a spacing of 50 the result is 10 + 2 = 12.
    return (int)(n < MOST_TICKS ? n : MOST_TICKS) + 2;
}

}  // namespace

void AxisScale::Init()
{
    ZeroMemory(this, sizeof(*this));
    valueEnd = 1.0;
    step = 1.0;
    scale = 1.0;
    labelInterval = 5;
    labelSpacing = 2;
}

BOOL AxisScale::ComputeTicks()
{
    // These results stand if a later step fails: one labelled tick at the start value.
    step = 1.0;
    firstLabelled = 0;
    firstTick = valueStart;
    tickCount = 1;
    labelInterval = 1;
    firstLabelledValue = 0.0;
    if (!isfinite(valueStart) || !isfinite(valueEnd)) {
        tickCount = 0;
        return FALSE;
    }
    return ComputeScale() && LinearTicks();
}

BOOL AxisScale::ComputeScale()
{
    if (valueEnd == valueStart || !isfinite(valueStart) || !isfinite(valueEnd))
        return FALSE;
    // Worked out in locals and stored only once both are usable, so a failure keeps the old
    // mapping. Pixels 0 to 500 for values 0 to 10 give s = 50 and o = 0.
    const double s = ((double)pixelEnd - pixelStart) / (valueEnd - valueStart);
    const double o = pixelEnd - valueEnd * s;
    if (!isfinite(s) || !isfinite(o) || s == 0.0)
        return FALSE;
    scale = s;
    offset = o;
    return TRUE;
}

BOOL AxisScale::LinearTicks()
{
    // The ends are read back through the new mapping as round values, so ComputeScale must have
    // run. The difference is negative on a falling axis, and the step takes its sign.
    const double a = PixelToNiceValue(pixelEnd);
    const double b = PixelToNiceValue(pixelStart);
    const double d = a - b;
    if (d == 0.0 || !isfinite(d))
        return FALSE;
    const double g = fabs((double)pixelEnd - pixelStart);
    if (g == 0.0)
        return FALSE;
    double h = labelSpacing < g ? labelSpacing : g;
    if (h < 1.0)
        h = 1.0;
    // Value per pixel times the spacing, rounded up: 10 units over 500 pixels at spacing 60 give
    // 1.2, hence a step of 2.
    const double s = NiceStep(d / g * h, FALSE);
    const double size = fabs(s);

    double first = b;
    // Moves from the start to the next multiple of the step inside the range. With a step of 2,
    // rising from 3 gives 4 and rising from -3 gives -2.
    const double o = fabs(fmod(b, s));
    if (o != 0.0) {
        if (a > b)
            first = b > 0 ? b + (size - o) : b + o;
        else
            first = b > 0 ? b - o : b - (size - o);
    }
    // A step too small to move the value (a range far narrower than its magnitude) gives no
    // ticks of its own: the one tick at the start stays.
    if (!isfinite(s) || s == 0.0 || first + s == first || b + s == b)
        return FALSE;

    const double u = floor(fabs(d / s)) + 1;
    int interval = 5;
    if (u < 9)
        interval = 2;
    else if (u < 11)
        interval = 4;
    else if (FirstDigit(s) == 5)
        interval = 4;

    const double lo = a < b ? a : b, hi = a < b ? b : a;
    const int most = MaxTickCount(g, h);
    int n = 0;
    // Each value is computed from the first tick, not added up, so rounding errors do not pile up
    // and the count matches what PlaceTicks produces.
    for (double v = first; n < most && v >= lo && v <= hi; v = first + n * s)
        ++n;

    // The first tick as a multiple of the step. Labels go on multiples of interval times step:
    // first tick 4, step 2 and interval 5 give k = 2 and i = 3, so the first label is at 10.
    const double k = trunc(first / size + 0.5 * Sign(first));
    int i = 0;
    while (i < interval && fmod(k + i * Sign(s), interval) != 0.0)
        ++i;

    step = s;
    firstLabelled = i;
    firstTick = first;
    tickCount = n;
    labelInterval = interval;
    logTicks = 1;
    firstLabelledValue = first + i * s;
    return TRUE;
}

void AxisScale::PlaceTicks(int first, TickEntry* entries, int count) const
{
    const int interval = labelInterval > 0 ? labelInterval : 1;
    for (int j = 0; j < count; ++j) {
        const int c = first + j;
        entries[j].value = c * step + firstTick;
        entries[j].pixel = WorldToPixel(entries[j].value);
        entries[j].labelled = c >= firstLabelled && (c - firstLabelled) % interval == 0;
    }
}

int AxisScale::WorldToPixel(double x) const
{
    const double v = x * scale + offset;
    // Converting a double outside the int range is undefined, so the limits are tested before the
    // cast. NaN fails the first test and is caught by v != v.
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0 || v != v)
        return INT_MIN;
    return (int)(v + 0.5);
}

double AxisScale::PixelToWorld(double px) const
{
    return (px - offset) / scale;
}

double AxisScale::PixelToNiceValue(int px) const
{
    // Written as a negated comparison so that a NaN scale is refused as well.
    if (!(fabs(scale) >= 1e-30) || !isfinite(scale))
        return 0.0;
    // A pixel stands for the values half a pixel to either side; the shortest one in that span is
    // taken.
    return NiceValueBetween(PixelToWorld(px - 0.5), PixelToWorld(px + 0.5));
}

int FirstDigit(double x)
{
    return DigitsOf(x).first;
}

// Works on two digits only. 0.034 goes down to 0.02; going up, its second digit lifts 3 to 4 and
// the result is 0.05. Anything from 6 up moves to the next power of ten, so 7 becomes 10.
double NiceStep(double x, BOOL down)
{
    if (!isfinite(x))
        return x;
    Digits digits = DigitsOf(x);
    int d = digits.first;
    if (down) {
        d = d >= 5 ? 5 : d >= 2 ? 2 : 1;
    } else {
        if (digits.second != 0)
            ++d;
        if (d < 2)
            d = 1;
        else if (d < 3)
            d = 2;
        else if (d < 6)
            d = 5;
        else {
            d = 1;
            ++digits.exponent;
        }
    }
    return Sign(x) * d * pow(10.0, digits.exponent);
}

double NiceValueBetween(double a, double b)
{
    if (!isfinite(a) || !isfinite(b))
        return (a + b) / 2;
    const bool negate = a < 0 && b < 0;
    // A wholly negative range is mirrored, because fmod keeps the sign of its argument and the
    // steps below count upward from zero.
    if (negate) {
        a = -a;
        b = -b;
    }
    const double hi = a > b ? a : b, lo = a > b ? b : a;
    const double mid = (hi + lo) / 2;
    double result = mid;
    if (hi - lo != 0.0) {
        const double f = NiceStep(hi - lo, TRUE);
        const int digit = FirstDigit(f);
        // First tries a coarser grid than f, then falls back to f. Between 9.7 and 10.4 the width
        // 0.7 gives f = 0.5 and m = 1; the middle, 10.05, goes down to 10, which lies inside.
        const double m = digit == 1 ? 5 * f : (10.0 / digit) * f;
        const double below = mid - fmod(mid, m);
        const double above = mid + (m - fmod(mid, m));
        if (lo <= below && below <= hi) {
            result = below;
        } else if (lo <= above && above <= hi) {
            result = above;
        } else {
            const double t = fmod(mid, f);
            result = f / 2 > t ? mid - t : mid + (f - t);
        }
    }
    return negate ? -result : result;
}
