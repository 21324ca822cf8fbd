// Number texts: rounding, trailing zeros, prefixes, units and scale-factor texts.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <limits>
#include <string>

#include "controller/ValueText.h"

namespace {

// Checks the exact strings and digit counts that the number formatting helpers return, one table
// of cases per helper. Each test walks its table, calls the helper once per row and compares the
// result with the row's last field or fields. The helpers that build text are given a string with
// known contents, so a row also shows whether those contents are replaced, as by FormatNumber, or
// kept and extended, as by AppendUnits and FormatGainText. The rows share no state, so their order
// does not matter.
struct NumberCase
{
    double value;
    // Digits before the point count too: 123456 at 3 digits becomes 123000.
    int sigDigits;
    // An upper limit only: -65.4 at 3 digits needs one decimal and shows one, although two are
    // allowed.
    UINT maxDecimals;
    // Least number of characters, filled from the left; 0 adds nothing. The text "NA" is not
    // padded, as the NaN row with width 6 shows.
    int width;
    BOOL fixedDecimals;
    BOOL zeroPad;
    // FALSE strips zeros after the point, so 2.0 gives "2"; TRUE keeps them, so 2.5 at 4 digits
    // gives "2.500".
    BOOL keepZeros;
    const char* text;
};

const double kInfinity = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

const NumberCase kNumbers[] = {
    {1.5, 4, 3, 0, FALSE, FALSE, FALSE, "1.5"},
    {2.0, 4, 3, 0, FALSE, FALSE, FALSE, "2"},
    {-0.0004, 3, 2, 0, TRUE, FALSE, TRUE, "0.00"},   // no minus sign on a zero
    {-0.0004, 3, 2, 0, TRUE, FALSE, FALSE, "0"},
    {9.99996, 4, 3, 0, FALSE, FALSE, FALSE, "10"},    // rounds up a digit
    {100, 3, 0, 0, FALSE, FALSE, FALSE, "100"},       // no decimals: zeros stay
    {5, 3, 2, 6, TRUE, TRUE, TRUE, "005.00"},
    {-65.4, 3, 2, 0, FALSE, FALSE, FALSE, "-65.4"},
    {-2.5, 1, 0, 0, FALSE, FALSE, FALSE, "-3"},       // half away from zero
    {123456, 3, 2, 0, FALSE, FALSE, FALSE, "123000"},
    {0.012345, 3, 5, 0, FALSE, FALSE, FALSE, "0.0123"},
    {2.5, 4, 3, 8, FALSE, FALSE, TRUE, "   2.500"},
    // Values no rounding can take: a failed range read, a division by a zero resistance.
    {kInfinity, 4, 3, 0, FALSE, FALSE, FALSE, "NA"},
    {-kInfinity, 4, 3, 0, FALSE, FALSE, FALSE, "NA"},
    {kNaN, 4, 3, 6, TRUE, TRUE, TRUE, "NA"},
    {atof("1e999"), 4, 3, 0, FALSE, FALSE, FALSE, "NA"},
};

TEST(FormatNumber, Table)
{
    for (const NumberCase& c : kNumbers) {
        // The old contents would show up in the comparison if a row, "NA" included, left the text
        // unwritten.
        CString text = "old";
        FormatNumber(c.value, text, c.sigDigits, c.maxDecimals, c.width, c.fixedDecimals, c.zeroPad,
                     c.keepZeros);
        EXPECT_STREQ((const char*)text, c.text)
            << c.value << " sig " << c.sigDigits << " dec " << c.maxDecimals << " width "
            << c.width << (c.fixedDecimals ? " fixed" : "") << (c.zeroPad ? " pad" : "")
            << (c.keepZeros ? " keep" : "");
    }
}

TEST(CountIntegerDigits, PowersOfTenAndBetween)
{
    // Exact powers of ten go through the linked runtime's log10: its rounding decides these.
    const struct
    {
        double value;
        int digits;
    } cases[] = {{5, 1},     {100, 3},    {0.5, 0},   {0.01, -1},  {0, 1},   {1000, 4},
                 {0.001, -2}, {1e-12, -11}, {1e6, 7},  {999.999, 3}, {-250, 3}, {1e-9, -8}};
    for (const auto& c : cases)
        EXPECT_EQ(CountIntegerDigits(c.value), c.digits) << c.value;
}

TEST(ChooseSIPrefix, ByMagnitudeAboveTheFloor)
{
    const struct
    {
        double value;
        // The smallest prefix allowed. Zero, NaN and values too small for it get the floor itself.
        SIPrefix floor;
        SIPrefix expected;
    } cases[] = {
        {999.995, SI_PICO, SI_KILO},   // within 1e-5 of the next prefix
        {999.98, SI_PICO, SI_NONE},
        {0.5e-12, SI_PICO, SI_PICO},
        {0.0005, SI_NANO, SI_MICRO},
        {-2.5e9, SI_PICO, SI_GIGA},
        {2.5e12, SI_PICO, SI_GIGA},
        {1e-9, SI_NANO, SI_NANO},      // at the floor
        {0.0, SI_MICRO, SI_MICRO},
        {kNaN, SI_NANO, SI_NANO},
        {25e6, {1e6, 'M'}, SI_MEGA},
    };
    // The tolerance is relative: 999.995 / 1000 falls short of 1 by 5e-6 and moves up to kilo,
    // while 999.98 / 1000 falls short by 2e-5 and stays.
    for (const auto& c : cases) {
        SIPrefix chosen = ChooseSIPrefix(c.value, c.floor);
        EXPECT_EQ(chosen.dMultiplier, c.expected.dMultiplier) << c.value;
        EXPECT_EQ(chosen.nSymbol, c.expected.nSymbol) << c.value;
    }
    // The micro sign as one Latin-1 byte. Held in a signed char it would compare as -75 and fail
    // here.
    EXPECT_EQ(SI_MICRO.nSymbol, 0xB5);
}

TEST(AppendUnits, PrefixAndSymbol)
{
    const struct
    {
        const char* before;
        SIPrefix prefix;
        int units;
        // Asks for a space before the prefix. UNITS_NONE suppresses it ("4M"), but an unknown code
        // still gets it ("5 ").
        BOOL space;
        // "\xB5" and "A" are separate literals because A is a hex digit and would otherwise be
        // read as part of the escape.
        const char* text;
    } cases[] = {
        {"", SI_MICRO, UNITS_AMPERE, TRUE, " \xB5" "A"},
        {"", SI_NONE, UNITS_OHM, TRUE, " "},   // the ohm sign is drawn, not written
        {"12", SI_MILLI, UNITS_VOLT, FALSE, "12mV"},
        {"3", SI_KILO, UNITS_HERTZ, TRUE, "3 kHz"},
        {"7", SI_NONE, UNITS_PERCENT, TRUE, "7 %"},
        {"1", SI_PICO, UNITS_FARAD, TRUE, "1 pF"},
        {"2", SI_NANO, UNITS_SECOND, TRUE, "2 ns"},
        {"4", SI_MEGA, UNITS_NONE, TRUE, "4M"},
        {"5", SI_NONE, 42, TRUE, "5 "},        // an unknown code has no symbol
    };
    for (const auto& c : cases) {
        CString text = c.before;
        AppendUnits(text, c.prefix, c.units, c.space);
        EXPECT_STREQ((const char*)text, c.text) << c.before << " " << c.units;
    }
}

TEST(FormatGainText, UnitsAndBrackets)
{
    // The number keeps at most two decimals (0.126 gives 0.13) and six digits (1234567 gives
    // 1234570). SCALE_NOT_AVAILABLE replaces the number altogether, and an unknown code such as 99
    // leaves the number alone.
    const struct
    {
        const char* before;
        double gain;
        int units;
        BOOL parens;
        const char* text;
    } cases[] = {
        {"", 10, SCALE_MV_PER_MV, TRUE, " ( 10 mV/mV )"},
        {"", 0, SCALE_NOT_AVAILABLE, FALSE, " Not Available"},
        {"", 2.5, SCALE_V_PER_NA, FALSE, "2.5 V/nA"},
        {"Gain", 0.126, SCALE_V_PER_UA, TRUE, "Gain ( 0.13 V/\xB5" "A )"},
        {"", 1234567, SCALE_V_PER_PA, FALSE, "1234570 V/pA"},
        {"", 1, SCALE_V_PER_UV, FALSE, "1 V/\xB5V"},
        {"", 3, 99, FALSE, "3"},
    };
    for (const auto& c : cases) {
        CString text = c.before;
        FormatGainText(c.gain, c.units, c.parens, text);
        EXPECT_STREQ((const char*)text, c.text) << c.gain << " " << c.units;
    }
}

}  // namespace
