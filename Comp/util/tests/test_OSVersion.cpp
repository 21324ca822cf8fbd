/*
 * Checks how a Windows platform and version number is turned into flags, a name, a code and a
 * text. The decoding functions take the numbers as arguments, so the table can cover systems other
 * than the one running the test, including both edges of each build range. The remaining tests ask
 * about the running process and system and check that null arguments are refused.
 */
#include "SystemInfo.h"

#include <gtest/gtest.h>

namespace {

const DWORD k95 = VER_PLATFORM_WIN32_WINDOWS;
const DWORD kNT = VER_PLATFORM_WIN32_NT;
// Rows with this platform number get no flags at all, yet they still have a name and the code 201.
const DWORD kCE = 3;

// One input with all it must decode to. The build is the raw number: in 0x040A08AE the low word
// 0x08AE is the 2222 shown in the text.
struct DecodeCase {
    DWORD platform, major, minor, build;
    // Later systems of a family keep the bits of earlier ones: NT is 0x80, 2000 is 0x480, XP is
    // 0xC80 and 2003 is 0x1C80. Since only the minor version counts above major 4, version 10.0
    // gets the flags of 5.0, and 6.3 gets those of 5.2.
    DWORD flags;
    const char* name;
    int code;
    const char* text;
};

// Systems Wine cannot pretend to be, and the boundaries of the build ranges.
const DecodeCase kDecodeCases[] = {
    {VER_PLATFORM_WIN32s, 3, 10, 0, 0x20, "unknown Windows version", 0, "3.10.0"},
    {kNT, 3, 51, 1057, 0x80, "Windows NT 3.51", 101, "3.51.1057"},
    {kCE, 4, 20, 1081, 0, "Windows CE", 201, "4.20.1081"},
    {kCE, 2, 11, 0, 0, "Windows CE", 201, "2.11.0"},
    // 95: build 950, 951-1080, above; the high word of a 95-family build holds the version.
    {k95, 4, 0, 0x040003B6, 0x40, "Windows 95", 1, "4.0.950"},
    {k95, 4, 0, 951, 0x40, "Windows 95 SP1", 2, "4.0.951"},
    {k95, 4, 3, 1080, 0x40, "Windows 95 SP1", 2, "4.3.1080"},
    {k95, 4, 0, 1081, 0x40, "Windows 95 OSR2", 3, "4.0.1081"},
    {k95, 4, 9, 1212, 0x40, "Windows 95 OSR2", 3, "4.9.1212"},
    {k95, 4, 0, 949, 0x40, "unknown Windows version", 0, "4.0.949"},
    // 98: build 1998, 1999-2182, above.
    {k95, 4, 10, 1998, 0x240, "Windows 98", 4, "4.10.1998"},
    {k95, 4, 10, 1999, 0x240, "Windows 98 SP1", 5, "4.10.1999"},
    {k95, 4, 10, 2182, 0x240, "Windows 98 SP1", 5, "4.10.2182"},
    {k95, 4, 10, 2183, 0x240, "Windows 98 SE", 6, "4.10.2183"},
    {k95, 4, 10, 0x040A08AE, 0x240, "Windows 98 SE", 6, "4.10.2222"},
    {k95, 4, 11, 2222, 0x240, "unknown Windows version", 0, "4.11.2222"},
    {k95, 4, 89, 0, 0x240, "unknown Windows version", 0, "4.89.0"},
    {k95, 4, 90, 3000, 0xA40, "Windows ME", 7, "4.90.3000"},
    {k95, 4, 91, 3000, 0xA40, "unknown Windows version", 0, "4.91.3000"},
    // NT: above major 4 only the minor version sets the flags.
    {kNT, 4, 0, 1381, 0x80, "Windows NT 4", 102, "4.0.1381"},
    {kNT, 4, 1, 1381, 0x80, "unknown Windows version", 0, "4.1.1381"},
    {kNT, 5, 0, 2195, 0x480, "Windows 2000", 103, "5.0.2195"},
    {kNT, 5, 1, 2600, 0xC80, "Windows XP", 104, "5.1.2600"},
    {kNT, 5, 2, 3790, 0x1C80, "Windows 2003 Server", 105, "5.2.3790"},
    {kNT, 6, 0, 6002, 0x480, "unknown Windows version", 0, "6.0.6002"},
    {kNT, 6, 3, 9600, 0x1C80, "unknown Windows version", 0, "6.3.9600"},
    {kNT, 10, 0, 19045, 0x480, "unknown Windows version", 0, "10.0.19045"},
    // Widest numbers still fit the 28-byte text.
    {kNT, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x1C80, "unknown Windows version", 0,
     "4294967295.4294967295.65535"},
    {7, 5, 1, 2600, 0, "unknown Windows version", 0, "5.1.2600"},
};

TEST(OSVersion, DecodesFlagsNameCodeAndText)
{
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(testing::Message() << "platform " << c.platform << ", " << c.major << "."
                                        << c.minor << "." << LOWORD(c.build));
        // The build is not passed, so all builds of one version share their flags; only the name
        // and the code tell them apart.
        EXPECT_EQ(c.flags, TSU_DecodeOSFlags(c.platform, c.major, c.minor));
        // Each array is one byte longer than the size the function may use. The widest version
        // text has 27 characters and a terminator, so it reaches right up to its guard.
        char name[TSU_OS_NAME_SIZE + 1], text[TSU_OS_VERSION_TEXT_SIZE + 1];
        name[TSU_OS_NAME_SIZE] = text[TSU_OS_VERSION_TEXT_SIZE] = '#';   // overrun guards
        int code = -1;
        // An unknown version is an ordinary outcome: the name says so, the code is 0, and the text
        // still shows the numbers.
        TSU_DecodeWindowsVersionName(c.platform, c.major, c.minor, c.build, name, &code, text);
        EXPECT_STREQ(c.name, name);
        EXPECT_EQ(c.code, code);
        EXPECT_STREQ(c.text, text);
        EXPECT_EQ('#', name[TSU_OS_NAME_SIZE]);
        EXPECT_EQ('#', text[TSU_OS_VERSION_TEXT_SIZE]);
    }
}

TEST(OSVersion, NameRefusesNullArguments)
{
    char name[TSU_OS_NAME_SIZE], text[TSU_OS_VERSION_TEXT_SIZE];
    int code;
    // One argument is null in each call while the other two are valid, so each check is tried on
    // its own.
    EXPECT_FALSE(TSU_GetWindowsVersionName(NULL, &code, text));
    EXPECT_FALSE(TSU_GetWindowsVersionName(name, NULL, text));
    EXPECT_FALSE(TSU_GetWindowsVersionName(name, &code, NULL));
}

TEST(OSVersion, WowStateOfThisProgram)
{
    // 99 counts as true, so a call that reported success without storing an answer would fail the
    // check below.
    BOOL wow = 99;
    EXPECT_TRUE(TSU_IsWow64Process(GetCurrentProcess(), &wow));
    // Holds only for a program that does not run under WOW64; a 32-bit build on 64-bit Windows
    // would answer TRUE here.
    EXPECT_FALSE(wow);
}

TEST(OSVersion, NoVxDOnTheNTFamily)
{
    // VxDs are drivers of the Windows 95 family, so the answer below is certain only on NT, and
    // the test stops here on anything else.
    ASSERT_TRUE(TSU_IsWinNT());
    EXPECT_FALSE(TSU_IsVxDLoaded(0x0001));
}

}  // namespace
