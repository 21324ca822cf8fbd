#pragma once
// Conversions of computed coordinates to integers that are defined for every input: NaN, infinities
// and values beyond the target range are clamped before the conversion.
#include <climits>

// GDI takes device coordinates within +-2^27; points beyond it are drawn at the limit.
const int PIXEL_LIMIT = (1 << 27) - 1;

// Truncation toward zero into -PIXEL_LIMIT..PIXEL_LIMIT; NaN gives -PIXEL_LIMIT.
inline int ClampToPixel(double v)
{
    if (!(v > -PIXEL_LIMIT))
        return -PIXEL_LIMIT;
    if (v > PIXEL_LIMIT)
        return PIXEL_LIMIT;
    return (int)v;
}

// Truncation toward zero into the int range; NaN gives 0.
inline int ClampToInt(double v)
{
    if (v != v)
        return 0;
    if (v >= (double)INT_MAX)
        return INT_MAX;
    if (v <= (double)INT_MIN)
        return INT_MIN;
    return (int)v;
}

// Truncation toward zero into the long long range; NaN gives 0.
inline long long ClampToInt64(double v)
{
    if (v != v)
        return 0;
    if (v >= (double)LLONG_MAX)
        return LLONG_MAX;
    if (v <= (double)LLONG_MIN)
        return LLONG_MIN;
    return (long long)v;
}

// count x length / stride (stride not 0) of 32-bit counts: the product always fits 64 unsigned
// bits; a quotient beyond long long saturates. A host may announce any sequence length.
inline long long ScaledCount(unsigned count, unsigned length, unsigned stride)
{
    const unsigned long long scaled = (unsigned long long)count * length / stride;
    return scaled > (unsigned long long)LLONG_MAX ? LLONG_MAX : (long long)scaled;
}
