/*
 * Checks that the bounded copy, append and format helpers keep within the size they are given,
 * terminator included. Each test runs a table of cases on a local buffer larger than the sizes in
 * the table, so a small overrun lands in memory the test owns. The copy and format tests fill it
 * with 'x' first, so the terminator they find must come from the call.
 */
#include "StrUtil.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace {

struct CopyCase {
    const char* src;
    int size;
    const char* expected;
};

TEST(StrCopy, CutsAndTerminates)
{
    const CopyCase cases[] = {
        {"0123456789", 5, "0123"},
        {"0123456789", 1, ""},
        {"abcd", 5, "abcd"},   // exact fit
        {"abc", 8, "abc"},
        {NULL, 4, ""},
    };
    for (const CopyCase& c : cases) {
        char buffer[16];
        memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(buffer, TSU_StrCopy(buffer, c.src, c.size));
        EXPECT_STREQ(c.expected, buffer) << "size " << c.size;
        // The rest of the buffer up to size is zero, and nothing past it is touched.
        for (int i = (int)strlen(c.expected); i < c.size; ++i)
            EXPECT_EQ('\0', buffer[i]) << "byte " << i;
        // This reads the byte just past the size, so a size in the table has to stay below 16.
        EXPECT_EQ('x', buffer[c.size]);
    }
}

TEST(StrCat, StaysWithinSize)
{
    struct Case {
        const char* start;
        const char* text;
        // Size of the whole buffer, not the room left: in 5 bytes, "ab" takes two more characters
        // and the terminator.
        unsigned size;
        const char* expected;
    } const cases[] = {
        {"ab", "cd", 8, "abcd"},
        {"ab", "cdefgh", 5, "abcd"},
        {"abcd", "ef", 5, "abcd"},   // already full: unchanged
        {"ab", "cd", 0, "ab"},       // size 0 changes nothing
        {"ab", "cd", 5, "abcd"},     // exact fit
    };
    for (const Case& c : cases) {
        char buffer[16] = {};
        strcpy(buffer, c.start);
        TSU_StrCat(buffer, c.text, c.size);
        EXPECT_STREQ(c.expected, buffer) << c.start << "+" << c.text << " in " << c.size;
    }
}

TEST(StrPrintf, ReturnsTheLengthStored)
{
    struct Case {
        int size;
        const char* expected;
        // Characters stored, not the full length as snprintf returns: size 4 gives 3, though the
        // text has 10.
        int result;
    } const cases[] = {
        {4, "012", 3},           // cut
        {11, "0123456789", 10},  // exact fit
        {10, "012345678", 9},    // one short
        {1, "", 0},
        {32, "0123456789", 10},
    };
    for (const Case& c : cases) {
        char buffer[40];
        memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(c.result, TSU_StrPrintf(buffer, c.size, "%s%d", "01234", 56789)) << c.size;
        EXPECT_STREQ(c.expected, buffer);
    }
}

}  // namespace
