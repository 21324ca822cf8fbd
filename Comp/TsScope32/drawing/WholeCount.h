#pragma once
// Whole sample counts from converted values. A conversion through binary fractions lands just
// below or above the whole number meant (0.7 ms at 0.1 ms per sequence gives 6.9999999): a
// value within a relative 1e-6 of a whole number is that number; any other is truncated,
// floored or ceiled as asked.
enum class WholeRounding { Truncate, Floor, Ceiling };

double WholeCount(double value, WholeRounding rounding);
