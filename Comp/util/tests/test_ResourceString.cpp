#include "ResourceString.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "TextResModules.h"

namespace {

TEST(ResourceString, LoadsStringsOfEveryLength)
{
    ASSERT_TRUE(TextResModule() != NULL);
    struct Case {
        UINT id;
        std::string expected;
    } const cases[] = {
        {IDS_ALPHA, "Alpha"},
        {IDS_DIGITS_254, Digits(254)},  // fits the first 256-byte buffer
        {IDS_DIGITS_255, Digits(255)},  // fills it: only a second attempt proves it whole
        {IDS_DIGITS_300, Digits(300)},
        {IDS_DIGITS_600, Digits(600)},
    };
    for (const Case& c : cases) {
        CResourceString text;
        EXPECT_TRUE(text.Load(TextResModule(), c.id)) << c.id;
        ASSERT_TRUE(text.Text() != NULL) << c.id;
        EXPECT_EQ(c.expected, text.Text()) << c.id;

        CResourceString constructed(TextResModule(), c.id);
        ASSERT_TRUE(constructed.Text() != NULL);
        EXPECT_EQ(c.expected, constructed.Text());
    }
}

TEST(ResourceString, MissingStringsGiveNoText)
{
    struct Case {
        HMODULE module;
        UINT id;
    } const cases[] = {
        {TextResModule(), IDS_MISSING},
        {NoResModule(), IDS_ALPHA},
        {NULL, IDS_ALPHA},  // the test program has no string table
    };
    for (const Case& c : cases) {
        CResourceString text(TextResModule(), IDS_ALPHA);
        EXPECT_FALSE(text.Load(c.module, c.id));
        EXPECT_EQ(NULL, text.Text());
        EXPECT_FALSE(text.Format(c.module, c.id, "x"));
        EXPECT_EQ(NULL, text.Text());
        EXPECT_EQ(NULL, CResourceString(c.module, c.id).Text());
    }
    EXPECT_EQ(NULL, CResourceString(TextResModule(), (UINT_PTR)0).Text());
}

TEST(ResourceString, KeepsTheCallersTextWithoutCopying)
{
    static const char text[] = "caller's text";
    CResourceString held(TextResModule(), (UINT_PTR)text);
    EXPECT_EQ(text, held.Text());
    const char* asText = held;
    EXPECT_EQ(text, asText);
}

TEST(ResourceString, FormatsTemplatesFromTheTable)
{
    const std::string d250 = Digits(250), d600 = Digits(600);
    std::string wide = d250;
    wide.resize(300, ' ');
    struct Case {
        UINT id;
        const char* arg;
        int number;
        std::string expected;
    } const cases[] = {
        {IDS_PRINTF, "box", 3, "[box] 3 items"},
        // Longer than the first buffer: every attempt must start from the first argument.
        {IDS_PRINTF, d600.c_str(), 42, "[" + d600 + "] 42 items"},
        {IDS_PRINTF_WIDE, d250.c_str(), 7, wide + "|7"},
        // The template id is taken as its low 16 bits.
        {0x10000 | IDS_PRINTF, "high", 1, "[high] 1 items"},
    };
    for (const Case& c : cases) {
        CResourceString text;
        EXPECT_TRUE(text.Format(TextResModule(), c.id, c.arg, c.number));
        ASSERT_TRUE(text.Text() != NULL);
        EXPECT_EQ(c.expected, text.Text());
    }
}

TEST(ResourceString, FormatExactlyFillingABufferIsComplete)
{
    // Results of 254, 255 and 256 characters sit on either side of the first buffer's end
    // (msvcrt writes no terminator for an exact fit).
    for (int length : {254, 255, 256, 511, 512}) {
        std::string arg = Digits(length - 9);  // "[" arg "] 1 items"
        CResourceString text;
        ASSERT_TRUE(text.Format(TextResModule(), IDS_PRINTF, arg.c_str(), 1));
        EXPECT_EQ("[" + arg + "] 1 items", text.Text()) << length;
    }
}

}  // namespace
