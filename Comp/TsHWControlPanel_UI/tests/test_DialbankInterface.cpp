// The client class against the simulated knob panel on COM3.
#include <string.h>

#include <algorithm>

#include "DialbankHost.h"
#include "PanelUnderTest.h"
#include "TsHWControlPanel_UI.h"
#include "TestProcess.h"

namespace {

std::string Port(const CDialbankInterface& client)
{
    char name[32];
    client.GetPort(name, sizeof name);
    return name;
}

// Runs the foreign sender with the window and wParam, handling this thread's messages meanwhile;
// its exit code, or -1 when it could not be run.
int SendFromAnotherProgram(HWND window, WPARAM wParam)
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, sizeof path);
    // Cuts the file name but keeps the backslash: "C:\t\tests.exe" becomes "C:\t\". The sender is
    // expected beside the test program.
    while (length > 0 && path[length - 1] != '\\')
        --length;
    // The quotes keep a path with blanks in one piece. Handle and wParam go over as decimal
    // numbers.
    std::string commandLine = "\"" + std::string(path, length) + "dialbank_foreign_sender.exe\" " +
                              std::to_string((UINT_PTR)window) + " " + std::to_string(wParam);
    STARTUPINFOA startup = {sizeof startup};
    PROCESS_INFORMATION process = {};
    // The command line is passed as a writable buffer, since CreateProcess may modify it.
    if (!CreateTestProcess(NULL, &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return -1;
    CloseHandle(process.hThread);
    // Waiting without pumping would block the sender, whose message can only be handled by this
    // thread.
    PumpUntil([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, 30000);
    DWORD code = (DWORD)-1;
    // A sender still running after the 30 seconds gives STILL_ACTIVE, which is not 0, so the
    // caller's check fails.
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return (int)code;
}

}  // namespace

using DialbankInterface = DialbankTest;

// "(None)" is refused with error 0: no port was chosen, which is not reported as a fault.
TEST_F(DialbankInterface, OpenOfNoPortFailsWithoutTalkingToAPanel)
{
    int error = 12345;
    EXPECT_FALSE(host.Open(&error, "(None)"));
    EXPECT_EQ(0, error);
    EXPECT_FALSE(host.IsActive());
    PumpFor(100);
    EXPECT_TRUE(SimPorts::PanelCommands(kPanelPort).empty());
}

TEST_F(DialbankInterface, OpenOfAnEmptyNameOpensTheFirstPanelTheScanFinds)
{
    int error = 12345;
    ASSERT_TRUE(host.Open(&error, "")) << error;
    EXPECT_TRUE(host.IsActive());
    EXPECT_EQ("COM 3", Port(host));   // COM 8 down: COM 4 answers as another device
}

TEST_F(DialbankInterface, OpenWhileActiveFailsAndTheOpenPanelGoesOnPolling)
{
    OpenHost();
    int error = 12345;
    EXPECT_FALSE(host.Open(&error, "COM 12"));
    // The untouched start value shows that a refused second Open does not write the error.
    EXPECT_EQ(12345, error);
    EXPECT_EQ("COM 3", Port(host));
    // The turn arriving at the window shows that the refused Open left the first panel's polling
    // alone.
    PanelUnderTest::Queue({KnobTurn(1, 4)});
    ASSERT_TRUE(PumpUntil([&] { return !windows.Log("Knobs").empty(); }, 3000));
    EXPECT_EQ(Received({window, "Knobs", 1, 4, ""}), windows.Log("Knobs")[0]);
}

TEST_F(DialbankInterface, CloseKeepsThePortNameAndEndsTheUse)
{
    OpenHost();
    EXPECT_TRUE(host.Close(NULL));
    EXPECT_EQ("COM 3", Port(host));
    EXPECT_FALSE(host.IsActive());
    // The release comes some time after Close has returned, hence the wait.
    EXPECT_TRUE(PumpUntil([] { return PanelUnderTest::Released(); }, 3000));
}

// Once lost, a panel stays lost for this host even when the device answers again; it takes a Close
// and a new Open to get messages back.
TEST_F(DialbankInterface, ALostPanelIsNoLongerActiveUntilReopened)
{
    OpenHost();
    PanelUnderTest::Lose();
    ASSERT_TRUE(PumpUntil([&] { return !windows.Log("Disconnect").empty(); }, 5000));
    const Received notice = windows.Log("Disconnect")[0];
    EXPECT_EQ(window, notice.window);
    EXPECT_TRUE(host.IsOwnDisconnect(notice.wParam));
    EXPECT_EQ("COM 3", notice.portName);
    EXPECT_FALSE(host.IsActive());

    SimPorts::ResetAll();   // the panel answers again
    PanelUnderTest::Queue({KnobTurn(0, 2)});
    // Time enough for a poll to fetch the queued turn if polling had gone on.
    PumpFor(400);
    EXPECT_TRUE(windows.Log("Knobs").empty());

    // Close succeeds on a lost panel too, and it must come first because the host still holds that
    // panel.
    ASSERT_TRUE(host.Close(NULL));
    OpenHost();
    PanelUnderTest::Queue({KnobTurn(0, 2)});
    EXPECT_TRUE(PumpUntil([&] { return !windows.Log("Knobs").empty(); }, 3000));
}

TEST_F(DialbankInterface, OnlyTheDriversOwnNoticeCountsAsOwn)
{
    // Holds the same text as the open port's name, so a comparison by text would wrongly accept
    // it.
    static const char foreign[32] = "COM 3";
    EXPECT_FALSE(host.IsOwnDisconnect((WPARAM)foreign));   // no panel held
    OpenHost();
    EXPECT_FALSE(host.IsOwnDisconnect(1));
    EXPECT_FALSE(host.IsOwnDisconnect((WPARAM)foreign));
    EXPECT_FALSE(host.IsOwnDisconnect(0));
}

TEST_F(DialbankInterface, ANoticeFromAnotherProgramIsNotTheDriversOwn)
{
    OpenHost();
    // An exit code of 0 means the window took the message, so the log can be read straight away.
    ASSERT_EQ(0, SendFromAnotherProgram(window, 1));
    const std::vector<Received> notices = windows.Log("Disconnect");
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(1u, notices[0].wParam);
    EXPECT_FALSE(host.IsOwnDisconnect(notices[0].wParam));
    // The window applies the host's check before it reads wParam as a pointer to a name. Here
    // wParam is 1, and reading through it would crash.
    EXPECT_EQ("", notices[0].portName) << "read through a foreign wParam";
    // A forged notice must not make the host believe that its panel is gone.
    EXPECT_TRUE(host.IsActive());
}

TEST_F(DialbankInterface, MessageIdsAreTheRegisteredOnes)
{
    EXPECT_EQ(RegisterWindowMessageA("TSHWCP_Knobs"), host.GetKnobMessage());
    EXPECT_EQ(RegisterWindowMessageA("TSHWCP_Buttons"), host.GetButtonMessage());
    EXPECT_EQ(RegisterWindowMessageA("TSHWCP_Disconnect"), host.GetDisconnectMessage());
}

TEST_F(DialbankInterface, AssignmentsOutsideTheTableAreNone)
{
    // Ids around the table, so that a read outside it would show.
    DialbankAssignments* table = host.GetCurrentTable();
    for (DialbankPage& page : table->pages) {
        for (int j = 0; j < 8; ++j)
            page.knob[j] = page.button[j] = 500 + j;
    }
    // Valid pages run from 0 to 9 and valid indexes from 0 to 7. The cases take both corners and
    // then one step beyond each edge.
    const struct {
        int page, index;
        int expected;
    } cases[] = {{0, 0, 500}, {9, 7, 507}, {-1, 0, -1}, {10, 0, -1}, {0, -1, -1}, {0, 8, -1}, {9, 8, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, host.GetKnobVariable(c.page, c.index)) << c.page << "," << c.index;
        EXPECT_EQ(c.expected, host.GetButtonVariable(c.page, c.index)) << c.page << "," << c.index;
    }
}

TEST_F(DialbankInterface, ClearAssignmentsClearsTheWholeTable)
{
    DialbankAssignments* table = host.GetCurrentTable();
    // A non-zero pattern in every byte, so that a field left out of the clearing shows up.
    memset(table, 0x5A, sizeof *table);
    CDialbankInterface::ClearAssignments(table);
    const char* bytes = (const char*)table;
    // Counts zero bytes over the whole structure, so padding has to be cleared as well.
    EXPECT_EQ(sizeof *table, (size_t)std::count(bytes, bytes + sizeof *table, 0));
}

// Both hosts declare the same ten records: five knob and five button variables. When the second
// goes, the list must be back at ten, in the same order.
TEST_F(DialbankInterface, TheDestructorWithdrawsExactlyItsOwnVariables)
{
    const std::vector<std::string> declared = ListedVariables();
    ASSERT_EQ(10u, declared.size());
    {
        TestDialbank second;
        second.DeclareVariables();
        EXPECT_EQ(20u, ListedVariables().size());
    }
    EXPECT_EQ(declared, ListedVariables());
}

TEST_F(DialbankInterface, RemovingAnIdDeclaredTwiceRemovesTheFirst)
{
    // Removal goes by id alone. The knob variable was declared before the button variable, so it
    // is the one that goes and Amplitude moves to the front.
    TSHWCP_UI_RemoveVariable(201);
    const std::vector<std::string> listed = ListedVariables();
    EXPECT_EQ("202:0:0:Amplitude", listed.at(0));
    EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), "201:1:0:Holding on"));
    TSHWCP_UI_AddVariable(201, 0, 0, "Holding");   // the host removes it once more
}
