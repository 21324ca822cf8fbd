// The options pages' texts that come from numbers and typed paths: the external command
// sensitivity and the quick-select entries.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/CorvaneApp.h"
#include "sheets/GeneralPage.h"
#include "sheets/QSlctPage.h"

namespace {

TEST(OptionsTexts, SensitivityRoundsToTheNearestWholeUnit)
{
    const struct
    {
        double sensitivity;
        BOOL currentClamp;
        const char* text;
    } cases[] = {
        {400e-9, TRUE, "400 nA/V"},   // 399.99999... in binary
        {0.02, FALSE, "20 mV/V"},
        {2e-9, TRUE, "2 nA/V"},
        {2.5e-9, TRUE, "3 nA/V"},     // halves upwards
        {2.49e-9, TRUE, "2 nA/V"},
        {0.0, FALSE, "0 mV/V"},
        {0.1, FALSE, "100 mV/V"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, std::string(CGeneralPage::SensitivityText(c.sensitivity, c.currentClamp))) << c.sensitivity;
}

TEST(OptionsTexts, QuickSelectEntryFromTypedPath)
{
    char folder[MAX_PATH] = "";
    ASSERT_NE(0u, GetCurrentDirectoryA(MAX_PATH, folder));
    std::string here(folder);
    if (here.back() != '\\')
        here += '\\';
    const struct
    {
        const char* typed;
        std::string path;
        int type;
    } cases[] = {
        {"C:\\cfg\\rig.ccf", "C:\\cfg\\rig.ccf", CCorvaneApp::QSB_CONFIG_FILE},
        // A program inside a folder whose name holds the extension counts as a file.
        {"C:\\tools\\ccflow\\app.exe", "C:\\tools\\ccflow\\app.exe", CCorvaneApp::QSB_CONFIG_FILE},
        {"C:\\tools\\run.exe", "C:\\tools\\run.exe", CCorvaneApp::QSB_PROGRAM},
        {"C:\\cfg\\RIG.CCF", "C:\\cfg\\RIG.CCF", CCorvaneApp::QSB_PROGRAM},   // the search is case-sensitive
        {"rig2.ccf", here + "rig2.ccf", CCorvaneApp::QSB_CONFIG_FILE},
        {"", "", CCorvaneApp::QSB_NONE},
    };
    for (const auto& c : cases) {
        CString path = "unchanged";
        int type = -1;
        CQSlctPage::ResolveEntry(c.typed, path, type);
        EXPECT_EQ(c.path, std::string(path)) << c.typed;
        EXPECT_EQ(c.type, type) << c.typed;
    }
}

}  // namespace
