/*
 * Checks how versions are read from libraries by name, from loaded modules and from two system
 * components. The outputs start at values that can't be right, so a test can tell that a failed
 * lookup sets them to 0 instead of leaving them alone.
 */
#include "SystemInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(ComponentVersion, LibraryWithoutDllGetVersionGivesItsFileVersion)
{
    WORD major = 99, minor = 99;
    EXPECT_TRUE(TSU_GetDllVersion("sysfacts_ver_same.dll", &major, &minor));
    EXPECT_EQ(1, major);   // FILEVERSION 1,2,3,4
    EXPECT_EQ(2, minor);

    major = minor = 99;
    EXPECT_FALSE(TSU_GetDllVersion("sysfacts_ver_none.dll", &major, &minor));
    EXPECT_EQ(0, major);
    EXPECT_EQ(0, minor);
}

TEST(ComponentVersion, MissingLibraryGivesFalseAndNoMessageBox)
{
    // SetErrorMode returns the previous mode, so setting 0 and then restoring it is a way of
    // reading the current one.
    const UINT modeBefore = SetErrorMode(0);
    SetErrorMode(modeBefore);
    WORD major = 99, minor = 99;
    EXPECT_FALSE(TSU_GetDllVersion("sysfacts_not_there.dll", &major, &minor));
    EXPECT_EQ(0, major);
    EXPECT_EQ(0, minor);
    // The reason for the failed load must still be the thread's last error when the function
    // returns.
    EXPECT_EQ(ERROR_MOD_NOT_FOUND, GetLastError());
    EXPECT_EQ(modeBefore, SetErrorMode(modeBefore));   // put back after the load
}

TEST(ComponentVersion, ModuleFileVersion)
{
    // The module stays loaded until its version has been read, since the handle is valid only that
    // long.
    HMODULE module = LoadLibraryA("sysfacts_ver_differ.dll");
    ASSERT_TRUE(module != NULL);
    WORD major = 0, minor = 0;
    EXPECT_TRUE(TSU_GetModuleFileVersion(module, &major, &minor));
    EXPECT_EQ(1, major);
    EXPECT_EQ(2, minor);
    FreeLibrary(module);
    // The test program has no version resource.
    major = minor = 7;
    EXPECT_FALSE(TSU_GetModuleFileVersion(NULL, &major, &minor));
    EXPECT_EQ(0, major);
    EXPECT_EQ(0, minor);
}

TEST(ComponentVersion, SystemComponentsUnderWine)
{
    WORD major = 0, minor = 0;
    EXPECT_TRUE(TSU_GetComCtl32Version(&major, &minor));
    EXPECT_EQ(5, major);
    EXPECT_EQ(81, minor);
    EXPECT_TRUE(TSU_GetShell32Version(&major, &minor));
    EXPECT_EQ(6, major);
    EXPECT_EQ(0, minor);
}

}  // namespace
