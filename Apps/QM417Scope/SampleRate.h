#pragma once
// The requested sample rate (kHz): kept in the profile, stepped by the rate spinner, held to
// the open device's range.
#include <windows.h>

struct QM417S_Info;

const double kDefaultSampleRateKHz = 1000.0;

// Half-way values go up (666.5 -> 667).
int RoundHalfUp(double value);
// A stored rate that is not a positive finite number reads as the default.
double UsableStoredRate(double stored);
// The rate within the device's range (a device that reports no range leaves it alone).
double LimitToDevice(double rate, const QM417S_Info& info);
// One spinner step: up multiplies by 1.5, down by 2/3, limited to the device's range. FALSE,
// with the rate unchanged, when the rounded rate already is the rounded end that way.
BOOL StepRate(double* rate, BOOL up, const QM417S_Info& info);
