// Whole sample counts from converted values.
#include "drawing/WholeCount.h"

#include <cmath>

namespace {

const double NEAR_WHOLE = 1e-6;

}  // namespace

double WholeCount(double value, WholeRounding rounding)
{
    const double nearest = std::nearbyint(value);
    // The tolerance grows with the value: 6.9999999 is 1e-7 from 7, within 7e-6, and gives 7,
    // while 6.99 is left to the rounding asked for.
    if (std::fabs(value - nearest) <= NEAR_WHOLE * std::fabs(value))
        return nearest;
    switch (rounding) {
    case WholeRounding::Floor: return std::floor(value);
    case WholeRounding::Ceiling: return std::ceil(value);
    default: return std::trunc(value);
    }
}
