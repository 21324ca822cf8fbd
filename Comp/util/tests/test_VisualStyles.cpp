#include "VisualStyles.h"

#include "SysfactsProbe.h"
#include "SystemInfo.h"

#include <gtest/gtest.h>

namespace {

// Wine's own common controls report 5.81: themes are off whatever UxTheme says.
TEST(VisualStyles, OldCommonControlsMeanNoThemes)
{
    WORD major = 0, minor = 0;
    ASSERT_TRUE(TSU_GetComCtl32Version(&major, &minor));
    ASSERT_EQ(5, major);
    EXPECT_EQ(81, minor);

    HMODULE uxtheme = LoadLibraryA("UxTheme.dll");
    ASSERT_TRUE(uxtheme != NULL);
    auto isAppThemed = (BOOL(WINAPI*)())(void*)GetProcAddress(uxtheme, "IsAppThemed");
    auto getProperties = (DWORD(WINAPI*)())(void*)GetProcAddress(uxtheme, "GetThemeAppProperties");
    ASSERT_TRUE(isAppThemed && getProperties);
    ASSERT_TRUE(isAppThemed());
    const DWORD properties = getProperties();
    ASSERT_EQ(3u, properties);
    FreeLibrary(uxtheme);

    EXPECT_FALSE(TSU_IsAppThemed());
    EXPECT_EQ(1u, TSU_GetThemeAppProperties());   // only the lowest bit
    EXPECT_TRUE(TSU_OpenThemeData(NULL, L"BUTTON") == NULL);
}

// Each row runs a copy of the probe with its own per-program DLL overrides.
struct ThemeRow {
    const char* exe;
    bool standIn;      // the common-controls stand-in reporting 6.0 is loaded
    bool noUxTheme;    // UxTheme.dll disabled
};

const ThemeRow kThemeRows[] = {
    {"sysfacts_themes6.exe", true, false},
    {"sysfacts_themes6_nouxtheme.exe", true, true},
    {"sysfacts_themes_nouxtheme.exe", false, true},
};

TEST(VisualStyles, WrappersFollowTheSystemAndTheCommonControls)
{
    for (const ThemeRow& row : kThemeRows) {
        SCOPED_TRACE(row.exe);
        std::vector<ProbeSetting> settings;
        if (row.standIn)
            settings.push_back({"DllOverrides", "comctl32", "native"});
        if (row.noUxTheme)
            settings.push_back({"DllOverrides", "uxtheme", ""});
        ProbeFacts f;
        ASSERT_EQ("", RunProbe(row.standIn ? "comctl6" : "", row.exe, settings, "themes", &f));
        EXPECT_EQ(row.standIn ? "6.0" : "5.81", f["comctl"]);
        if (row.noUxTheme) {
            // Every wrapper gives 0, and nothing is drawn.
            EXPECT_EQ("0", f["uxtheme"]);
            EXPECT_EQ("-1", f["rawThemed"]);
            for (const char* key : {"themed", "props", "open", "drawChanged"})
                EXPECT_EQ("0", f[key]) << key;
            for (const char* key : {"draw", "enable", "parent", "close"})
                EXPECT_EQ("0x0", f[key]) << key;
            EXPECT_EQ("0x0 ABCDEF", f["color"]);   // the colour is left alone
        } else {
            // With themed controls the system's answers pass through.
            EXPECT_EQ("1", f["uxtheme"]);
            EXPECT_EQ("1", f["rawThemed"]);
            EXPECT_EQ(f["rawThemed"], f["themed"]);
            EXPECT_EQ("3", f["rawProps"]);
            EXPECT_EQ(f["rawProps"], f["props"]);
            EXPECT_EQ("1", f["open"]);
            EXPECT_EQ("0x0", f["draw"]);
            EXPECT_EQ("1", f["drawChanged"]);
            EXPECT_EQ(f["rawColor"].substr(2), f["color"].substr(2));
            EXPECT_EQ("0x0", f["close"]);
        }
    }
}

}  // namespace
