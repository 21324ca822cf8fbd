#include "ValueTests.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ValueTests, RangesAreInclusive)
{
    EXPECT_TRUE(TDM_IsInRangeInt(0, 0, 100));
    EXPECT_TRUE(TDM_IsInRangeInt(100, 0, 100));
    EXPECT_FALSE(TDM_IsInRangeInt(101, 0, 100));
    EXPECT_FALSE(TDM_IsInRangeLong(-1, 0, 100));
    EXPECT_TRUE(TDM_IsInRangeFloat(2.5f, 2.5f, 2.5f));
    EXPECT_FALSE(TDM_IsInRangeDouble(1, 5, 0));   // min above max holds nothing
}

TEST(ValueTests, ListsCompareExactly)
{
    const INT32 ints[] = {3, 7};
    const float floats[] = {1.5f, 2.5f};
    const double doubles[] = {0.1};
    const char* const texts[] = {"Alpha", nullptr, "Beta"};
    EXPECT_TRUE(TDM_IsInListInt(7, ints, 2));
    EXPECT_FALSE(TDM_IsInListInt(7, ints, 1));   // only count values are searched
    EXPECT_FALSE(TDM_IsInListLong(3, ints, 0));
    EXPECT_TRUE(TDM_IsInListFloat(2.5f, floats, 2));
    EXPECT_FALSE(TDM_IsInListFloat(2.0f, floats, 2));
    EXPECT_FALSE(TDM_IsInListDouble(0.1f, doubles, 1));   // the float's 0.1 is another number
    EXPECT_TRUE(TDM_IsInListText("beta", texts, 3, TRUE));
    EXPECT_FALSE(TDM_IsInListText("beta", texts, 3, FALSE));
    EXPECT_TRUE(TDM_IsInListText("Beta", texts, 3, FALSE));
}

struct TextCase {
    const char* text;
    BOOL empty, printable, number, letters, outerBlank, controlChars;
};

TEST(ValueTests, CharacterClassesOfWholeTexts)
{
    const TextCase cases[] = {
        // text             empty  print  number letters blank  control
        {"", TRUE, TRUE, TRUE, TRUE, FALSE, FALSE},
        {nullptr, TRUE, TRUE, TRUE, TRUE, FALSE, FALSE},
        {"-1.5e3", FALSE, TRUE, TRUE, FALSE, FALSE, FALSE},
        {"+-", FALSE, TRUE, TRUE, FALSE, FALSE, FALSE},   // the order is not examined
        {"1 2", FALSE, TRUE, FALSE, FALSE, FALSE, FALSE},
        {"Gain", FALSE, TRUE, FALSE, TRUE, FALSE, FALSE},
        {" Gain", FALSE, TRUE, FALSE, FALSE, TRUE, FALSE},
        {"Gain ", FALSE, TRUE, FALSE, FALSE, TRUE, FALSE},
        {"a\tb", FALSE, FALSE, FALSE, FALSE, FALSE, TRUE},
        {"a\x1F", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE},   // code 31 is no control char
        {"a\x1E", FALSE, FALSE, FALSE, FALSE, FALSE, TRUE},
        {"caf\xE9", FALSE, FALSE, FALSE, FALSE, FALSE, TRUE},   // any code of 128 or more
    };
    for (const TextCase& c : cases) {
        std::string label = c.text ? c.text : "(null)";
        EXPECT_EQ(c.empty, TDM_IsEmptyText(c.text)) << label;
        EXPECT_EQ(c.printable, TDM_IsPrintableText(c.text)) << label;
        EXPECT_EQ(c.number, TDM_IsNumberText(c.text)) << label;
        EXPECT_EQ(c.letters, TDM_IsLetterText(c.text)) << label;
        EXPECT_EQ(c.outerBlank, TDM_HasOuterBlank(c.text)) << label;
        EXPECT_EQ(c.controlChars, TDM_HasControlChars(c.text)) << label;
    }
    EXPECT_TRUE(TDM_IsTextInCharSet("12 +", "0123456789+- "));
    EXPECT_FALSE(TDM_IsTextInCharSet("12a", "0123456789+- "));
    EXPECT_TRUE(TDM_IsTextInCharSet("", "0"));
    EXPECT_FALSE(TDM_IsTextInCharSet("1", nullptr));
}

struct PathCase {
    const char* text;
    BOOL fileName, filePath, directory;
};

TEST(ValueTests, PathForms)
{
    const PathCase cases[] = {
        // text                       name   path   directory
        {"data.ccf", TRUE, TRUE, TRUE},   // a directory named "data.ccf"
        {"data", TRUE, TRUE, TRUE},
        {"da\x1Fta.ccf", TRUE, TRUE, TRUE},
        {"da\x1Eta.ccf", FALSE, FALSE, FALSE},
        {"caf\xE9.ccf", FALSE, FALSE, FALSE},   // every non-ASCII name is refused
        {"", FALSE, FALSE, FALSE},
        {" data.ccf", FALSE, FALSE, TRUE},   // the directory test trims blanks first
        {"data.ccf ", FALSE, FALSE, TRUE},
        {"data .ccf", FALSE, FALSE, TRUE},   // a folder may end in a blank
        {"data. ccf", TRUE, TRUE, TRUE},   // the extension begins with its point
        {"da?ta.ccf", FALSE, FALSE, FALSE},
        {"da|ta", FALSE, FALSE, FALSE},
        {"da\"ta", FALSE, FALSE, FALSE},
        {"a<b>", FALSE, FALSE, FALSE},
        {"a*", FALSE, FALSE, FALSE},
        {"settings\\data.ccf", FALSE, TRUE, TRUE},
        {"C:\\settings\\data.ccf", FALSE, TRUE, TRUE},
        {"C:data.ccf", FALSE, TRUE, TRUE},
        {"C:\\settings\\", FALSE, FALSE, TRUE},
        {"C:\\settings", FALSE, TRUE, TRUE},
        {"C:", FALSE, FALSE, TRUE},
        {"\\", FALSE, FALSE, TRUE},
        {"settings/data.ccf", FALSE, FALSE, FALSE},   // "/" separators are refused
        {"1:\\settings\\data.ccf", FALSE, FALSE, FALSE},
        {"C:\\set:tings\\data.ccf", FALSE, FALSE, FALSE},
        {"   ", FALSE, FALSE, FALSE},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(c.fileName, TDM_IsValidFileName(c.text)) << c.text;
        EXPECT_EQ(c.filePath, TDM_IsValidFilePath(c.text)) << c.text;
        EXPECT_EQ(c.directory, TDM_IsValidDirectory(c.text)) << c.text;
    }
    EXPECT_FALSE(TDM_IsValidFileName(nullptr));
    EXPECT_FALSE(TDM_IsValidDirectory(nullptr));
    // A folder path without a name is a path only when no name is asked for.
    EXPECT_TRUE(TDM_IsValidPathText("C:\\settings\\", TRUE, FALSE));
    EXPECT_FALSE(TDM_IsValidPathText("C:\\settings\\data", TRUE, FALSE));
}

TEST(ValueTests, LongDirectoryIsCutBeforeTheBackslash)
{
    // A long directory is cut, not overrun; blanks around tabs and line ends are trimmed.
    std::string longDirectory(2000, 'd');
    EXPECT_TRUE(TDM_IsValidDirectory(longDirectory.c_str()));
    EXPECT_TRUE(TDM_IsValidDirectory("\t C:\\settings \r\n"));
}

}  // namespace
