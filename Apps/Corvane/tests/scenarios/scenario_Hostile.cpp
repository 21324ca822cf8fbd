// Everything hostile at once on the demo amplifier, while an acquisition program and the knob
// panel work as usual: random messages from another process, a stranger's panel disconnect
// notice, a forged drop, a stranger's scope close notice, a telegraph subscriber that hangs, and
// a configuration file of random bytes dropped on the window. The program lives through it,
// still tells the client the truth, and saves at close what was set before.
#include "ScenarioSupport.h"

#include <stdlib.h>

#include <random>

#include "ChildProcess.h"
#include "SheetDriver.h"
#include "SimulatedPorts.h"

namespace {

const int kHoldingGlider = 1301;
const int kOutputGainKnob = 6;     // the only knob left assigned
// How long the hostile senders run: two minutes (the test's own time-out allows for it).
const DWORD kHostileMs = 120000;

// A driver that still polls sends a command within this time: a cycle is a 100 ms pause, two
// exchanges of a few hundred ms at most, and the events' messages to a window that a hung
// telegraph subscriber can keep busy for a second.
const DWORD kStillAskedMs = 5000;

// For a panel given up: what its port received, on the ports' clock from the first command on,
// so that a failure tells a driver that stopped asking from one that asked and was not answered.
std::string PanelPortTimes()
{
    const std::vector<SimPorts::Command> log = SimPorts::Log(3);
    if (log.empty())
        return "the panel's port received nothing";
    std::string text = "the panel's port received " + std::to_string(log.size()) + " commands";
    if (log.size() > 1) {
        size_t longest = 0;  // the silence after this command
        for (size_t i = 1; i + 1 < log.size(); ++i)
            if (log[i + 1].ms - log[i].ms > log[longest + 1].ms - log[longest].ms)
                longest = i;
        text += "; the longest silence " + std::to_string((int)(log[longest + 1].ms - log[longest].ms)) +
                " ms, after " + std::to_string((int)(log[longest].ms - log[0].ms)) + " ms";
    }
    text += "; the last:";
    for (size_t i = log.size() > 6 ? log.size() - 6 : 0; i < log.size(); ++i)
        text += " " + std::to_string((int)(log[i].ms - log[0].ms)) + " " + log[i].text;
    // A driver that still asks has not given the panel up: then the button says something else.
    const DWORD start = GetTickCount();
    bool asked = false;
    while (!asked && GetTickCount() - start < kStillAskedMs) {
        Sleep(50);
        asked = SimPorts::Log(3).size() > log.size();
    }
    text += asked ? "; the driver still asks the panel" : "; the driver asks the panel no more";
    return text;
}

class Hostile : public Scenario
{
protected:
    void SetUp() override
    {
        Scenario::SetUp();
        PrepareProgram(m_program, "demo");
        m_program.WriteSetting("Settings", "Dialbank ID", kPanelPortName);
        // Knob and button messages from the random sender must not change what the scenario
        // checks: every panel control but the output gain knob is disabled.
        for (int i = 0; i < 8; ++i) {
            const std::string index = std::to_string(i);
            for (const char* page : {"Demo\\DIALBANK_ICLAMP", "Demo\\DIALBANK_VCLAMP"}) {
                m_program.WriteSetting(page, ("BUTTON_" + index).c_str(), "1");
                if (i != kOutputGainKnob)
                    m_program.WriteSetting(page, ("KNOB_" + index).c_str(), "1");
            }
        }
    }
    void TearDown() override
    {
        if (m_fuzz.hProcess != NULL) {
            TerminateProcess(m_fuzz.hProcess, 1);
            DWORD ignored = 0;
            WaitForChildExit(m_fuzz, INFINITE, &ignored);
        }
        if (m_program.Process() != NULL && IsWindow(m_main)) {
            CProgramRunner::Close(m_main);
            EXPECT_TRUE(m_program.WaitForExit()) << "the program closing";
        }
        Scenario::TearDown();
    }

    std::string Send(const std::string& message, const std::string& wParam, const std::string& lParam)
    {
        DWORD exitCode = RunSender(m_main, "send " + message + " " + wParam + " " + lParam);
        return exitCode == 0 ? "" : message + " was not answered";
    }

    CProgramRunner m_program{CProgramRunner::DemoLayout};
    HWND m_main = NULL;
    PROCESS_INFORMATION m_fuzz = {};
};

TEST_F(Hostile, EverythingAtOnce)
{
    CTelegraphClientProcess client, hung;
    const std::string clientFolder = TestBinFolder() + "simamp\\";
    ASSERT_TRUE(client.Start(NULL, 2, clientFolder)) << "the telegraph client";
    ASSERT_TRUE(hung.Start(NULL, 1, clientFolder)) << "the hanging subscriber";
    ASSERT_TRUE(m_program.Start("/D"));
    m_main = m_program.WaitForWindow(NULL, kDemoCaption);
    ASSERT_NE(nullptr, m_main) << "the main window";
    ASSERT_TRUE(SubscribeAfterReconnect(client, m_main, 2));
    HWND configure = GetDlgItem(m_main, ID_MAIN_CONFIG_DIALBANK);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(configure) != FALSE; }, "the panel open"));

    // Set before: holding on at 5 nA.
    ASSERT_TRUE(SwitchHoldingOn(m_main));
    ASSERT_TRUE(ClickControl(GetDlgItem(ShownPage(ModeSheet(m_main)), kHoldingGlider)));
    PressKeys(m_main, {'5'});
    PressKeys(m_main, {VK_RETURN});
    ASSERT_TRUE(WaitFor([&] { return TraceText().find("<I0H1600>") != std::string::npos; },
                        "the holding level of 5 nA"));

    // A subscriber that stops taking messages for longer than the whole attack.
    ASSERT_TRUE(hung.Act(0, kServer, (LPARAM)m_main));
    ASSERT_TRUE(hung.Act(0, kOpen, 1 << 28));
    ASSERT_TRUE(hung.Act(0, kHang, kHostileMs + 60000));

    // The attack: random messages all along, the strangers' notices and the noise file once each,
    // while the panel's gain knob is turned and the client hears of it.
    m_fuzz = StartSender(m_main, "fuzz 7 100000000");
    ASSERT_NE(nullptr, m_fuzz.hProcess);
    EXPECT_EQ("", Send("TSHWCP_Disconnect", "own:COM3", "0")) << "a stranger's disconnect";
    EXPECT_EQ("", Send("WM_DROPFILES", "DEADBEEF", "0")) << "a forged drop";
    EXPECT_EQ("", Send("Corvane417ScopeClose", "0", "0")) << "a stranger's scope notice";
    std::mt19937 random(41);
    std::string bytes(4096, '\0');
    for (char& c : bytes)
        c = (char)random();
    ASSERT_TRUE(DropFiles(m_program, {m_scratch.WriteText("noise.ccf", bytes)}));
    ProgramBox box;
    ASSERT_TRUE(m_program.WaitForBox(&box)) << "the box about the noise file";
    CProgramRunner::Press(box.hWnd, box.buttons.empty() ? IDOK : box.buttons[0]);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box.hWnd); }, "the box answered"));

    const DWORD start = GetTickCount();
    for (int turn = 0; GetTickCount() - start < kHostileMs; ++turn) {
        SCOPED_TRACE("knob turn " + std::to_string(turn));
        const size_t packets = PacketsTo(client, 0).size();
        TurnPanelKnob(kOutputGainKnob, turn % 2 == 0 ? 1 : -1);
        ASSERT_TRUE(WaitFor([&] { return PacketsTo(client, 0).size() > packets; },
                            "a packet for the gain knob during the attack"));
        ASSERT_EQ(WAIT_TIMEOUT, WaitForSingleObject(m_program.Process(), 0)) << "the program ended";
        // At each turn, so that a panel given up shows within a turn of when it happened.
        ASSERT_TRUE(IsWindowEnabled(configure))
            << "the panel given up during the attack, " << GetTickCount() - start << " ms in; "
            << PanelPortTimes();
    }
    ASSERT_EQ(WAIT_TIMEOUT, WaitForSingleObject(m_fuzz.hProcess, 0)) << "the random sender ended early";
    TerminateProcess(m_fuzz.hProcess, 0);
    DWORD ignored = 0;
    WaitForChildExit(m_fuzz, INFINITE, &ignored);

    // Afterwards: alive, the panel still open, and the client told the truth on request.
    ASSERT_EQ(WAIT_TIMEOUT, WaitForSingleObject(m_program.Process(), 0)) << "the program ended";
    EXPECT_TRUE(IsWindowEnabled(configure)) << "the panel given up on a stranger's word; "
                                            << PanelPortTimes();
    const size_t packets = PacketsTo(client, 0).size();
    ASSERT_TRUE(client.Act(0, kRequest, 1 << 28));
    ASSERT_TRUE(WaitFor([&] { return PacketsTo(client, 0).size() > packets; }, "the requested packet"));
    const ReceivedPacket answer = PacketsTo(client, 0).back();
    ASSERT_EQ(256u, answer.bytes.size());
    EXPECT_EQ(1, PacketMode(answer)) << "channel 1 in I-Clamp";
    EXPECT_STREQ("Demo", (const char*)&answer.bytes[108]) << "the serial number";

    // Closed: what was set before is what is saved.
    CProgramRunner::Close(m_main);
    ASSERT_TRUE(m_program.WaitForExit()) << "the program closing";
    EXPECT_EQ(0u, m_program.ExitCode());
    EXPECT_EQ("1", m_program.Setting("Demo\\CHANNEL1_ICLAMP", "TSC_PROP_HOLDING_ENBL"));
    EXPECT_DOUBLE_EQ(5e-9, atof(m_program.Setting("Demo\\CHANNEL1_ICLAMP",
                                                  "TSC_PROP_HOLDING_LEVEL").c_str()));
}

}  // namespace
