#pragma once
// Window-free arithmetic of stepped numbers: rounding to a multiple of a step, the step count,
// step and origin of a spinner over a range, and moving a value to the next point of a grid.
#include <windows.h>

// Rounds *value to the nearest multiple of step, halves away from zero; the sign of the result
// is negative when exactly one of value and step is. FALSE (value unchanged) for step 0 and, for
// floating-point values, when the value lies more than 6 decades above the step.
BOOL TDM_RoundToStepInt(INT32* value, INT32 step);
BOOL TDM_RoundToStepLong(INT32* value, INT32 step);
BOOL TDM_RoundToStepFloat(float* value, float step);
BOOL TDM_RoundToStepDouble(double* value, double step);

// log10 |value| - log10 |step|; with one of them 0, log10 of the other's magnitude; 0 for both 0.
float TDM_DecadeDistanceFloat(float value, float step);
double TDM_DecadeDistanceDouble(double value, double step);

// How many steps a spinner needs over [min, max] (either order) and where step 0 lies. Above ten
// million steps the step grows along 1-2-5 values. FALSE for an empty range or step 0, with the
// outputs count 1, stepOut step and origin min. Every output may be NULL.
BOOL TDM_ComputeSpinSteps(double min, double max, double step, int* count, double* stepOut,
                          double* origin);
// range / step rounded, between 1 and 2147483647.
INT32 TDM_StepCount(double range, double step);
// The 1-2-5 value at or below x's magnitude, rounded to two digits first, with x's sign.
double TDM_NiceStep(double x);
// +1 for x > 0, else -1.
int TDM_SignOf(double x);

// Moves value by the signed step on the grid of multiples of |step|: a value on the grid moves
// by step, one between grid points to the next point in the step's direction. Single precision.
// A zero step leaves the value unchanged.
float TDM_StepValue(float value, float step);
double TDM_StepValueDouble(double value, double step);
// The same for whole numbers, exact over the whole 64-bit range the caller keeps clear of.
INT64 TDM_StepValueInt(INT64 value, INT64 step);
// The same for a value >= 0 on the grid of multiples of size, scaled up to whole numbers for
// sizes below 1.
float TDM_StepScaled(float value, float size, float step);
float TDM_StepOnGrid(float value, float size, float step);
// x snapped to the nearest integer when it lies within 0.001 of it.
float TDM_SnapToInteger(float x);
