/*
 * Checks three sources of version texts: a module's version resource, the Internet Explorer
 * registry key and the file version of ole32.dll. The module test loads one DLL per case, lets the
 * function write its finding to a profile section and reads it back from there. The browser test
 * edits the real key under HKEY_LOCAL_MACHINE, so its fixture saves two values first and restores
 * them afterwards. The last test reads the version resource through the Win32 calls and compares
 * the two texts.
 */
#include "SystemInfo.h"

#include "Profile.h"
#include "RegistryKey.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace {

const char kProfile[] = "SysfactsTests";
const char kSection[] = "ModuleVersion";

TEST(ModuleVersionInfo, WritesNameAndVersionOrWhatIsMissing)
{
    const struct {
        const char* dll;
        // False does not mean that nothing is written: the reason for the failure goes into the
        // same entry that otherwise holds the name and version.
        bool ok;
        const char* text;
    } cases[] = {
        {"sysfacts_ver_same.dll", true, "TsVerTest (2.5 beta)"},   // names equal but for case
        {"sysfacts_ver_differ.dll", true, "TsVerTest (1.2.3.4)"},
        {"sysfacts_ver_none.dll", false, "No version resource in instance."},
        {"sysfacts_ver_nointernal.dll", false, "No internal name in version resource."},
        {"sysfacts_ver_noproduct.dll", false, "No product name in version resource."},
        {"sysfacts_ver_noproductversion.dll", false, "No product version in version resource."},
        {"sysfacts_ver_nofileversion.dll", false, "No file version in version resource."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dll);
        HMODULE module = LoadLibraryA(c.dll);
        ASSERT_TRUE(module != NULL);
        // The section is cleared before each row, so the text of the previous DLL cannot pass for
        // this one's result.
        TSU_WriteProfileString(kSection, NULL, NULL, kProfile);
        EXPECT_EQ(c.ok, TSU_WriteModuleVersionInfo(kSection, module, kProfile) != FALSE);
        char text[200] = "";
        // The entry must be found for the failing DLLs too, hence TRUE whatever c.ok says.
        EXPECT_TRUE(TSU_GetProfileString(kSection, "VersionInfo", NULL, text, sizeof text, kProfile));
        EXPECT_STREQ(c.text, text);
        FreeLibrary(module);
    }
    TSU_WriteProfileString(kSection, NULL, NULL, kProfile);
}

// Saves the browser key's values and puts them back, whatever the test did.
class BrowserKeyTest : public testing::Test {
protected:
    static constexpr const char* kKey = "SOFTWARE\\Microsoft\\Internet Explorer";
    // One registry value as it was before the test. If present is false the other fields hold
    // nothing to restore, and TearDown deletes the value.
    struct Saved {
        const char* name;
        bool present;
        DWORD type;
        BYTE data[256];
        DWORD size;
    };
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so nothing is changed through
        // a key that did not open.
        ASSERT_TRUE(m_key.Open(HKEY_LOCAL_MACHINE, kKey, KEY_READ | KEY_WRITE));
        for (Saved& s : m_saved) {
            // The size goes in as the room in data and comes out as the length of the value, so it
            // must be set again before each query.
            s.size = sizeof s.data;
            s.present = m_key.QueryValue(s.name, &s.type, s.data, &s.size) != FALSE;
        }
    }
    // GoogleTest calls this even when an assertion has ended the test body early, which is why the
    // restoring is done here and not at the end of the test.
    void TearDown() override
    {
        for (Saved& s : m_saved) {
            // A value that was absent has to be deleted rather than written back empty, because a
            // missing "Version" or "Build" leads to a different answer.
            if (s.present)
                m_key.SetValue(s.name, s.type, s.data, s.size);
            else
                m_key.DeleteValue(s.name);
        }
    }
    CRegistryKey m_key;
    // Only the names are given and the other fields start as zero. The order matters: the test
    // reads the saved "Version" as m_saved[0].
    Saved m_saved[2] = {{"Version"}, {"Build"}};
};

TEST_F(BrowserKeyTest, VersionOrBuildRule)
{
    char out[64];
    // Runs before the key is changed: if the machine has a "Version" value, the function must
    // return it exactly as stored.
    if (m_saved[0].present) {
        ASSERT_TRUE(TSU_GetInternetExplorerVersion(out, sizeof out));
        EXPECT_STREQ(reinterpret_cast<const char*>(m_saved[0].data), out);
    }
    m_key.SetStringValue("Version", "11.0.1");
    // Five bytes hold "11.0" and the terminator. The cut text still counts as success.
    EXPECT_TRUE(TSU_GetInternetExplorerVersion(out, 5));   // cut to the buffer
    EXPECT_STREQ("11.0", out);

    // "Version" has to go first; while it exists it decides the answer and "Build" would not show.
    m_key.DeleteValue("Version");
    // The rows sit on both sides of each limit: 1300 and above gives "3.02", 521 to 1299 gives
    // "3.0", 520 and below gives "2.0", and no build at all gives "1.0".
    const struct {
        const char* build;   // NULL: no "Build" value
        const char* version;
    } cases[] = {
        {"99600", "3.02"}, {"1300", "3.02"}, {"1299", "3.0"}, {"521", "3.0"},
        {"520", "2.0"},    {"0", "2.0"},     {NULL, "1.0"},
    };
    for (const auto& c : cases) {
        if (c.build)
            m_key.SetStringValue("Build", c.build);
        else
            m_key.DeleteValue("Build");
        memset(out, 'x', sizeof out);
        EXPECT_TRUE(TSU_GetInternetExplorerVersion(out, sizeof out));
        EXPECT_STREQ(c.version, out) << (c.build ? c.build : "none");
    }
    // Must give the same answer as the text "1300". Its bytes begin 0x14 0x05, which read as text
    // contain no digits, so the value's type has to be respected.
    const DWORD number = 1300;   // a build stored as a number
    m_key.SetValue("Build", REG_DWORD, &number, sizeof number);
    EXPECT_TRUE(TSU_GetInternetExplorerVersion(out, sizeof out));
    EXPECT_STREQ("3.02", out);
}

TEST(ComponentVersionText, DCOMVersionIsOle32sFileVersion)
{
    char out[64] = "x";
    ASSERT_TRUE(TSU_GetDCOMVersion(out, sizeof out));
    char path[MAX_PATH];
    // Takes the path of the copy loaded in this process, loading it if necessary.
    GetModuleFileNameA(GetModuleHandleA("ole32.dll") ? GetModuleHandleA("ole32.dll")
                                                      : LoadLibraryA("ole32.dll"),
                       path, MAX_PATH);
    DWORD handle = 0, size = GetFileVersionInfoSizeA(path, &handle);
    ASSERT_GT(size, 0u);
    // The pointers that VerQueryValueA returns point into this block, so it must live until the
    // last comparison.
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, &block[0]));
    WORD* translation = NULL;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(&block[0], "\\VarFileInfo\\Translation", (void**)&translation,
                               &length));
    char query[64];
    // The translation entry holds a language id and a code page. 0x0409 with 0x04B0, for example,
    // gives the block name "040904b0"; without the leading zeros the name would not be found.
    snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\FileVersion", translation[0],
             translation[1]);
    char* text = NULL;
    ASSERT_TRUE(VerQueryValueA(&block[0], query, (void**)&text, &length));
    EXPECT_STREQ(text, out);
    // A null buffer is refused even though the size claims there is room.
    EXPECT_FALSE(TSU_GetDCOMVersion(NULL, 10));
}

}  // namespace
