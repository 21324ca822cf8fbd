#pragma once
// Number texts of the control program: significant-digit rounding, SI prefixes chosen by
// magnitude, unit symbols, and the text of a scale factor with its units.
#include <windows.h>

#include "Framework.h"  // CString

#pragma pack(push, 4)  // as the driver's records

struct SIPrefix
{
    double dMultiplier;  // the power of ten of the prefix
    int nSymbol;         // the prefix character, 0 for none
};

#pragma pack(pop)

static_assert(sizeof(SIPrefix) == 12, "SIPrefix layout");

const char MICRO_SIGN = '\xB5';  // in the Windows ANSI code page

// The prefix table, largest first.
extern const SIPrefix SI_GIGA, SI_MEGA, SI_KILO, SI_NONE, SI_MILLI, SI_MICRO, SI_NANO, SI_PICO;

// Unit symbols of gliders, meters and number windows.
enum GliderUnits
{
    UNITS_NONE = 0,
    UNITS_VOLT = 1,
    UNITS_AMPERE = 2,
    UNITS_OHM = 3,  // drawn with the Symbol font: no text here
    UNITS_FARAD = 4,
    UNITS_SECOND = 5,
    UNITS_HERTZ = 6,
    UNITS_PERCENT = 7
};

// Units of a scaled output's scale factor.
enum ScaleFactorUnits
{
    SCALE_NOT_AVAILABLE = 0,
    SCALE_MV_PER_MV = 10,
    SCALE_V_PER_MV = 11,
    SCALE_V_PER_UV = 12,
    SCALE_V_PER_A = 13,
    SCALE_V_PER_MA = 14,
    SCALE_V_PER_UA = 15,
    SCALE_V_PER_NA = 16,
    SCALE_V_PER_PA = 17
};

// The value rounded to sigDigits significant digits, printed with printf's "%*.*f" (or "%0*.*f"
// with zeroPad) at width and a number of decimals: maxDecimals when fixedDecimals, else what the
// significant digits leave, at most maxDecimals. Unless keepZeros, trailing zeros of the decimals
// go, and the point with them. A zero never shows a minus sign. Infinity and NaN give "NA".
void FormatNumber(double value, CString& text, int sigDigits, UINT maxDecimals, int width,
                  BOOL fixedDecimals, BOOL zeroPad, BOOL keepZeros);
// Digits before the point: 1 for 0, else floor(log10 |value|) + 1 (0.5 gives 0, 0.01 gives -1).
int CountIntegerDigits(double value);
// The largest prefix not above |value| (within 1e-5, so 999.99 is already 1 k), never below
// floor; |value| <= floor's multiplier, and NaN, give floor.
SIPrefix ChooseSIPrefix(double value, const SIPrefix& floor);
// Appends " " (with space and a unit), the prefix symbol and the unit's symbol.
void AppendUnits(CString& text, const SIPrefix& prefix, int units, BOOL space);
// Appends the gain (6 significant digits, at most 2 decimals; nothing for 0) with the text of a
// scale-factor unit code, inside " ( " and " )" when parens.
void FormatGainText(double gain, int unitsCode, BOOL parens, CString& text);
