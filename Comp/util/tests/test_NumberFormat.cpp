/*
 * Checks the conversion of numbers to short display texts and back, and a few helpers for SI
 * prefixes, unit labels and version strings. A number is written either with a fixed count of
 * decimals or with a count of significant digits, and a status reports replaced digit counts,
 * clamping, or that no text resulted. The normalizing functions parse a typed text, write it again
 * in the same display form and store the value that the new text shows. Statuses and values start
 * at numbers no case expects, so a result left unset fails the comparison.
 */
#include "NumberFormat.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <limits>
#include <string>

namespace {

struct FormatCase {
    double value;
    int decimals;
    const char* text;
};

// Formats into a 64-byte buffer and checks on each call that the returned length matches the text,
// so the tables below need to compare only text and status.
std::string DoubleText(double value, int mode, int decimals, unsigned digits, int* status = NULL)
{
    char text[64];
    int length = TSU_DoubleToText(value, text, sizeof text, mode, decimals, digits, status);
    EXPECT_EQ((int)strlen(text), length);
    return text;
}

TEST(DoubleToText, DecimalPlacesRoundAtTheLastPlace)
{
    // Rounding must happen once, from the full value: 0.00496 gives "0.00", whereas rounding first
    // to 0.005 and then to two places would give "0.01". A carry may add a digit before the point,
    // as when 9.996 becomes "10.00".
    const FormatCase cases[] = {
        // Values below 1 whose leading digit is at or below the last place.
        {0.006, 2, "0.01"},
        {-0.006, 2, "-0.01"},
        {0.0096, 2, "0.01"},
        {0.005, 2, "0.01"},
        {0.00496, 2, "0.00"},
        {0.6, 0, "1"},
        {-0.6, 0, "-1"},
        {0.4, 0, "0"},
        {0.0006, 2, "0.00"},
        {-0.004, 2, "0.00"},   // rounds to zero: no sign
        // Rounding that carries into a new digit.
        {0.0996, 2, "0.10"},
        {0.996, 2, "1.00"},
        {9.996, 2, "10.00"},
        {1.6, 0, "2"},
        {12.7, 0, "13"},
        // Plain cases.
        {3, 2, "3.00"},
        {3.14159, 2, "3.14"},
        {0.0123, 3, "0.012"},
        {-42.125, 1, "-42.1"},
        {0, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {0, 0, "0"},
        {1e7, 2, "10000000.00"},
        {1e8, 2, "1e8"},   // exponent form above 1e7 whatever the mode
        {123456789.0, 2, "1.23456789e8"},
        // The composed text holds 29 characters at most.
        {1234567.0, 21, "1234567.000000000000000000000"},
        {-1234567.0, 21, ""},
    };
    for (const FormatCase& c : cases) {
        int status = -1;
        // A digit count of 0 is out of range for significant digits, but in this mode it plays no
        // part, so the status must not report a replacement.
        EXPECT_EQ(c.text, DoubleText(c.value, 0, c.decimals, 0, &status))
            << c.value << " with " << c.decimals;
        // An empty expected text marks the rows that must fail. 1234567 with 21 decimals has 8 +
        // 21 = 29 characters and fits; the minus sign makes it 30 and leaves nothing.
        EXPECT_EQ(c.text[0] ? TSU_NUMBER_OK : TSU_NUMBER_EMPTY, status) << c.value;
    }
}

TEST(DoubleToText, SignificantDigits)
{
    // All rows use six digits, and trailing zeros are dropped. 0.00123 is still written plainly
    // while 0.000123 takes the exponent form. 9999999.99 rounds up to 10000000 and stays plain,
    // but 12345678.9 becomes "1.23457e7".
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1234.5, "1234.5"},   {0.00123, "0.00123"},     {2000, "2000"},
        {0, "0"},             {-1234.5, "-1234.5"},     {12345678.9, "1.23457e7"},
        {0.000123, "1.23e-4"}, {5e-5, "5e-5"},          {-5e-5, "-5e-5"},
        {1e300, "1e300"},     {9999999.99, "10000000"},
    };
    for (const auto& c : cases) {
        int status = -1;
        // The 0 for decimals has no effect in this mode; otherwise 1234.5 would lose its ".5".
        EXPECT_EQ(c.text, DoubleText(c.value, TSU_FORMAT_SIGNIFICANT, 0, 6, &status)) << c.value;
        EXPECT_EQ(TSU_NUMBER_OK, status) << c.value;
    }
}

TEST(DoubleToText, DigitCountOutOfRangeUsesTheMaximum)
{
    // The maximum is 6 digits for float and 15 for double. A count of 0 or one above the maximum
    // still yields a text, written with the maximum, and only the status tells the caller about
    // it.
    const struct {
        bool isFloat;
        unsigned digits;
        const char* text;
        int status;
    } cases[] = {
        {true, 0, "3.14159", TSU_NUMBER_DIGITS_REPLACED},
        {true, 7, "3.14159", TSU_NUMBER_DIGITS_REPLACED},
        {true, 6, "3.14159", TSU_NUMBER_OK},
        {false, 0, "3.14159265358979", TSU_NUMBER_DIGITS_REPLACED},
        {false, 16, "3.14159265358979", TSU_NUMBER_DIGITS_REPLACED},
        {false, 3, "3.14", TSU_NUMBER_OK},
    };
    for (const auto& c : cases) {
        char text[64];
        int status = -1;
        if (c.isFloat)
            TSU_FloatToText(3.14159265358979f, text, sizeof text, 1, 0, c.digits, &status);
        else
            TSU_DoubleToText(3.14159265358979, text, sizeof text, 1, 0, c.digits, &status);
        EXPECT_STREQ(c.text, text) << c.isFloat << " " << c.digits;
        EXPECT_EQ(c.status, status) << c.isFloat << " " << c.digits;
    }
}

TEST(DoubleToText, NoDigitsGiveAnEmptyTextWithinTheBuffer)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Two kinds of failure: a text that would be too long, as 1234567 with 25 decimals needs 33
    // characters, and values that have no digits at all, which must fail in both modes.
    const struct {
        double value;
        int decimals;
        int mode;
    } cases[] = {
        {1234567.0, 25, 0},
        {std::numeric_limits<double>::quiet_NaN(), 2, 0},
        {std::numeric_limits<double>::quiet_NaN(), 2, 1},
        {inf, 2, 0},
        {inf, 2, 1},
        {-inf, 2, 0},
        {-inf, 2, 1},
    };
    for (const auto& c : cases) {
        // The function is told 32 bytes, so the last eight are a guard area that must keep its
        // "g".
        char text[40];
        memset(text, 'g', sizeof text);
        int status = -1;
        EXPECT_EQ(0, TSU_DoubleToText(c.value, text, 32, c.mode, c.decimals, 6, &status));
        EXPECT_STREQ("", text) << c.value;
        EXPECT_EQ(TSU_NUMBER_EMPTY, status) << c.value;
        for (int i = 32; i < (int)sizeof text; ++i)
            EXPECT_EQ('g', text[i]) << c.value << " byte " << i;
    }
    // A small buffer takes the start of the text and nothing past its size.
    char text[8];
    memset(text, 'g', sizeof text);
    // The length returned is that of the cut text, 3, and not that of the full "3.1416".
    EXPECT_EQ(3, TSU_DoubleToText(3.14159, text, 4, 0, 4, 0, NULL));
    EXPECT_STREQ("3.1", text);
    EXPECT_EQ('g', text[4]);
}

TEST(NormalizeText, RewritesAndStoresWhatTheTextShows)
{
    // The stored value follows the rounded text and not the typed one: "1.23456" with two decimals
    // leaves 1.23 in both places. "1e400" is beyond the range of a double and is clamped to 1e300
    // with its sign kept.
    const struct {
        const char* input;
        int decimals;
        const char* text;
        double value;
        int status;
    } cases[] = {
        {"0.006", 2, "0.01", 0.01, TSU_NUMBER_OK},
        {"1.23456", 2, "1.23", 1.23, TSU_NUMBER_OK},
        {"-0.004", 2, "0.00", 0, TSU_NUMBER_OK},
        {"+7", 1, "7.0", 7, TSU_NUMBER_OK},
        {"1e400", 2, "1e300", 1e300, TSU_NUMBER_CLAMPED},
        {"-1e400", 2, "-1e300", -1e300, TSU_NUMBER_CLAMPED},
    };
    for (const auto& c : cases) {
        char text[64];
        // The function rewrites its input in place, so each row works on a copy.
        strcpy(text, c.input);
        double value = -99;
        int status = -1;
        EXPECT_EQ((int)strlen(c.text),
                  TSU_NormalizeDoubleText(text, sizeof text, &value, 0, c.decimals, 0, &status))
            << c.input;
        EXPECT_STREQ(c.text, text) << c.input;
        EXPECT_EQ(c.value, value) << c.input;
        EXPECT_EQ(c.status, status) << c.input;
    }

    // 1e40 is an ordinary double but exceeds the largest float, about 3.4e38. The float form has
    // its own limit, 1e30.
    char text[16] = "1e40";
    float value = 0;
    int status = -1;
    TSU_NormalizeFloatText(text, sizeof text, &value, 0, 2, 0, &status);
    EXPECT_STREQ("1e30", text);
    EXPECT_EQ(1e30f, value);
    EXPECT_EQ(TSU_NUMBER_CLAMPED, status);
}

TEST(NormalizeText, RefusesTextsThatAreNotNumbers)
{
    // 101 digits fit the 128-byte buffer below, so the refusal concerns the length of the number
    // and not a lack of storage.
    const std::string longDigits(101, '1');
    const struct {
        std::string input;
        int status;
    } cases[] = {
        {"12a", TSU_NUMBER_NOT_A_NUMBER},
        {"", TSU_NUMBER_NOT_A_NUMBER},
        {" 1", TSU_NUMBER_NOT_A_NUMBER},
        {"1,5", TSU_NUMBER_NOT_A_NUMBER},
        {longDigits, TSU_NUMBER_TOO_LONG},
        {longDigits + "x", TSU_NUMBER_NOT_A_NUMBER},   // a wrong character counts first
    };
    for (const auto& c : cases) {
        char text[128];
        strcpy(text, c.input.c_str());
        double value = -99;
        int status = -1;
        // A refusal returns 0 and leaves both the text and the value alone, so a caller can show
        // what was typed and keep its old number.
        EXPECT_EQ(0, TSU_NormalizeDoubleText(text, sizeof text, &value, 0, 2, 0, &status));
        EXPECT_EQ(c.status, status) << c.input;
        EXPECT_EQ(-99, value) << c.input;
        EXPECT_EQ(c.input, text) << "the text stays as typed";
        // The parser called on its own must reach the same verdict as the normalizing function.
        EXPECT_EQ(c.status, TSU_ParseNumberText(c.input.c_str(), &value)) << c.input;
    }
    double value = 0;
    EXPECT_EQ(TSU_NUMBER_NOT_A_NUMBER, TSU_ParseNumberText(NULL, &value));
    EXPECT_EQ(TSU_NUMBER_OK, TSU_ParseNumberText("-2.5e3", &value));
    EXPECT_EQ(-2500, value);
}

TEST(SIPrefix, MultiplierOfEachPrefix)
{
    // Case matters: "x" is 1e-27 and "X" is 1e27. "u" and 0xB5, the micro sign in the Windows
    // Latin code page, mean the same, and a space counts as a known prefix of 1. An unknown prefix
    // still stores 1, so scaling by it changes nothing.
    const struct {
        char prefix;
        BOOL found;
        float multiplier;
    } cases[] = {
        {'u', TRUE, 1e-6f}, {'\xB5', TRUE, 1e-6f}, {'x', TRUE, 1e-27f}, {'m', TRUE, 1e-3f},
        {' ', TRUE, 1.0f},  {'k', TRUE, 1e3f},     {'X', TRUE, 1e27f},  {'q', FALSE, 1.0f},
        {'\0', FALSE, 1.0f},
    };
    for (const auto& c : cases) {
        float multiplier = -1;
        EXPECT_EQ(c.found, TSU_GetSIPrefixMultiplier(c.prefix, &multiplier)) << c.prefix;
        EXPECT_EQ(c.multiplier, multiplier) << c.prefix;
    }
    // Without an output pointer the call only answers whether the prefix is known.
    EXPECT_TRUE(TSU_GetSIPrefixMultiplier('k', NULL));
}

TEST(SIPrefix, PrefixForAValue)
{
    // The larger prefix is taken before a full thousand is reached: 5000 stays 5 k, but 50000
    // becomes 0.05 M. In the same way 0.05 needs no prefix while 0.005 becomes 5 m. 1e30 lies
    // beyond the largest prefix and uses it anyway.
    const struct {
        float value;
        char prefix;
    } cases[] = {
        {0.005f, 'm'}, {0.05f, ' '}, {5, ' '},  {5000, 'k'},
        {50000, 'M'},  {1e-6f, '\xB5'}, {1e30f, 'X'},
    };
    for (const auto& c : cases) {
        char prefix = '?';
        EXPECT_TRUE(TSU_GetSIPrefixForValue(c.value, &prefix));
        EXPECT_EQ(c.prefix, prefix) << c.value;
    }
}

TEST(UnitLabel, ParenthesisedAndTrimmed)
{
    // A unit of one character gets a no-break space (0xA0) on both sides, a longer one does not. A
    // blank or missing unit gives an empty text rather than "()", and a size of 3 leaves room for
    // only "(m".
    const struct {
        const char* unit;
        int size;
        const char* label;
    } cases[] = {
        {"V", 16, "(\xA0V\xA0)"}, {"mV", 16, "(mV)"}, {"  mV \r\n", 16, "(mV)"},
        {" \t ", 16, ""},         {NULL, 16, ""},     {"mV", 3, "(m"},
    };
    for (const auto& c : cases) {
        char label[16];
        int length = TSU_FormatUnitLabel(label, c.unit, c.size);
        EXPECT_STREQ(c.label, label) << (c.unit ? c.unit : "NULL");
        EXPECT_EQ((int)strlen(c.label), length);
    }
}

TEST(VersionString, ParsesFourParts)
{
    // Points and commas both separate, and empty parts are skipped, so "1..2,3.4" has four parts.
    // A part above 65535 is held at the largest WORD, and a fifth part is ignored.
    const struct {
        const char* text;
        BOOL complete;
        WORD parts[4];
    } cases[] = {
        {"1.0.0.56", TRUE, {1, 0, 0, 56}},
        {"1..2,3.4", TRUE, {1, 2, 3, 4}},
        {"70000.1.2.3", TRUE, {65535, 1, 2, 3}},
        {"1.2.3.4.5", TRUE, {1, 2, 3, 4}},
        {"1.2.3", FALSE, {1, 2, 3, 0}},
        {"", FALSE, {0, 0, 0, 0}},
        {NULL, FALSE, {0, 0, 0, 0}},
        // Only the first 31 characters are read.
        {"1.2.3,,,,,,,,,,,,,,,,,,,,,,,,,,.4", FALSE, {1, 2, 3, 0}},
        {"1.2.3,,,,,,,,,,,,,,,,,,,,,,,,,4", TRUE, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        // The nines show that parts missing from the text are set to 0 and not left as they were,
        // even when the result is FALSE.
        WORD parts[4] = {9, 9, 9, 9};
        EXPECT_EQ(c.complete, TSU_ParseVersionString(c.text, parts)) << c.text;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.parts[i], parts[i]) << c.text << " part " << i;
    }
}

TEST(VersionString, ComparesPartByPart)
{
    const struct {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"1.0.0.56", "1.0.0.43", 1},  {"1.0.0.43", "1.0.0.56", -1}, {"1.1.0.0", "1.0.9.9", 3},
        {"2.0", "1.0.0.0", 4},        {"1.0.0.43", "1.0.0.43", 0},  {"1.0.5.0", "1.0.0.56", 2},
        {"1.1.0.0", "1.0.0.56", 3},   {"1.2", "1.2.0.0", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, TSU_CompareVersionStrings(c.a, c.b)) << c.a << " vs " << c.b;
}

}  // namespace
