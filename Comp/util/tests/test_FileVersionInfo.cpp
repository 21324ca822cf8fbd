/*
 * Checks the version resource reader against a test module with known numbers, translations and
 * strings, and against sources that have no version resource. An object is filled by its
 * constructor or by Load, and the queries then read from it. ExpectNothing gathers the rules for
 * an object without data and is applied after a failed load, after Reset and to objects that never
 * held any.
 */
#include "FileVersionInfo.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "TextResModules.h"

namespace {

TEST(FileVersionInfo, ReadsTheFixedInformation)
{
    CFileVersionInfo info(TextResModule());
    ASSERT_TRUE(info.IsValid());
    DWORD ms = 0, ls = 0;
    EXPECT_TRUE(info.GetFileVersion(&ms, &ls));
    // MAKELONG takes the low word first while the major number is in the high word, so 1.2 is
    // MAKELONG(2, 1), or 0x00010002.
    EXPECT_EQ(MAKELONG(2, 1), ms);  // 1.2
    EXPECT_EQ(MAKELONG(4, 3), ls);  // 3.4
    // Either half may be left out by passing NULL.
    EXPECT_TRUE(info.GetProductVersion(&ms, NULL));
    EXPECT_EQ(MAKELONG(6, 5), ms);
    EXPECT_TRUE(info.GetProductVersion(NULL, &ls));
    EXPECT_EQ(MAKELONG(8, 7), ls);
    // Only the success of the call is checked, not the date itself.
    EXPECT_TRUE(info.GetFileDate(&ms, &ls));
    EXPECT_EQ(0x3Fu, info.GetFileFlagsMask());
    EXPECT_EQ((DWORD)VS_FF_PRERELEASE, info.GetFileFlags());
    EXPECT_EQ((DWORD)VOS_NT_WINDOWS32, info.GetFileOS());
    EXPECT_EQ((DWORD)VFT_DLL, info.GetFileType());
    EXPECT_EQ(0u, info.GetFileSubtype());
}

TEST(FileVersionInfo, LoadsByPathAndByModuleAlike)
{
    // The constructor and Load on an empty object have to give the same result for the same path.
    CFileVersionInfo byPath(ModulePath(TextResModule()).c_str());
    CFileVersionInfo loaded;
    EXPECT_TRUE(loaded.Load(ModulePath(TextResModule()).c_str()));
    for (const CFileVersionInfo* info : {&byPath, &loaded}) {
        DWORD ms = 0;
        EXPECT_TRUE(info->GetFileVersion(&ms, NULL));
        EXPECT_EQ(MAKELONG(2, 1), ms);
    }
}

TEST(FileVersionInfo, ReadsTheTranslationTable)
{
    CFileVersionInfo info(TextResModule());
    DWORD translation = 0;
    EXPECT_TRUE(info.GetTranslation(0, &translation));
    // The language is in the low word and the code page in the high word: 0x409 with 1252 gives
    // 0x04E40409.
    EXPECT_EQ(MAKELONG(0x409, 1252), translation);
    EXPECT_TRUE(info.GetTranslation(1, &translation));
    EXPECT_EQ(MAKELONG(0x407, 1252), translation);
    // The table has two entries, so index 2 is the first one past its end.
    EXPECT_FALSE(info.GetTranslation(2, &translation));
    EXPECT_FALSE(info.GetTranslation(0, NULL));
}

TEST(FileVersionInfo, ReadsNamedStrings)
{
    CFileVersionInfo info(TextResModule());
    // Language first, then code page, the order of a pair in the translation table.
    const WORD english[2] = {0x409, 1252};
    const WORD german[2] = {0x407, 1252};
    struct Case {
        const WORD* translation;  // NULL: the first one
        const char* name;
        unsigned size;
        const char* expected;
    } const cases[] = {
        {NULL, "FileVersion", 64, "1.2.3.4"},
        {NULL, "FileVersion", 4, "1.2"},      // cut to size - 1
        {NULL, "FileVersion", 8, "1.2.3.4"},  // exact fit
        {NULL, "ProductVersion", 64, "5.6.7.8 test"},
        {NULL, "CompanyName", 64, ""},        // missing
        {english, "FileDescription", 64, "Text resource test module"},
        {german, "FileDescription", 64, "Testmodul f\xFCr Messverst\xE4rker"},  // ANSI code page
        {german, "ProductVersion", 64, ""},
        {NULL, "FileVersion", 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // The fill shows whether the reader ends the text itself, even when the result is empty.
        memset(buffer, 'x', sizeof buffer);
        unsigned length = c.translation
                              ? info.QueryStringInTranslation(c.name, c.translation, buffer, c.size)
                              : info.QueryString(c.name, buffer, c.size);
        EXPECT_STREQ(c.expected, buffer) << c.name << " in " << c.size;
        // The length is that of the text after cutting, without the terminator: 3 for "1.2" in a
        // buffer of 4.
        EXPECT_EQ(strlen(c.expected), length) << c.name;
    }
    char buffer[16];
    EXPECT_EQ(7u, info.GetFileVersionString(buffer, sizeof buffer));
    EXPECT_STREQ("1.2.3.4", buffer);
    EXPECT_EQ(12u, info.GetProductVersionString(buffer, sizeof buffer));
    EXPECT_STREQ("5.6.7.8 test", buffer);
}

TEST(FileVersionInfo, SizeZeroTouchesNothing)
{
    CFileVersionInfo info(TextResModule());
    // Size 0 leaves no room even for a terminator, so the old text has to survive.
    char buffer[4] = "abc";
    EXPECT_EQ(0u, info.QueryString("FileVersion", buffer, 0));
    EXPECT_STREQ("abc", buffer);
    EXPECT_EQ(0u, info.QueryString("FileVersion", NULL, 16));
}

// Every answer of an object without a version resource is FALSE, 0 or an empty text.
void ExpectNothing(const CFileVersionInfo& info)
{
    EXPECT_FALSE(info.IsValid());
    // Marker values, because a failed call must leave number outputs untouched, whereas text
    // buffers are emptied.
    DWORD ms = 0xAAAA, ls = 0xBBBB, translation = 0xCCCC;
    EXPECT_FALSE(info.GetFileVersion(&ms, &ls));
    EXPECT_FALSE(info.GetProductVersion(&ms, &ls));
    EXPECT_FALSE(info.GetFileDate(&ms, &ls));
    EXPECT_EQ(0xAAAAu, ms);
    EXPECT_EQ(0xBBBBu, ls);
    EXPECT_FALSE(info.GetTranslation(0, &translation));
    EXPECT_EQ(0xCCCCu, translation);
    EXPECT_EQ(0u, info.GetFileFlagsMask());
    EXPECT_EQ(0u, info.GetFileFlags());
    EXPECT_EQ(0u, info.GetFileOS());
    EXPECT_EQ(0u, info.GetFileType());
    EXPECT_EQ(0u, info.GetFileSubtype());
    char buffer[16] = "garbage";
    EXPECT_EQ(0u, info.QueryString("FileVersion", buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
    // Refilled before each call, since the buffer is already empty from the last one and the check
    // would pass even if nothing were written.
    strcpy(buffer, "garbage");
    const WORD english[2] = {0x409, 1252};
    EXPECT_EQ(0u, info.QueryStringInTranslation("FileVersion", english, buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
    strcpy(buffer, "garbage");
    EXPECT_EQ(0u, info.GetFileVersionString(buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
    strcpy(buffer, "garbage");
    EXPECT_EQ(0u, info.GetProductVersionString(buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
}

TEST(FileVersionInfo, ModuleWithoutResourcesGivesNothing)
{
    // If the module had failed to load, the empty answers below would prove nothing about a module
    // without resources.
    ASSERT_TRUE(NoResModule() != NULL);
    CFileVersionInfo info;
    EXPECT_FALSE(info.Load(ModulePath(NoResModule()).c_str()));
    ExpectNothing(info);
    ExpectNothing(CFileVersionInfo(NoResModule()));
    ExpectNothing(CFileVersionInfo());
    ExpectNothing(CFileVersionInfo("C:\\no\\such\\file.dll"));
}

TEST(FileVersionInfo, LoadReplacesAndResetClears)
{
    CFileVersionInfo info(TextResModule());
    ASSERT_TRUE(info.IsValid());
    // A failed Load must also drop what the object held before, so the earlier version cannot be
    // mistaken for that of the new file.
    EXPECT_FALSE(info.Load(ModulePath(NoResModule()).c_str()));
    ExpectNothing(info);

    // Loaded once more so that Reset has something to clear.
    ASSERT_TRUE(info.Load(ModulePath(TextResModule()).c_str()));
    info.Reset();
    ExpectNothing(info);
}

}  // namespace
