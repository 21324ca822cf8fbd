#pragma once
// Number, unit and version texts: the floating-point formatter and normaliser behind number
// fields and axes, the SI prefix table, unit labels, and four-part version strings.
#include <windows.h>

// Status codes written by the formatter and the normaliser.
enum {
    TSU_NUMBER_OK = 0,
    TSU_NUMBER_CLAMPED = 1,        // clamped to 1e300 (double) or 1e30 (float)
    TSU_NUMBER_TOO_LONG = 2,       // the text is longer than 100 characters
    TSU_NUMBER_NOT_A_NUMBER = 3,   // empty, or a character other than digits, + - . E e
    TSU_NUMBER_EMPTY = 4,          // the formatted result is empty
    TSU_NUMBER_DIGITS_REPLACED = 5 // significant digits 0 or above the maximum: the maximum used
};

// Formatting modes: 1 by significant digits, any other by decimal places.
const int TSU_FORMAT_SIGNIFICANT = 1;

// Value to text; returns the length written. Mode 1 formats with digits significant digits,
// other modes with decimals places; above 1e7 the exponent form is used whatever the mode.
int TSU_DoubleToText(double value, char* text, int size, int mode, int decimals, unsigned digits,
                     int* status);
int TSU_FloatToText(float value, char* text, int size, int mode, int decimals, unsigned digits,
                    int* status);
// Checks a typed number, clamps it, rewrites the text in the format and stores the value that
// the new text shows. Returns the new length, 0 when the text is not a number.
int TSU_NormalizeDoubleText(char* text, int size, double* value, int mode, int decimals,
                            unsigned digits, int* status);
int TSU_NormalizeFloatText(char* text, int size, float* value, int mode, int decimals,
                           unsigned digits, int* status);
// The status of a number text (0, 2 or 3); the value is read only when it is 0.
int TSU_ParseNumberText(const char* text, double* value);
// The two tests behind it, shared with the dialog library's text checks: no text or an empty
// one; and a text made only of digits and + - . E e, in any order (the empty text passes).
BOOL TSU_IsEmptyText(const char* text);
BOOL TSU_IsNumberCharText(const char* text);

// SI prefixes from x (1e-27) to X (1e27); the micro sign (0xB5) and u both stand for 1e-6.
BOOL TSU_GetSIPrefixMultiplier(char prefix, float* multiplier);
BOOL TSU_GetSIPrefixForValue(float value, char* prefix);
// "(mV)", or a one-character unit between no-break spaces; empty for an empty unit.
int TSU_FormatUnitLabel(char* out, const char* unit, int size);

// Version strings "major.minor.third.fourth".
BOOL TSU_ParseVersionString(const char* text, WORD parts[4]);
// ±4 when the major parts differ, ±3 the minor, ±2 the third, ±1 the fourth, else 0.
int TSU_CompareVersionStrings(const char* a, const char* b);
