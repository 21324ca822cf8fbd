/*
 * Checks the text helpers with tables of inputs and expected results, each run through one loop
 * per test. Many cases sit at a buffer's exact size and one below it, because the functions differ
 * in what they return and leave behind when a text does not fit. Output buffers are often filled
 * with 'x' first, so a missing terminator shows up as a wrong text. Quoting and GUID text are also
 * written and read back, which ties each pair of functions to the same format.
 */
#include "StrUtil.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>

#include <string>

namespace {

// The last two digits decide first: 11, 12 and 13 take "th", so 111 and 1013 do too. Otherwise a
// last digit of 1, 2 or 3 gives "st", "nd" or "rd", as in 101 and 22. The largest value,
// 4294967295, ends in 5 and has to be handled without turning negative.
TEST(Ordinal, SuffixFollowsTheLastDigitExceptInTheTeens)
{
    struct Case {
        unsigned value;
        const char* expected;
    } const cases[] = {
        {0, "0th"},     {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},
        {11, "11th"},   {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},
        {101, "101st"}, {111, "111th"}, {112, "112th"}, {1013, "1013th"},
        {4294967295u, "4294967295th"},
    };
    for (const Case& c : cases) {
        char out[32];
        EXPECT_EQ(out, TSU_FormatOrdinalUInt(c.value, out, sizeof out));
        EXPECT_STREQ(c.expected, out);
    }
}

// The suffix rule works on the number without its sign: -113 ends in 13 and gives "th", -22 gives
// "nd". INT_MIN is the edge case, as its magnitude 2147483648 does not fit into an int.
TEST(Ordinal, NegativeNumbersUseTheirMagnitude)
{
    struct Case {
        int value;
        const char* expected;
    } const cases[] = {
        {-1, "-1st"}, {-2, "-2nd"}, {-11, "-11th"}, {-12, "-12th"}, {-113, "-113th"},
        {-22, "-22nd"}, {7, "7th"}, {INT_MIN, "-2147483648th"},
    };
    for (const Case& c : cases) {
        char out[32];
        EXPECT_EQ(out, TSU_FormatOrdinalInt(c.value, out, sizeof out));
        EXPECT_STREQ(c.expected, out);
    }
}

TEST(Ordinal, NullWhenItDoesNotFit)
{
    char out[8] = "xxxxxxx";
    // "21st" needs 4 characters and a terminator, hence 5 bytes. With 4 the result is NULL and the
    // buffer is left empty, not cut.
    EXPECT_EQ(out, TSU_FormatOrdinalUInt(21, out, 5));  // exact fit
    EXPECT_STREQ("21st", out);
    EXPECT_EQ(NULL, TSU_FormatOrdinalUInt(21, out, 4));
    EXPECT_STREQ("", out);
    EXPECT_EQ(NULL, TSU_FormatOrdinalInt(-1, out, 4));
    // With size 0 there is no room even for a terminator.
    EXPECT_EQ(NULL, TSU_FormatOrdinalInt(1, out, 0));
}

// The size needed is the text, two outer quotes, a terminator and one backslash per inner quote.
// So abc takes 3 + 2 + 1 = 6 bytes and a"b takes 3 + 2 + 1 + 1 = 7. NULL is quoted like an empty
// text.
TEST(Quote, EscapesInnerQuotesAndChecksTheSize)
{
    struct Case {
        const char* text;
        int size;
        const char* expected;  // NULL: does not fit
    } const cases[] = {
        {"", 3, "\"\""},
        {NULL, 3, "\"\""},
        {"", 2, NULL},
        {"abc", 6, "\"abc\""},            // exact fit
        {"abc", 5, NULL},
        {"a\"b", 7, "\"a\\\"b\""},        // a"b -> "a\"b"
        {"a\"b", 6, NULL},
        {"c:\\dir\\", 16, "\"c:\\dir\\\""},  // backslashes stay as they are
    };
    for (const Case& c : cases) {
        char out[32];
        memset(out, 'x', sizeof out);
        char* result = TSU_QuoteString(c.text, out, c.size);
        if (c.expected == NULL) {
            EXPECT_EQ(NULL, result) << c.text << " in " << c.size;
            EXPECT_STREQ("", out);
        } else {
            EXPECT_EQ(out, result);
            EXPECT_STREQ(c.expected, out);
            // The predicted length includes the terminator, so it can be used directly as the
            // buffer size: 6 for abc.
            EXPECT_EQ((int)strlen(c.expected) + 1, TSU_QuotedLength(c.text));
        }
    }
}

// Leading blanks are skipped and reading stops after the closing quote. In the first case the
// opening quote is at offset 2 and the closing one at 6, so the returned position is 7. The size
// limits the unquoted text with its terminator, which is why abcd needs 5.
TEST(Unquote, ReadsAQuotedTextAndReturnsWhereItEnds)
{
    struct Case {
        const char* text;
        unsigned size;
        const char* expected;
        int end;  // offset of the returned position; -1: out itself; -2: NULL
    } const cases[] = {
        {"  \"abc\" rest", 16, "abc", 7},
        {"\t\"a\\\"b\"x", 16, "a\"b", 7},     // \" gives "
        {"\"\\\"\"", 16, "\"", 4},             // "\"" gives "
        {"\"a\\b\"", 16, "a\\b", 5},           // a lone backslash stays
        {"\"\"", 1, "", 2},
        {"abc", 16, "", -1},                   // no quote: nothing read
        {"", 16, "", -1},
        {"\"abc", 16, "abc", 4},               // no closing quote: up to the end
        {"\"abcd\"", 5, "abcd", 6},            // exact fit
        {"\"abcd\"", 4, "", -2},
    };
    for (const Case& c : cases) {
        char out[16];
        memset(out, 'x', sizeof out);
        const char* result = TSU_UnquoteString(c.text, out, c.size);
        // Returning out itself means no quoted text was found, which a caller can tell apart from
        // a position in the input and from NULL for a text that is too long.
        const char* expectedEnd = c.end == -1 ? out : c.end == -2 ? NULL : c.text + c.end;
        EXPECT_EQ(expectedEnd, result) << c.text;
        EXPECT_STREQ(c.expected, out) << c.text;
    }
}

TEST(Unquote, ReadsBackWhatQuoteWrote)
{
    // A text ending in a backslash cannot come back: its backslash joins the closing quote.
    const char* texts[] = {"", "plain", "say \"hi\"", "\"", "a\\b", "a\\\"b"};
    // The last text, a\"b, is written with two backslashes before the quote. On reading, the first
    // is followed by another backslash and stays, while the second joins the quote and gives a
    // plain one, so the original returns.
    for (const char* text : texts) {
        char quoted[32], back[32];
        ASSERT_TRUE(TSU_QuoteString(text, quoted, sizeof quoted));
        const char* end = TSU_UnquoteString(quoted, back, sizeof back);
        EXPECT_STREQ(text, back) << quoted;
        // The end must be the terminator, which shows that no inner quote was mistaken for the
        // closing one.
        EXPECT_EQ(quoted + strlen(quoted), end) << quoted;
    }
}

// An empty pattern gives NULL, unlike strstr, which would return the start of the text. With
// several matches the first counts: b in abcab is found at 1, not 4.
TEST(StrIStr, FindsTheFirstPlaceIgnoringCase)
{
    struct Case {
        const char* text;
        const char* pattern;
        int at;  // -1: NULL
    } const cases[] = {
        {"Hello World", "WORLD", 6}, {"abcABC", "ABC", 0}, {"aXbxc", "XC", 3},
        {"abc", "d", -1},            {"abc", "", -1},      {"ab", "abc", -1},
        {"", "", -1},                {"abc", "abc", 0},    {"abcab", "b", 1},
    };
    for (const Case& c : cases) {
        const char* result = TSU_StrIStr(c.text, c.pattern);
        EXPECT_EQ(c.at < 0 ? NULL : c.text + c.at, result) << c.text << " / " << c.pattern;
    }
    char writable[] = "Key=Value";
    // A writable text gives a writable pointer into the same buffer, here to the '=' at offset 3.
    char* found = TSU_StrIStr(writable, "=v");
    ASSERT_EQ(writable + 3, found);
}

// The set is a list of single characters in no particular order, so "cab" removes all of abc.
// Characters of the set between others stay: xxaxbxx becomes axb.
TEST(Trim, RemovesSetCharactersAtBothEnds)
{
    struct Case {
        const char* text;
        const char* set;
        const char* expected;
    } const cases[] = {
        {"   ", " \t\r\n", ""},
        {"\t a b \r\n", " \t\r\n", "a b"},
        {"xxaxbxx", "x", "axb"},
        {"abc", "", "abc"},
        {"", " ", ""},
        {"abc", "cab", ""},
        {"  lead", " ", "lead"},
        {"trail  ", " ", "trail"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        // Trimming changes the text in place, so the literal is copied to a writable buffer first.
        // The result must start at the buffer itself, even when leading characters were removed.
        strcpy(buffer, c.text);
        EXPECT_EQ(buffer, TSU_Trim(buffer, c.set));
        EXPECT_STREQ(c.expected, buffer) << "[" << c.text << "]";
    }
    char text[] = " \r\n spaced out\t\n";
    EXPECT_STREQ("spaced out", TSU_TrimWhitespace(text));
    EXPECT_EQ(NULL, TSU_TrimWhitespace(NULL));
    char unchanged[] = " x ";
    // Without a set nothing is trimmed.
    EXPECT_STREQ(" x ", TSU_Trim(unchanged, NULL));
}

// The bytes within each field differ, so a swapped byte order would show in the text.
const GUID kGuid = {0x0123ABCD, 0x4567, 0x89EF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

TEST(Guid, WritesTheCanonicalText)
{
    char out[64];
    // The count leaves out the terminator: 32 digits and 4 hyphens make 36, so 37 bytes are
    // needed. A smaller buffer gets a shortened text, where quoting and ordinals return NULL.
    EXPECT_EQ(36, TSU_GuidToString(&kGuid, out, sizeof out));
    EXPECT_STREQ("0123ABCD-4567-89EF-0123-456789ABCDEF", out);
    EXPECT_EQ(36, TSU_GuidToString(&kGuid, out, 37));  // exact fit
    EXPECT_EQ(8, TSU_GuidToString(&kGuid, out, 9));    // cut
    EXPECT_STREQ("0123ABCD", out);
}

// Quotes may enclose braces, and blanks may stand outside or just inside the braces. The groups
// must have their exact lengths: moving one hyphen keeps 32 digits but is still refused. A sign is
// refused too, although C number parsing would accept it.
TEST(Guid, ReadsTheTextInItsAcceptedForms)
{
    struct Case {
        const char* text;
        bool ok;
    } const cases[] = {
        {"0123ABCD-4567-89EF-0123-456789ABCDEF", true},
        {"0123abcd-4567-89ef-0123-456789abcdef", true},
        {"{0123ABCD-4567-89EF-0123-456789ABCDEF}", true},
        {"\"{0123ABCD-4567-89EF-0123-456789ABCDEF}\"", true},
        {"\"0123ABCD-4567-89EF-0123-456789ABCDEF\"", true},
        {"  { 0123ABCD-4567-89EF-0123-456789ABCDEF }\r\n", true},
        {"{0123ABCD-4567-89EF-0123-456789ABCDEF", false},      // unmatched brace
        {"0123ABCD-4567-89EF-0123456789ABCDEF", false},        // four groups
        {"0123ABC-D4567-89EF-0123-456789ABCDEF", false},       // 7 + 5 digits
        {"0123ABCD-4567-89EF-0123-456789ABCDEG", false},       // not hexadecimal
        {"0123ABCD-4567-89EF-0123-456789ABCDEF0", false},
        {"0123ABCD-+567-89EF-0123-456789ABCDEF", false},
        {"", false},
        {"{}", false},
    };
    for (const Case& c : cases) {
        GUID guid = {};
        EXPECT_EQ(c.ok, TSU_StringToGuid(c.text, &guid) != FALSE) << c.text;
        if (c.ok) {
            EXPECT_TRUE(IsEqualGUID(kGuid, guid)) << c.text;
        }
    }
    GUID guid;
    EXPECT_FALSE(TSU_StringToGuid(NULL, &guid));
}

TEST(Guid, TextRoundTrips)
{
    // The zero GUID checks that leading zeros are written, since the reader needs full groups. The
    // last one sets every bit of every field.
    const GUID guids[] = {kGuid, {}, {0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}};
    for (const GUID& g : guids) {
        char text[40];
        TSU_GuidToString(&g, text, sizeof text);
        GUID back;
        ASSERT_TRUE(TSU_StringToGuid(text, &back)) << text;
        EXPECT_TRUE(IsEqualGUID(g, back)) << text;
    }
}

TEST(WideAnsi, ConvertsInTheAnsiCodePage)
{
    char ansi[16];
    EXPECT_STREQ("abc", TSU_WideToAnsi(ansi, L"abc", sizeof ansi));
    // Expects an ANSI code page with the micro sign at B5 and the degree sign at B0, such as
    // Windows-1252. The literal is split before C because C is a hex digit and would join the
    // escape.
    EXPECT_STREQ("\xB5V \xB0" "C", TSU_WideToAnsi(ansi, L"\u00B5V \u00B0C", sizeof ansi));
    EXPECT_STREQ("abcd", TSU_WideToAnsi(ansi, L"abcd", 5));  // exact fit
    wchar_t wide[16];
    // The size for wide output counts characters, not bytes, so it is 16 here and not sizeof wide.
    EXPECT_STREQ(L"abc", TSU_AnsiToWide(wide, "abc", 16));
    EXPECT_STREQ(L"\u00B5V", TSU_AnsiToWide(wide, "\xB5V", 16));
    EXPECT_STREQ(L"abcd", TSU_AnsiToWide(wide, "abcd", 5));
}

TEST(WideAnsi, FailureLeavesAnEmptyText)
{
    char ansi[8];
    // Filled so that the empty result must come from a terminator written on failure.
    memset(ansi, 'x', sizeof ansi);
    EXPECT_STREQ("", TSU_WideToAnsi(ansi, L"abcdefgh", 4));  // too long
    EXPECT_STREQ("", TSU_WideToAnsi(ansi, NULL, sizeof ansi));
    wchar_t wide[8];
    wmemset(wide, L'x', 8);
    EXPECT_STREQ(L"", TSU_AnsiToWide(wide, "abcdefgh", 4));
    EXPECT_STREQ(L"", TSU_AnsiToWide(wide, NULL, 8));
}

TEST(CharClass, ClassesOfEveryByteAreZeroOrOne)
{
    // High bytes are plain (negative) chars: they must be taken as unsigned bytes.
    for (int b = 0; b < 256; ++b) {
        char c = (char)b;
        // The comparison gives 0 or 1, so this also requires exactly 1 for a match, not just some
        // nonzero value.
        EXPECT_EQ(b >= '0' && b <= '9', TSU_IsDigit(c)) << b;
        EXPECT_EQ(b >= 0x20 && b < 0x7F, TSU_IsPrint(c)) << b;
        // Letters and blanks are checked only for returning 0 or 1 here; the calls after the loop
        // fix the answer for a few ASCII characters.
        BOOL alpha = TSU_IsAlpha(c), space = TSU_IsSpace(c);
        EXPECT_TRUE(alpha == 0 || alpha == 1) << b;
        EXPECT_TRUE(space == 0 || space == 1) << b;
    }
    EXPECT_EQ(1, TSU_IsAlpha('a'));
    EXPECT_EQ(1, TSU_IsAlpha('Z'));
    EXPECT_EQ(0, TSU_IsAlpha('1'));
    EXPECT_EQ(1, TSU_IsSpace('\t'));
    EXPECT_EQ(1, TSU_IsSpace('\n'));
    EXPECT_EQ(0, TSU_IsSpace('x'));
}

}  // namespace
