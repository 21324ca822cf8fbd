// Rounding to steps, spinner step counts and stepping along a grid.
#include "StepArithmetic.h"

#include "StrUtil.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <type_traits>

namespace {

// A value more than this many decades above its step is not rounded: the step is lost in the
// value's precision.
const double kMostRoundingDecades = 6;
const INT32 kMostSpinSteps = 10000000;

template <class T>
T DecadeDistance(T value, T step)
{
    if (value == 0 && step == 0)
        return 0;
    if (value == 0)
        return log10(fabs(step));
    if (step == 0)
        return log10(fabs(value));
    return log10(fabs(value)) - log10(fabs(step));
}

template <class T>
BOOL RoundToStep(T* value, T step)
{
    if (value == NULL || step == 0)
        return FALSE;
    // Integers are divided in double; floats keep their own precision.
    using Real = typename std::conditional<std::is_integral<T>::value, double, T>::type;
    if (!std::is_integral<T>::value && DecadeDistance<Real>(*value, step) > kMostRoundingDecades)
        return FALSE;
    Real magnitude = fabs((Real)step);
    Real q = fabs((Real)*value / (Real)step);
    Real whole = trunc(q);
    Real fraction = q - whole;
    if (fraction == 0)
        return TRUE;
    if (fraction >= (Real)0.5)
        whole += 1;
    Real rounded = whole * magnitude;
    if ((*value < 0) != (step < 0))
        rounded = -rounded;
    *value = (T)rounded;
    return TRUE;
}

// 10^e by repeated multiplication: exact as far as doubles hold powers of ten.
double PowerOfTen(int e)
{
    double power = 1;
    for (int i = 0; i < abs(e); ++i)
        power *= 10;
    return power;
}

}  // namespace

BOOL TDM_RoundToStepInt(INT32* value, INT32 step) { return RoundToStep(value, step); }
BOOL TDM_RoundToStepLong(INT32* value, INT32 step) { return RoundToStep(value, step); }
BOOL TDM_RoundToStepFloat(float* value, float step) { return RoundToStep(value, step); }
BOOL TDM_RoundToStepDouble(double* value, double step) { return RoundToStep(value, step); }

float TDM_DecadeDistanceFloat(float value, float step) { return DecadeDistance(value, step); }
double TDM_DecadeDistanceDouble(double value, double step) { return DecadeDistance(value, step); }

BOOL TDM_ComputeSpinSteps(double min, double max, double step, int* count, double* stepOut,
                          double* origin)
{
    int n = 1;
    double start = min;
    BOOL computed = FALSE;
    if (min != max && step != 0) {
        double lower = min < max ? min : max;
        double range = (min < max ? max : min) - lower;
        n = TDM_StepCount(range, step);
        while (n > kMostSpinSteps) {
            step = TDM_NiceStep(step * 2.6);
            n = TDM_StepCount(range, step);
        }
        // The multiple of the step nearest to the lower end, never half a step below it.
        start = step * floor(lower / step + 0.5);
        if (lower - step / 2 > start)
            start += step;
        computed = TRUE;
    }
    if (count != NULL)
        *count = n;
    if (stepOut != NULL)
        *stepOut = step;
    if (origin != NULL)
        *origin = start;
    return computed;
}

INT32 TDM_StepCount(double range, double step)
{
    double count = range / step + 0.5;
    if (!(count >= 1))   // also not-a-number
        return 1;
    if (count >= 2147483647.0)
        return 2147483647;
    return (INT32)count;
}

double TDM_NiceStep(double x)
{
    // " D.dE+ee": the leading digit after rounding to two digits, and the exponent. The exponent
    // is read from its sign on, so that two- and three-digit exponent forms read alike.
    char text[32];
    TSU_StrPrintf(text, sizeof text, "% .1lE", fabs(x));
    int digit = text[1] - '0';
    const char* e = strchr(text, 'E');
    int exponent = e ? atoi(e + 1) : 0;
    double mantissa = digit < 2 ? 1 : digit < 5 ? 2 : 5;
    double magnitude =
        exponent >= 0 ? mantissa * PowerOfTen(exponent) : mantissa / PowerOfTen(exponent);
    return magnitude * TDM_SignOf(x);
}

int TDM_SignOf(double x) { return x > 0 ? 1 : -1; }

float TDM_StepValue(float value, float step)
{
    if (step == 0)
        return value;
    float size = fabsf(step);
    if (value >= 0)
        return TDM_StepScaled(value, size, step);
    // Mirrored: stepping a negative value is stepping its reflection the other way.
    return size - TDM_StepScaled(-value + size, size, -step);
}

double TDM_StepValueDouble(double value, double step)
{
    return TDM_StepValue((float)value, (float)step);
}

INT64 TDM_StepValueInt(INT64 value, INT64 step)
{
    if (step == 0)
        return value;
    const INT64 size = step < 0 ? -step : step;
    // The grid point at or below the value (division truncates toward zero).
    INT64 below = value / size * size;
    if (below > value)
        below -= size;
    if (step > 0)
        return below + size;
    return below == value ? value - size : below;
}

float TDM_StepScaled(float value, float size, float step)
{
    if (size == 0)
        return value;
    if (size < 1) {
        // Whole numbers keep the grid tolerance relative to the step.
        float k = 1 / size;
        return TDM_StepOnGrid(value * k, size * k, step * k) / k;
    }
    return TDM_StepOnGrid(value, size, step);
}

float TDM_StepOnGrid(float value, float size, float step)
{
    if (size == 0)
        return value;
    float c = TDM_SnapToInteger(value);
    float below = size * truncf(c / size);
    if (fabsf(below - c) < 0.01f)
        return TDM_SnapToInteger(c + step);
    return TDM_SnapToInteger(step < 0 ? below : below + size);
}

float TDM_SnapToInteger(float x)
{
    float i = truncf(x);
    if (fabsf(x - i) < 0.001f)
        return i;
    if (fabsf(i + 1 - x) < 0.001f)
        return i + 1;
    return x;
}
