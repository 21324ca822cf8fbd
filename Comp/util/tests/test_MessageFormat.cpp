/*
 * Checks a message formatter that fills the placeholders "%0" to "%9", and a parser and writer for
 * index lists such as "1, 3..5, 9". Templates and arguments travel as UINT_PTR and hold either a
 * string pointer or a string-table id, so one table of cases can mix the two; ids are looked up in
 * the module that TextResModule() returns. The same formatting rules are reached through an array
 * form, a variadic form and a va_list form. The list tests go through Parse when they need names
 * and values, and call the library directly when they pass no name table or storage.
 */
#include "MessageFormat.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>

#include <string>
#include <vector>

#include "TextResModules.h"

namespace {

// Only the pointer travels, so the text must outlive the formatting call; the string literals used
// here do.
UINT_PTR T(const char* text)
{
    return (UINT_PTR)text;
}

TEST(FormatArgs, PlaceholdersPercentSignsAndMissingArguments)
{
    struct Case {
        UINT_PTR templ;
        // Slots a row does not list are zero, which means no argument, so "{}" is a row without
        // any arguments.
        UINT_PTR args[TSU_FORMAT_ARG_COUNT];
        const char* expected;
    } const cases[] = {
        {T("%1 is %0"), {T("A"), T("B")}, "B is A"},
        {T("%0 is %1"), {T("A"), 0}, "A is "},     // no text: the output ends there
        {T("%1 is %0"), {T("A"), 0}, ""},
        {T("100%%"), {}, "100%"},
        {T("%%1 and %1"), {T("a"), T("b")}, "%1 and b"},
        {T("%x%"), {}, "x"},                        // "%" before a non-digit, and at the end
        {T("%12"), {T("a"), T("b")}, "b2"},         // one digit only
        {T("%0%0-%9"), {T("ab"), 0, 0, 0, 0, 0, 0, 0, 0, T("z")}, "abab-z"},
        {T("plain"), {}, "plain"},
        {T(""), {T("a")}, ""},
        {0, {T("a")}, ""},                          // no template
    };
    for (const Case& c : cases) {
        char out[64];
        // The buffer starts without a terminator, so the rows that expect "" pass only if the
        // function writes one itself.
        memset(out, 'x', sizeof out);
        // The result is the output buffer itself, which lets later tests put the call straight
        // into a string comparison.
        EXPECT_EQ(out, TSU_FormatArgsArray(out, sizeof out, c.templ, c.args));
        EXPECT_STREQ(c.expected, out) << (const char*)c.templ;
    }
}

TEST(FormatArgs, TemplatesAndArgumentsFromTheStringTable)
{
    HMODULE module = TextResModule();
    ASSERT_TRUE(module != NULL);
    struct Case {
        UINT_PTR templ;
        UINT_PTR args[TSU_FORMAT_ARG_COUNT];
        const char* expected;
    } const cases[] = {
        {IDS_IS_TEMPLATE, {IDS_ALPHA, IDS_BETA}, "Beta is Alpha"},
        {IDS_IS_TEMPLATE, {T("one"), IDS_ALPHA}, "Alpha is one"},
        {T("%0/%1"), {IDS_BETA, T("x")}, "Beta/x"},
        {IDS_PERCENT, {}, "100% sure x"},
        {IDS_IS_TEMPLATE, {IDS_ALPHA, IDS_MISSING}, ""},  // a missing string is no text
        {IDS_MISSING, {IDS_ALPHA}, ""},
    };
    for (const Case& c : cases) {
        // The old text makes the rows that expect "" meaningful: a call that wrote nothing would
        // leave "garbage".
        char out[64] = "garbage";
        TSU_FormatArgsArrayFromModule(module, out, sizeof out, c.templ, c.args);
        // Printed as a number, because the template may be an id, and an id streamed as a char
        // pointer would be dereferenced.
        EXPECT_STREQ(c.expected, out) << c.templ;
    }
    // Without a module the ids are looked up in the test program, which has no strings.
    const UINT_PTR args[TSU_FORMAT_ARG_COUNT] = {IDS_ALPHA};
    char out[16];
    EXPECT_STREQ("", TSU_FormatArgsArray(out, sizeof out, T("%0"), args));
}

TEST(FormatArgs, StaysWithinTheBuffer)
{
    struct Case {
        // The size counts the terminator: 4 leaves room for "abc" and 8 for the seven characters
        // of "abc-def", so 9 adds nothing.
        int size;
        const char* expected;
    } const cases[] = {
        {1, ""}, {4, "abc"}, {5, "abc-"}, {7, "abc-de"}, {8, "abc-def"}, {9, "abc-def"},
    };
    const UINT_PTR args[TSU_FORMAT_ARG_COUNT] = {T("abc"), T("def")};
    for (const Case& c : cases) {
        char out[16];
        memset(out, 'x', sizeof out);
        TSU_FormatArgsArray(out, c.size, T("%0-%1"), args);
        EXPECT_STREQ(c.expected, out) << c.size;
        // This is the first byte after the size that was passed on; the largest size is 9, so it
        // still lies inside the 16-byte array.
        EXPECT_EQ('x', out[c.size]) << c.size;
    }
    // A long string-table argument is cut too.
    char out[100];
    memset(out, 'x', sizeof out);
    // A size of 51 leaves 50 characters. "<" takes one and 49 digits take the rest, so the closing
    // ">" never gets in.
    TSU_FormatArgsFromModule(TextResModule(), out, 51, "<%0>", IDS_DIGITS_300);
    EXPECT_EQ("<" + Digits(49), std::string(out));
    EXPECT_EQ('x', out[51]);
}

TEST(FormatArgs, VariadicFormsTakeIdsOfAnyIntegerWidth)
{
    char out[64];
    EXPECT_STREQ("B is A", TSU_FormatArgs(out, sizeof out, "%1 is %0", "A", "B"));
    // Plain int ids are widened before they travel, so no garbage reaches the upper half.
    const int alpha = IDS_ALPHA;
    // WORD has 16 bits and int has 32, so on a 64-bit build both are narrower than the UINT_PTR
    // the formatter works with.
    const WORD beta = IDS_BETA;
    EXPECT_STREQ("Beta is Alpha",
                 TSU_FormatArgsFromModule(TextResModule(), out, sizeof out, IDS_IS_TEMPLATE, alpha, beta));
    EXPECT_STREQ("0 of 1: 2", TSU_FormatArgs(out, sizeof out, "%0 of %1: %2", "0", "1", "2"));
    EXPECT_STREQ("none", TSU_FormatArgs(out, sizeof out, "none"));
    // All ten slots are filled and the highest is used first: "%9" gives "9" and "%0" gives "0".
    TSU_FormatArgs(out, sizeof out, "%9%0", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9");
    EXPECT_STREQ("90", out);
    // A null pointer is an argument without text, so the output ends after the "x".
    EXPECT_STREQ("x", TSU_FormatArgs(out, sizeof out, "x%0", nullptr));
}

// Hands its variable arguments on as a va_list, the way a caller's own wrapper would. Nothing
// widens what passes through this ellipsis, so ids among the arguments must be cast to UINT_PTR at
// the call; a narrower one would be read with the wrong size.
char* CallFormatV(HMODULE module, char* out, int size, UINT_PTR templ, ...)
{
    va_list args;
    va_start(args, templ);
    char* result = TSU_FormatArgsVFromModule(module, out, size, templ, args);
    va_end(args);
    return result;
}

TEST(FormatArgs, ListFormReadsTheArgumentsTheTemplateUses)
{
    char out[64];
    EXPECT_STREQ("Beta is Alpha", CallFormatV(TextResModule(), out, sizeof out, IDS_IS_TEMPLATE,
                                              (UINT_PTR)IDS_ALPHA, (UINT_PTR)IDS_BETA));
    // "%2" comes first in the text but third in the list, so "b" has to be stepped over even
    // though no placeholder shows it.
    EXPECT_STREQ("c-a", CallFormatV(NULL, out, sizeof out, T("%2-%0"), T("a"), T("b"), T("c")));
    // Only as many arguments as the highest placeholder asks for are read.
    EXPECT_STREQ("no args", CallFormatV(NULL, out, sizeof out, T("no args")));
    // "%%" uses up both percent signs and leaves a plain "0", so no argument may be read, and none
    // is passed.
    EXPECT_STREQ("%0", CallFormatV(NULL, out, sizeof out, T("%%0")));
    EXPECT_STREQ("Alpha", CallFormatV(TextResModule(), out, sizeof out, T("%0"), (UINT_PTR)IDS_ALPHA));
}

TEST(FormatArgs, HighestArgumentIndex)
{
    // The index is that of the highest placeholder, not of the last one, and -1 means there is
    // none. Percent signs pair up from the left: "%%%4" is an escaped sign followed by "%4" and
    // gives 4, while "%%9 %2" gives 2 because its 9 is plain text. "%12" gives 1, as a placeholder
    // has one digit.
    struct Case {
        const char* templ;
        int expected;
    } const cases[] = {
        {NULL, -1},   {"", -1},      {"abc", -1},     {"100%", -1},   {"%0", 0},
        {"%3 %1", 3}, {"%%9 %2", 2}, {"%%%4", 4},     {"%12", 1},     {"%9%9", 9},
        {"%%", -1},   {"%x%5", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TSU_GetHighestArgIndex(c.templ)) << (c.templ ? c.templ : "NULL");
}

// ---- index lists -----------------------------------------------------------------------------

const char* kNames[] = {"first", "last", "all"};
// Runs parallel to kNames: the same position pairs "last" with 9. Both hold three entries, the
// count that Parse passes, so a new name needs a value here and a new count there.
const int kNameValues[] = {0, 9, 100};

// Parses with the name table above. The count goes back unchanged, so tests can see a zero or a
// number larger than the storage.
std::vector<int> Parse(const char* text, int base, int* count)
{
    int out[64];
    *count = TSU_ParseIndexList(text, out, 64, base, kNames, kNameValues, 3);
    // Values are copied only for a count from 1 to 64; with any other count the vector stays
    // empty, so the array is not read beyond its end.
    return std::vector<int>(out, out + (*count > 0 && *count <= 64 ? *count : 0));
}

TEST(IndexList, ParsesNumbersNamesAndRanges)
{
    // The base is subtracted from numbers but not from names: with base 1, "3..5" becomes 2, 3, 4,
    // while "FIRST" stays 0 and does not become -1. A range may run downwards, and repeated items
    // are kept.
    struct Case {
        const char* text;
        int base;
        std::vector<int> expected;
    } const cases[] = {
        {"1", 1, {0}},
        {"1, 3..5, 9", 0, {1, 3, 4, 5, 9}},
        {"1, 3..5, 9", 1, {0, 2, 3, 4, 8}},
        {"5..3", 0, {5, 4, 3}},
        {"first..2", 0, {0, 1, 2}},
        {"FIRST , Last", 1, {0, 9}},        // names keep their values, any case
        {" 2 .. 4 ", 0, {2, 3, 4}},
        {"all,all", 0, {100, 100}},
        {"-3..-1", 0, {-3, -2, -1}},
        {"7..7", 0, {7}},
    };
    for (const Case& c : cases) {
        int count = 0;
        std::vector<int> values = Parse(c.text, c.base, &count);
        EXPECT_EQ((int)c.expected.size(), count) << c.text;
        EXPECT_EQ(c.expected, values) << c.text;
    }
}

TEST(IndexList, MalformedListsGiveZero)
{
    // A list counts as a whole or not at all: "1,,2" gives 0 although both of its numbers are well
    // formed. Zero is the only sign of failure here, and an empty text gives the same result.
    const char* texts[] = {
        "", " ", "1,,2", "1,", ",1", "..3", "3..", "1...", "x", "1..x", "1.5",
        "1..2..3", "99999999999", "1 2", "+", "-", "first last",
    };
    for (const char* text : texts) {
        // Starts at -1 so that the expected 0 has to come from the parser.
        int count = -1;
        Parse(text, 0, &count);
        EXPECT_EQ(0, count) << "[" << text << "]";
    }
    EXPECT_EQ(0, TSU_ParseIndexList(NULL, NULL, 0, 0, NULL, NULL, 0));
    // Without a name table names are just malformed numbers.
    EXPECT_EQ(0, TSU_ParseIndexList("first", NULL, 0, 0, NULL, NULL, 0));
}

TEST(IndexList, CountsWithoutStoringAndStoresNoMoreThanAsked)
{
    EXPECT_EQ(5, TSU_ParseIndexList("1, 3..5, 9", NULL, 0, 0, NULL, NULL, 0));
    // The count is not tied to any storage, so a range of a billion values is a valid answer when
    // nothing is stored.
    EXPECT_EQ(1000000000, TSU_ParseIndexList("1..1000000000", NULL, 0, 0, NULL, NULL, 0));
    int out[4] = {-7, -7, -7, -7};
    // Ten values are found but only 0, 1 and 2 are stored. The fourth slot keeps its -7, and the
    // return value still tells the caller how much room the whole list needs.
    EXPECT_EQ(10, TSU_ParseIndexList("1..10", out, 3, 1, NULL, NULL, 0));
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(2, out[2]);
    EXPECT_EQ(-7, out[3]);
}

TEST(IndexList, FormatsRunsAsRanges)
{
    // Only rising neighbours join into a range, so 3, 2, 1 is written item by item, while two
    // values are enough: 0, 1 with base 1 gives "1..2". INT_MAX followed by INT_MIN must stay two
    // items, although a wrapping "previous plus one" would make them neighbours.
    struct Case {
        std::vector<int> values;
        int base;
        const char* expected;
    } const cases[] = {
        {{1, 3, 4, 5, 9}, 0, "1, 3..5, 9"},
        {{}, 0, ""},
        {{0, 1}, 1, "1..2"},
        {{5}, 0, "5"},
        {{3, 2, 1}, 0, "3, 2, 1"},
        {{-2, -1, 0, 7}, 0, "-2..0, 7"},
        {{INT_MAX, INT_MIN}, 0, "2147483647, -2147483648"},
    };
    for (const Case& c : cases) {
        char out[64] = "garbage";
        // For the empty list data() may be null, so the function must accept that together with a
        // count of 0.
        EXPECT_TRUE(TSU_FormatIndexList(c.values.data(), (int)c.values.size(), c.base, out, sizeof out));
        EXPECT_STREQ(c.expected, out);
    }
}

TEST(IndexList, FormatFailsWhenTheTextDoesNotFit)
{
    const int values[] = {1, 3, 4, 5, 9};
    char out[16];
    // The text has ten characters and the terminator makes eleven, so 10 fails below. Even a
    // single digit needs two bytes.
    EXPECT_TRUE(TSU_FormatIndexList(values, 5, 0, out, 11));  // exact fit
    EXPECT_STREQ("1, 3..5, 9", out);
    EXPECT_FALSE(TSU_FormatIndexList(values, 5, 0, out, 10));
    EXPECT_FALSE(TSU_FormatIndexList(values, 1, 0, out, 1));
}

TEST(IndexList, FormatAndParseAreInverse)
{
    // The falling list 5, 4, 3 is written as "6, 5, 4" with base 1 and parsed back to the same
    // values. The inverse holds for the values and not for every text: "6..4" parses to the same
    // list but is never written that way.
    const std::vector<int> lists[] = {{0, 2, 3, 4, 8}, {7}, {5, 4, 3}, {0, 1, 2, 3, 4, 5, 6, 7}};
    for (const std::vector<int>& values : lists) {
        char text[64];
        ASSERT_TRUE(TSU_FormatIndexList(values.data(), (int)values.size(), 1, text, sizeof text));
        int count = 0;
        EXPECT_EQ(values, Parse(text, 1, &count)) << text;
    }
}

}  // namespace
