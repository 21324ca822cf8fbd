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
