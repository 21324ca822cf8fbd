/*
 * Turns numbers into display text in steps that callers combine: ChooseSIPrefix picks a prefix,
 * the caller divides by its multiplier, FormatNumber rounds and prints the quotient, and
 * AppendUnits adds prefix and unit. FormatNumber replaces its target text, while AppendUnits and
 * FormatGainText append to theirs.
 */
#include "controller/ValueText.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

const SIPrefix SI_GIGA = {1e9, 'G'};
const SIPrefix SI_MEGA = {1e6, 'M'};
const SIPrefix SI_KILO = {1e3, 'k'};
const SIPrefix SI_NONE = {1.0, 0};
const SIPrefix SI_MILLI = {1e-3, 'm'};
const SIPrefix SI_MICRO = {1e-6, (unsigned char)MICRO_SIGN};
const SIPrefix SI_NANO = {1e-9, 'n'};
const SIPrefix SI_PICO = {1e-12, 'p'};

namespace {

// Prints the rounded value and trims it; the text is not yet checked for a negative zero.
void PrintRounded(double value, char* text, size_t size, int sigDigits, UINT maxDecimals,
                  int width, BOOL fixedDecimals, BOOL zeroPad, BOOL keepZeros)
{
    // The quantum is the place value of the last significant digit: 1234.567 at 6 digits gives
    // 0.01, so 123456.7 plus a half is cut to 123457 and becomes 1234.57. The extra 1e-9 lifts
    // quotients that binary division leaves just under a half.
    double quantum = pow(10.0, CountIntegerDigits(value) - sigDigits);
    double scaled = value / quantum + (value >= 0 ? 0.5 + 1e-9 : -(0.5 + 1e-9));
    double rounded = trunc(scaled) * quantum;

    int decimals = (int)maxDecimals;
    if (!fixedDecimals) {
        // Counted on the rounded value, since rounding can add a digit: 999.996 at 5 digits
        // becomes 1000, which leaves one decimal, not two.
        decimals = sigDigits - CountIntegerDigits(rounded);
        if (decimals < 0)
            decimals = 0;
        if (decimals > (int)maxDecimals)
            decimals = (int)maxDecimals;
    }
    snprintf(text, size, zeroPad ? "%0*.*f" : "%*.*f", width, decimals, rounded);

    if (keepZeros || decimals <= 0)
        return;
    for (size_t end = strlen(text); end > 0; --end) {
        char last = text[end - 1];
        if (last != '0' && last != '.')
            break;
        text[end - 1] = '\0';
        if (last == '.')
            break;
    }
}

}  // namespace

void FormatNumber(double value, CString& text, int sigDigits, UINT maxDecimals, int width,
                  BOOL fixedDecimals, BOOL zeroPad, BOOL keepZeros)
{
    // log10 and the integer part of the rounding have no meaning here.
    if (!isfinite(value)) {
        text = "NA";
        return;
    }
    char buffer[400];  // %f of the largest double: 309 digits and the decimals
    PrintRounded(value, buffer, sizeof buffer, sigDigits, maxDecimals, width, fixedDecimals,
                 zeroPad, keepZeros);
    // A small negative can print as zero with its sign: -0.001 at 2 decimals gives "-0.00",
    // trimmed to "-0". Printing 0.0 again keeps the width and padding.
    if (value < 0 && atof(buffer) == 0.0)
        PrintRounded(0.0, buffer, sizeof buffer, sigDigits, maxDecimals, width, fixedDecimals,
                     zeroPad, keepZeros);
    text = buffer;
}

int CountIntegerDigits(double value)
{
    // log10(0) is minus infinity, which has no int value.
    if (value == 0.0)
        return 1;
    return (int)floor(log10(fabs(value))) + 1;
}

SIPrefix ChooseSIPrefix(double value, const SIPrefix& floor)
{
    // The order matters, because the first match wins. Pico is left out as it is what remains when
    // nothing matches.
    static const SIPrefix* const table[] = {&SI_GIGA, &SI_MEGA, &SI_KILO, &SI_NONE,
                                            &SI_MILLI, &SI_MICRO, &SI_NANO};
    double magnitude = fabs(value);
    if (isnan(value) || magnitude <= floor.dMultiplier)
        return floor;
    for (const SIPrefix* prefix : table) {
        if (magnitude >= prefix->dMultiplier * (1 - 1e-5))
            return *prefix;
    }
    return SI_PICO;
}

void AppendUnits(CString& text, const SIPrefix& prefix, int units, BOOL space)
{
    // Indexed by GliderUnits, so the order must follow that enum.
    static const char* const symbols[] = {"", "V", "A", "", "F", "s", "Hz", "%"};
    if (space && units != UNITS_NONE)
        text += " ";
    if (prefix.nSymbol != 0)
        text += (char)prefix.nSymbol;
    if (units >= 0 && units < (int)(sizeof symbols / sizeof symbols[0]))
        text += symbols[units];
}

void FormatGainText(double gain, int unitsCode, BOOL parens, CString& text)
{
    struct UnitText
    {
        int code;
        const char* text;
    };
    // The last micro sign literals are split before "A": a hex escape takes every hex digit that
    // follows, so \xB5A would be read as one number.
    static const UnitText unitTexts[] = {
        {SCALE_NOT_AVAILABLE, " Not Available"},
        {SCALE_MV_PER_MV, " mV/mV"},
        {SCALE_V_PER_MV, " V/mV"},
        {SCALE_V_PER_UV, " V/\xB5V"},
        {SCALE_V_PER_A, " V/A"},
        {SCALE_V_PER_MA, " V/mA"},
        {SCALE_V_PER_UA, " V/\xB5" "A"},
        {SCALE_V_PER_NA, " V/nA"},
        {SCALE_V_PER_PA, " V/pA"},
    };
    // Built apart because FormatNumber overwrites its target and text may already hold something.
    // A gain of 0.5 with SCALE_V_PER_NA in parentheses appends " ( 0.5 V/nA )".
    CString part;
    if (gain != 0.0)
        FormatNumber(gain, part, 6, 2, 0, FALSE, FALSE, FALSE);
    for (const UnitText& unit : unitTexts) {
        if (unit.code == unitsCode)
            part += unit.text;
    }
    if (parens) {
        text += " ( ";
        text += part;
        text += " )";
    } else {
        text += part;
    }
}
