// The Dialbank binding: its names, single entries, the variables it declares as the real
// configuration dialog shows them (on the simulated USB panel), and the start-up load.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "ConfigureDialogProbe.h"
#include "Profile.h"
#include "SimAmplifierControl.h"
#include "TestFolder.h"

namespace {

// Checks how the Dialbank table names its sections and keys, loads and saves assignments one entry
// at a time, and offers its variables in the configuration dialog. The entry tests set values in
// memory, run a load or save against a file or the profile, and compare both sides. The dialog
// tests open a simulated panel and pass a script to the dialog; the script collects list contents
// while the windows exist, and the comparisons follow once the dialog has closed.
const int KNOB = DIALBANK_KNOB_VARIABLE;
const int BUTTON = DIALBANK_BUTTON_VARIABLE;

TEST(QMDialbankNames, SectionsAndKeys)
{
    // Pages 0 and 1 have sections of their own; the numbers 2 and -1 give the bare prefix.
    const struct
    {
        int page;
        const char* section;
    } sections[] = {{0, "DIALBANK_ICLAMP"}, {1, "DIALBANK_VCLAMP"}, {2, "DIALBANK_"}, {-1, "DIALBANK_"}};
    for (const auto& c : sections)
        EXPECT_STREQ(CQMDialbank::GetSectionName(c.page), c.section) << c.page;
    // A kind that is neither knob nor button gives an empty key, which EXPECT_STREQ tells apart
    // from a null pointer.
    const struct
    {
        int kind;
        int index;
        const char* key;
    } keys[] = {{KNOB, 0, "KNOB_0"}, {KNOB, 7, "KNOB_7"}, {BUTTON, 3, "BUTTON_3"}, {2, 0, ""}};
    for (const auto& c : keys)
        EXPECT_STREQ(CQMDialbank::GetKeyName(c.kind, c.index), c.key) << c.kind << " " << c.index;
}

// Fails the nth entry it is asked for, loading or saving.
class CFailingDialbank : public CQMDialbank
{
public:
    explicit CFailingDialbank(int failAt) : m_failAt(failAt) {}
    // The count goes up before the comparison, so failAt is one-based. On the failing call the &&
    // stops before the base class, which leaves that entry untouched.
    BOOL LoadAssignment(const char* name, const char* key, BOOL file, int page, int kind,
                        int index) override
    {
        return ++m_calls != m_failAt && CQMDialbank::LoadAssignment(name, key, file, page, kind, index);
    }
    BOOL SaveAssignment(const char* name, const char* key, BOOL file, int page, int kind,
                        int index) override
    {
        return ++m_calls != m_failAt && CQMDialbank::SaveAssignment(name, key, file, page, kind, index);
    }
    // Loads and saves share this count. It must be set back to 0 before a second pass, or the
    // failing number would not come round again.
    int m_calls = 0;

private:
    int m_failAt;
};

class QMDialbankEntries : public ConfigTest
{
protected:
    TestFolder m_folder;
};

TEST_F(QMDialbankEntries, KindsOtherThanKnobAndButtonFail)
{
    const std::string path = m_folder.Path("kinds.ccf");
    for (int kind : {-1, 2, 5}) {
        EXPECT_FALSE(Dialbank().LoadAssignment(path.c_str(), kAppKey, TRUE, 0, kind, 0)) << kind;
        EXPECT_FALSE(Dialbank().SaveAssignment(path.c_str(), kAppKey, TRUE, 0, kind, 0)) << kind;
        // FALSE selects the stored configuration instead of a file, so the kind has to be refused
        // on that route too.
        EXPECT_FALSE(Dialbank().LoadAssignment(TSC_CONFIG_DEFAULT, kAppKey, FALSE, 0, kind, 0)) << kind;
    }
    // Writing even one entry would have created the file, so its absence shows that the refused
    // saves wrote nothing.
    EXPECT_FALSE(TestFolder::Exists(path));
}

// The walk runs page 0 then page 1, buttons then knobs; the first failing entry ends it and the
// entries done keep their new values.
TEST_F(QMDialbankEntries, AFailingEntryStopsTheRest)
{
    const std::string path = m_folder.Path("walk.ccf");
    // The file gets -1 for all 32 entries while the table in memory is set to 1, so each value
    // later tells which side it came from.
    for (int page = 0; page < 2; ++page)
        for (int index = 0; index < 8; ++index) {
            WritePrivateProfileStringA(CQMDialbank::GetSectionName(page), CQMDialbank::GetKeyName(KNOB, index),
                                       "-1", path.c_str());
            WritePrivateProfileStringA(CQMDialbank::GetSectionName(page), CQMDialbank::GetKeyName(BUTTON, index),
                                       "-1", path.c_str());
        }
    // Buttons 0 to 7 are calls 1 to 8 and knobs 0 and 1 are calls 9 and 10, which makes knob 2
    // call 11.
    CFailingDialbank dialbank(11);  // page 0, knob 2
    for (int page = 0; page < 2; ++page)
        for (int index = 0; index < 8; ++index)
            Assigned(dialbank, page, KNOB, index) = Assigned(dialbank, page, BUTTON, index) = 1;

    EXPECT_FALSE(dialbank.LoadAssignments(path.c_str(), kAppKey, TRUE));
    // A walk that went on after the failure would have counted up to 32.
    EXPECT_EQ(dialbank.m_calls, 11);
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(Assigned(dialbank, 0, BUTTON, index), -1) << "done: button " << index;
    EXPECT_EQ(Assigned(dialbank, 0, KNOB, 0), -1);
    EXPECT_EQ(Assigned(dialbank, 0, KNOB, 1), -1);
    // Starts at 2 because the failing knob keeps its old value just like those after it.
    for (int index = 2; index < 8; ++index)
        EXPECT_EQ(Assigned(dialbank, 0, KNOB, index), 1) << "not reached: knob " << index;
    EXPECT_EQ(Assigned(dialbank, 1, BUTTON, 0), 1);

    // The load left -1 in ten entries, the same as in the file. With 1 everywhere again, a saved
    // entry differs from one that was not written.
    for (int page = 0; page < 2; ++page)
        for (int index = 0; index < 8; ++index)
            Assigned(dialbank, page, KNOB, index) = Assigned(dialbank, page, BUTTON, index) = 1;
    dialbank.m_calls = 0;
    EXPECT_FALSE(dialbank.SaveAssignments(path.c_str(), kAppKey, TRUE));
    EXPECT_EQ(IniValue(path, "DIALBANK_ICLAMP", "KNOB_1"), "1") << "done";
    EXPECT_EQ(IniValue(path, "DIALBANK_ICLAMP", "KNOB_2"), "-1") << "failed";
    EXPECT_EQ(IniValue(path, "DIALBANK_ICLAMP", "KNOB_3"), "-1") << "not reached";
    EXPECT_EQ(IniValue(path, "DIALBANK_ICLAMP", "BUTTON_0"), "1");
}

// At start-up: what is stored for the amplifier, defaults where nothing (or nothing valid) is.
TEST_F(QMDialbankEntries, DeclareVariablesLoadsTheAmplifiersAssignments)
{
    // V-Clamp offers 213 as a knob variable, so it is taken. The 999 below lies outside the button
    // ids, so that button gets its default.
    ASSERT_TRUE(TSU_WriteProfileString("Demo\\DIALBANK_VCLAMP", "KNOB_1", "213", kAppKey));
    ASSERT_TRUE(TSU_WriteProfileString("Demo\\DIALBANK_ICLAMP", "BUTTON_0", "999", kAppKey));
    // Nothing is stored for this knob, so the load must replace the leftover 1 with the default
    // rather than skip the entry.
    Assigned(Dialbank(), 0, KNOB, 0) = 1;
    Dialbank().DeclareVariables();
    std::vector<std::string> expected = DefaultEntries();
    // Each page takes 16 entries, eight knobs and then eight buttons, so page 1 begins at 16 and
    // its knob 1 is at 17.
    expected[16 + 1] = "213";
    std::vector<std::string> entries;
    for (int page = 0; page < 2; ++page)
        for (int kind : {KNOB, BUTTON})
            for (int index = 0; index < 8; ++index)
                entries.push_back(std::to_string(Assigned(Dialbank(), page, kind, index)));
    EXPECT_EQ(entries, expected);
    for (int page = 0; page < 2; ++page)
        EXPECT_STREQ(Dialbank().GetDefaultTable()->pages[page].name, page == 0 ? "I-Clamp" : "V-Clamp");
    EXPECT_EQ(Dialbank().GetCurrentTable()->pageCount, 2);
}

// ---- The real configuration dialog on the simulated USB panel -------------------------------

const int kDefaultsButton = 3;

// Reads the id after the last '=' of each line, because a variable's name may hold one itself:
// "I=0=102" gives 102.
std::vector<int> ListIds(HWND page, int id)
{
    std::vector<int> ids;
    for (const std::string& line : ListLines(page, id))
        ids.push_back(std::stoi(line.substr(line.rfind('=') + 1)));
    return ids;
}

// Button ids 1 and 100-155 without those of the other page only.
std::vector<int> ButtonIds(std::vector<int> without)
{
    // Id 1 is the disabled entry and is offered on both pages. With the 56 ids from 100 to 155
    // that makes 57, so leaving out two gives 55.
    std::vector<int> ids = {1};
    for (int id = 100; id <= 155; ++id)
        if (std::find(without.begin(), without.end(), id) == without.end())
            ids.push_back(id);
    return ids;
}

class QMDialbankDialog : public ConfigTest
{
protected:
    // The simulated panel has to exist before Open looks for it, under its serial number with
    // "USB" in front. The client window is set before opening as well.
    void SetUp() override
    {
        ConfigTest::SetUp();
        SimAmplifier("reset");
        bool ok = false;
        SimAmplifier("add serial=DB0001;panel=1", &ok);
        ASSERT_TRUE(ok);
        m_window = CreateWindowExA(0, "STATIC", "Dialbank client", WS_POPUP, 0, 0, 10, 10, NULL,
                                   NULL, GetModuleHandleA(NULL), NULL);
        Dialbank().SetClientWindow(m_window);
        int error = 1234;
        ASSERT_TRUE(Dialbank().Open(&error, "USBDB0001")) << error;
    }
    // Runs even when SetUp stopped at a failed assertion. The binding is closed and lets go of the
    // client window before that window is destroyed.
    void TearDown() override
    {
        Dialbank().Close(NULL);
        Dialbank().SetClientWindow(NULL);
        DestroyWindow(m_window);
        SimAmplifier("reset");
        ConfigTest::TearDown();
    }
    // Runs the script inside the dialog and expects error 0 even after Cancel. The script has to
    // end the dialog itself, as both scripts here do with IDCANCEL.
    void Configure(std::function<void(HWND)> script)
    {
        bool shown = false;
        int error = 1234;
        // The :: is needed because this method hides the free function of the same name. The error
        // starts at 1234 so that a 0 afterwards must have been written by the call.
        EXPECT_TRUE(::Configure(Dialbank(), [&](HWND dialog) {
            shown = true;
            script(dialog);
        }, &error));
        EXPECT_EQ(error, 0);
        EXPECT_TRUE(shown) << "the dialog never showed";
    }

    HWND m_window = NULL;
};

TEST_F(QMDialbankDialog, ListsHoldEachPagesVariablesInDeclarationOrder)
{
    std::vector<std::string> tabs;
    std::vector<int> knobIds[2], buttonIds[2];
    std::vector<std::string> vclampKnobs, iclampButtons;
    bool listsAgree = true;
    Configure([&](HWND dialog) {
        tabs = TabTitles(dialog);
        std::vector<HWND> pages = Pages(dialog);
        // The bound of 2 protects the arrays. If pages are missing, the vectors stay empty and the
        // comparisons after the dialog fail instead of the script crashing.
        for (size_t page = 0; page < pages.size() && page < 2; ++page) {
            knobIds[page] = ListIds(pages[page], kKnobLists[0]);
            buttonIds[page] = ListIds(pages[page], kButtonLists[0]);
            // List 0 is the reference, so the other seven are compared with it.
            for (int i = 1; i < 8; ++i)
                listsAgree = listsAgree && ListIds(pages[page], kKnobLists[i]) == knobIds[page] &&
                             ListIds(pages[page], kButtonLists[i]) == buttonIds[page];
        }
        if (pages.size() >= 2) {
            vclampKnobs = ListLines(pages[1], kKnobLists[0]);
            iclampButtons = ListLines(pages[0], kButtonLists[0]);
        }
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(tabs, (std::vector<std::string>{"I-Clamp", "V-Clamp"}));
    EXPECT_TRUE(listsAgree) << "every list of a kind offers the same variables";
    EXPECT_EQ(knobIds[0], (std::vector<int>{1, 201, 202, 203, 206, 207, 208, 209, 210, 213, 214, 215,
                                            216, 217, 218, 219, 220, 221}));
    // Compared as whole lines because the order does not follow the ids: 206 stands before 204 and
    // 205.
    EXPECT_EQ(vclampKnobs,
              (std::vector<std::string>{"(Disabled)=1", "Holding Level=201", "Pipette Offset=206",
                                        "Seal Test Amp=204", "Seal Test Freq=205", "Pipette Cap Neut=207",
                                        "Rate=208", "V-Clamp Gain=211", "V-Clamp Lag=212",
                                        "Bridge Balance=213", "Pulse Amplitude=214", "Pulse Duration=215",
                                        "Output Signal=217", "Output Gain=218", "Output Lowpass=219",
                                        "Output Highpass=220", "Output Offset=221"}));
    EXPECT_EQ(buttonIds[0], ButtonIds({114, 118}));
    EXPECT_EQ(buttonIds[1], ButtonIds({113, 115, 116, 119, 123, 124, 125, 126, 127, 129}));
    // Fatal, since the fixed indexes below would read past the end of a shorter list.
    ASSERT_EQ(iclampButtons.size(), 55u);
    // Up to id 113 the index is the id minus 99. After the gaps at 114 and 118 it is the id minus
    // 101, so 148 is at 47 and 155 at 54.
    EXPECT_EQ(iclampButtons[3], "I=0=102");
    EXPECT_EQ(iclampButtons[47], "<Shift>=148");
    EXPECT_EQ(iclampButtons[54], "Restore Window=155");
}

TEST_F(QMDialbankDialog, DefaultsSelectTheDefaultTable)
{
    // The value 1 is not among the expected defaults, so a selection that merely shows the current
    // table would fail.
    for (int index = 0; index < 8; ++index)
        Assigned(Dialbank(), 0, KNOB, index) = Assigned(Dialbank(), 0, BUTTON, index) = 1;
    std::vector<int> knobs, buttons;
    Configure([&](HWND dialog) {
        Press(dialog, kDefaultsButton);
        std::vector<HWND> pages = Pages(dialog);
        for (int index = 0; index < 8 && !pages.empty(); ++index) {
            knobs.push_back(SelectedId(pages[0], kKnobLists[index]));
            buttons.push_back(SelectedId(pages[0], kButtonLists[index]));
        }
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(knobs, (std::vector<int>{201, 202, 207, 213, 214, 216, 218, 219}));
    EXPECT_EQ(buttons, (std::vector<int>{103, 107, 113, 115, 124, 129, 100, 101}));
    // The button changed only the dialog's selections; the table would take them over on
    // acceptance, not on Cancel.
    EXPECT_EQ(Assigned(Dialbank(), 0, KNOB, 0), 1) << "Cancel keeps the table";
}

}  // namespace
