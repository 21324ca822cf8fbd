// The options sheet over its host: its tabs and buttons, the page it opens with, automatic mode
// switching suspended while it is open, the About page and the Quick Select page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConfigureDialogProbe.h"
#include "OptionsSheetHost.h"
#include "sheets/AutoPage.h"
#include "sheets/OptionsPageIds.h"

namespace {

// Matches a whole log entry, not part of one, so a longer command that merely includes the text
// does not count.
bool Contains(const std::vector<std::string>& writes, const std::string& command)
{
    return std::find(writes.begin(), writes.end(), command) != writes.end();
}

class OptionsSheet : public OptionsSheetTest
{
};

INSTANTIATE_TEST_SUITE_P(Amplifiers, OptionsSheet, ::testing::Values(Amplifier::Demo), AmplifierName);

// These tests read the commands written to the amplifier, so they run on the simulated one, whose
// log SimWrites returns.
class OptionsSheetSim : public OptionsSheetTest
{
};

INSTANTIATE_TEST_SUITE_P(Amplifiers, OptionsSheetSim, ::testing::Values(Amplifier::Simulated), AmplifierName);

TEST_P(OptionsSheet, TabsButtonsAndTheAboutPage)
{
    OpenOptions();
    // The lambda runs while the sheet is open. RunSheet returns once the sheet has closed, so
    // checks of what closing does come after it.
    INT_PTR result = RunSheet([&] {
        char caption[64] = "";
        ::GetWindowTextA(SheetWindow(), caption, sizeof caption);
        EXPECT_STREQ("Options", caption);
        EXPECT_EQ((std::vector<std::string>{"General", " Auto", "Audio", "Quick Select", "About"}),
                  TabItemTexts(PropSheet_GetTabControl(SheetWindow())));
        // OK is hidden and Cancel is captioned Close, which is why the sheet's result below is
        // IDCANCEL.
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(SheetWindow(), IDOK)));
        char close[32] = "";
        ::GetDlgItemTextA(SheetWindow(), IDCANCEL, close, sizeof close);
        EXPECT_STREQ("Close", close);
        EXPECT_EQ((UINT)IDD_GENERAL_PAGE, ActivePageId());

        ShowPage(IDD_ABOUT_PAGE);
        // A find result of 0 means the text starts with the word; a missing word gives npos and
        // fails as well.
        EXPECT_EQ(0u, Text(IDC_ABOUT_VERSION).find("Version ")) << Text(IDC_ABOUT_VERSION);
        EXPECT_EQ("Demo", Text(IDC_ABOUT_SERIAL));
        EXPECT_EQ("Demo", Text(IDC_ABOUT_FIRMWARE_LOW));
        EXPECT_EQ("Demo", Text(IDC_ABOUT_FIRMWARE_HIGH));
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(nullptr, Options().GetAboutPage()) << "the pages last one run";
}

TEST_P(OptionsSheet, OpensWithThePageAskedForThenWithTheLastOneShown)
{
    OpenOptions();
    Options().SetLastPage(IDD_AUDIO_PAGE);
    RunSheet([&] {
        EXPECT_EQ((UINT)IDD_AUDIO_PAGE, ActivePageId());
        ShowPage(IDD_QUICK_SELECT_PAGE);
    });
    // No page is set before this run, so the page shown last in the run above has to be the one
    // remembered.
    RunSheet([&] { EXPECT_EQ((UINT)IDD_QUICK_SELECT_PAGE, ActivePageId()); });
    // The Auto page's channel carries over too.
    Options().SetLastPage(IDD_AUTO_PAGE);
    RunSheet([&] {
        ASSERT_EQ((UINT)IDD_AUTO_PAGE, ActivePageId());
        EXPECT_TRUE(Checked(IDC_AUTO_DSEVC));
        Click(IDC_AUTO_TEVC);
    });
    // Channels count from 0 here: the DSEVC button checked at first stands for 0, the TEVC button
    // for 1.
    EXPECT_EQ(1, Options().GetAutoSwitchChannel());
    RunSheet([&] {
        EXPECT_TRUE(Checked(IDC_AUTO_TEVC));
        EXPECT_EQ(1, Options().GetAutoPage()->GetChannel());
    });
}

TEST_P(OptionsSheet, QuickSelectEntriesAreCommittedWhenTheSheetCloses)
{
    OpenOptions();
    App().SetQuickSelect(0, "C:\\old\\a.ccf", CCorvaneApp::QSB_CONFIG_FILE);
    App().SetQuickSelect(1, "C:\\old\\b.exe", CCorvaneApp::QSB_PROGRAM);
    App().SetQuickSelect(2, "", CCorvaneApp::QSB_NONE);
    // Not opened: nothing changes.
    RunSheet([] {});
    EXPECT_EQ(std::string("C:\\old\\b.exe"), std::string(App().GetQuickSelectPath(1)));

    Options().SetLastPage(IDD_QUICK_SELECT_PAGE);
    // The controls count from 1 and the entries from 0, so PATH_1 edits entry 0. One path is
    // emptied, one is left alone and one is typed into an empty entry, which covers each way an
    // entry can leave the page.
    RunSheet([&] {
        EXPECT_EQ("C:\\old\\a.ccf", Text(IDC_QSB_PATH_1));
        EXPECT_EQ("C:\\old\\b.exe", Text(IDC_QSB_PATH_2));
        ::SetWindowTextA(Item(IDC_QSB_PATH_1), "");
        ::SetWindowTextA(Item(IDC_QSB_PATH_3), "C:\\tools\\run.exe");
    });
    EXPECT_EQ(std::string(""), std::string(App().GetQuickSelectPath(0)));
    // The type follows from the path: the emptied entry loses its configuration file type, and the
    // typed .exe becomes a program.
    EXPECT_EQ(CCorvaneApp::QSB_NONE, App().GetQuickSelectType(0));
    EXPECT_EQ(CCorvaneApp::QSB_PROGRAM, App().GetQuickSelectType(1));
    EXPECT_EQ(std::string("C:\\tools\\run.exe"), std::string(App().GetQuickSelectPath(2)));
    EXPECT_EQ(CCorvaneApp::QSB_PROGRAM, App().GetQuickSelectType(2));
    App().SetQuickSelect(1, "", CCorvaneApp::QSB_NONE);
}

TEST_P(OptionsSheetSim, AutomaticSwitchingIsOffWhileTheSheetIsOpen)
{
    OpenOptions();
    // The channels start out different, so that closing the sheet by switching both on, or both
    // off, would fail the checks below.
    ASSERT_TRUE(Controller().SetAutoEnable(TRUE, 0));
    ASSERT_TRUE(Controller().SetAutoEnable(FALSE, 1));
    ClearSimLog();
    std::vector<std::string> whileOpen;
    // The log is copied and cleared before the sheet closes; what it holds afterwards comes from
    // closing alone.
    RunSheet([&] { whileOpen = SimWrites(); ClearSimLog(); });
    std::vector<std::string> afterClose = SimWrites();
    EXPECT_TRUE(Contains(whileOpen, "<M0AE0>")) << ::testing::PrintToString(whileOpen);
    EXPECT_TRUE(Contains(afterClose, "<M0AE1>")) << ::testing::PrintToString(afterClose);
    EXPECT_FALSE(Contains(afterClose, "<M1AE1>")) << "channel 2 stays off";
    // Each variable starts as the opposite of the value expected, so a query that left it
    // untouched would be noticed.
    BOOL first = FALSE, second = TRUE;
    ASSERT_TRUE(Controller().GetAutoEnable(&first, 0));
    ASSERT_TRUE(Controller().GetAutoEnable(&second, 1));
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
}

}  // namespace
