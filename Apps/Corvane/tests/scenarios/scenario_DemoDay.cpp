// A day on the demo amplifier: a configuration saved, holding changed and the saved file dropped
// on the window, modes by clicks and keys with the scope program following, the audio muted and
// the automatic switching options looked at, a glider's sensitivity and the scaled-output tab
// chosen, then the program closed and started again as it was left.
#include "ScenarioSupport.h"

#include <commctrl.h>
#include <prsht.h>
#include <stdlib.h>

#include "RegistryDump.h"
#include "resource.h"

namespace {

const char kMainCaption[] = "Corvane 417A";
const char kConfigFolder[] = "C:\\cfg";
const char kConfigFile[] = "C:\\cfg\\day.ccf";
const int kHoldingGlider = 1301;
const int kOutputGainKnob = 6;
const char kSavedLevel[] = "<I0H1600>";  // 5 nA
const char kOtherLevel[] = "<I0H640>";   // 2 nA
const int kFileNameBox = 0x47C;    // the file dialogs' name box
const int kMuteCheck = 1600;       // the Options sheet's Audio page
const int kAutoTab = 1;
const int kAutoTevc = 2230;        // the Auto page's target "TEVC"
const int kCoarse = 5;             // the sensitivity "x5 Coarse": five fine steps a step

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
        ++count;
    return count;
}

// The last command of the trace that starts with the prefix ("<M0AE": channel 1's automatic
// switching), "" when there is none.
std::string LastCommand(const std::string& trace, const std::string& prefix)
{
    const size_t at = trace.rfind(prefix);
    if (at == std::string::npos)
        return "";
    const size_t end = trace.find('>', at);
    return trace.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
}

// What the user sees of the window's state, for comparing two sessions.
struct WindowState
{
    RECT rect;
    std::vector<int> checkedModes;
    int page;
    int outputTab;
    bool operator==(const WindowState& o) const
    {
        return EqualRect(&rect, &o.rect) && checkedModes == o.checkedModes && page == o.page &&
               outputTab == o.outputTab;
    }
};
std::ostream& operator<<(std::ostream& out, const WindowState& s)
{
    out << "rect " << s.rect.left << "," << s.rect.top << "-" << s.rect.right << ","
        << s.rect.bottom << " page " << s.page << " output tab " << s.outputTab << " modes";
    for (int id : s.checkedModes)
        out << " " << id;
    return out;
}

WindowState StateOf(HWND main)
{
    WindowState state = {};
    GetWindowRect(main, &state.rect);
    for (int id = IDC_MODE_1_IZERO; id <= IDC_MODE_2_TEVC; ++id)
        if (IsChecked(main, id))
            state.checkedModes.push_back(id);
    state.page = SelectedTab(ModeSheet(main));
    state.outputTab = (int)SendMessageA(OutputTabs(main), TCM_GETCURSEL, 0, 0);
    return state;
}

class DemoDay : public Scenario
{
protected:
    void SetUp() override
    {
        Scenario::SetUp();
        PrepareProgram(m_program, "demo");
        // Empty settings but for the Dialbank panel's port.
        m_program.WriteSetting("Settings", "Dialbank ID", "COM3");
        CreateDirectoryA(kConfigFolder, NULL);
        DeleteFileA(kConfigFile);
    }
    void TearDown() override
    {
        if (m_program.Process() != NULL)
            m_program.WaitForExit(0);
        DeleteFileA(kConfigFile);
        RemoveDirectoryA(kConfigFolder);
        Scenario::TearDown();
    }

    // The holding glider of the page clicked and a level typed into it (nA), then Enter.
    void TypeHoldingLevel(HWND page, WORD digit)
    {
        ASSERT_TRUE(ClickControl(GetDlgItem(page, kHoldingGlider)));
        PressKeys(page, {digit});
        PressKeys(page, {VK_RETURN});
    }

    // The holding glider of the page shown clicked and stepped once up (the Up key): how far the
    // level written to the amplifier moved.
    void StepHolding(HWND main, int* moved)
    {
        HWND glider = GetDlgItem(ShownPage(ModeSheet(main)), kHoldingGlider);
        ASSERT_TRUE(ClickControl(glider));
        const std::string trace = TraceText();
        const size_t writes = CountOf(trace, "<I0H");
        const int before = atoi(LastCommand(trace, "<I0H").c_str() + 4);
        PressKeys(main, {VK_UP});
        ASSERT_TRUE(WaitFor([&] { return CountOf(TraceText(), "<I0H") > writes; },
                            "a holding level for the Up key"));
        *moved = atoi(LastCommand(TraceText(), "<I0H").c_str() + 4) - before;
    }

    // "x5 Coarse" chosen from the holding glider's sensitivity menu (a right click), by keys.
    void MakeHoldingCoarse(HWND main)
    {
        ASSERT_TRUE(RightClickControl(GetDlgItem(ShownPage(ModeSheet(main)), kHoldingGlider)));
        HWND menu = m_program.WaitForWindow("#32768", "");
        ASSERT_NE(nullptr, menu) << "the sensitivity menu";
        TypeKeys({VK_END});
        TypeKeys({VK_RETURN});
        ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(menu); }, "the menu closed"));
    }

    // The glider sensitivities the program stored.
    std::string StoredSensitivities() const
    {
        return DumpRegistryTree(HKEY_CURRENT_USER, "Software\\" + m_program.RegistryRoot() +
                                                       "\\Corvane 417A Commander\\GldrSensitivity");
    }

    bool ScopeLogged(const std::string& line)
    {
        for (const std::string& logged : ScopeLog())
            if (logged == line)
                return true;
        return false;
    }

    CProgramRunner m_program{CProgramRunner::DemoLayout};
};

TEST_F(DemoDay, ADayOnTheDemoAmplifier)
{
    // An acquisition program runs before the control program starts: it learns of it from the
    // reconnect broadcast and subscribes to both channels.
    CTelegraphClientProcess client;
    ASSERT_TRUE(client.Start(NULL, 2, TestBinFolder() + "simamp\\")) << "the telegraph client";
    ASSERT_TRUE(m_program.Start("/D"));
    HWND main = m_program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main) << "the main window";
    // The window is built once the program waits for input.
    WaitForInputIdle(m_program.Process(), kScenarioDeadline);
    ASSERT_TRUE(SubscribeAfterReconnect(client, main, 2));

    // Holding on by its check box on the current-clamp page, its level typed (5 nA, the
    // amplifier's 1600 of 32000 for 100 nA); a configuration saved through the Save
    // Configuration dialog (F5); another level typed.
    ASSERT_TRUE(SwitchHoldingOn(main));
    HWND page = ShownPage(ModeSheet(main));
    TypeHoldingLevel(page, '5');
    ASSERT_TRUE(WaitFor([&] { return CountOf(TraceText(), kSavedLevel) == 1; }, kSavedLevel));
    PressKeys(main, {VK_F5});
    HWND save = m_program.WaitForWindow("#32770", "Save Configuration");
    ASSERT_NE(nullptr, save) << "the Save Configuration dialog";
    ASSERT_TRUE(SetDlgItemTextA(save, kFileNameBox, kConfigFile));
    CProgramRunner::Press(save, IDOK);
    ASSERT_TRUE(WaitFor([] { return ScratchFolder::Exists(kConfigFile); }, "day.ccf written"));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(save); }, "the dialog closed"));
    TypeHoldingLevel(page, '2');
    ASSERT_TRUE(WaitFor([&] { return CountOf(TraceText(), kOtherLevel) == 1; }, kOtherLevel));

    // day.ccf dropped on the window: the saved level goes out again.
    ASSERT_TRUE(DropFiles(m_program, {kConfigFile}));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(page); }, "the window rebuilt after the load"));
    ASSERT_TRUE(WaitFor([&] { return CountOf(TraceText(), kSavedLevel) >= 2; },
                        std::string("the saved level again: ") + kSavedLevel));
    ASSERT_TRUE(WaitFor(
        [&] {
            HWND shown = ShownPage(ModeSheet(main));
            return shown != NULL && IsChecked(shown, kHoldingCheck);
        },
        "the holding check box on after the load"));

    // Channel 1 to IC, then DCC, by clicks: the scope program starts on the electrode voltage.
    ASSERT_TRUE(ClickControl(GetDlgItem(main, IDC_MODE_1_ICLAMP)));
    ASSERT_TRUE(WaitFor([&] { return IsChecked(main, IDC_MODE_1_ICLAMP); }, "IC of channel 1"));
    EXPECT_EQ(0, ScopeStarts());
    ASSERT_TRUE(ClickControl(GetDlgItem(main, IDC_MODE_1_DCC)));
    ASSERT_TRUE(WaitFor([&] { return IsChecked(main, IDC_MODE_1_DCC); }, "DCC of channel 1"));
    ASSERT_TRUE(WaitFor([&] { return ScopeLogged("argv[1] /tElectrode Voltage Monitor"); },
                        "the scope program started on the electrode voltage"));
    ASSERT_TRUE(WaitFor([&] { return PacketMode(PacketsTo(client, 0).back()) == 2; },
                        "a packet of channel 1 in DCC (mode 2)"));

    // dSEVC by Ctrl+S, then IC by Ctrl+I: the scope program is asked to close.
    PressKeys(main, {VK_CONTROL, 'S'});
    ASSERT_TRUE(WaitFor([&] { return IsChecked(main, IDC_MODE_1_DSEVC); }, "dSEVC by Ctrl+S"));
    PressKeys(main, {VK_CONTROL, 'I'});
    ASSERT_TRUE(WaitFor([&] { return IsChecked(main, IDC_MODE_1_ICLAMP); }, "IC by Ctrl+I"));
    ASSERT_TRUE(WaitFor([&] { return ScopeLogged("close-request"); },
                        "the scope program asked to close"));
    EXPECT_EQ(1, ScopeStarts());

    // The panel's "Output Gain" knob (knob 7 by default) turned 2 clicks up: the client gets the
    // new gain of channel 1.
    const double gainBefore = PacketGain(PacketsTo(client, 0).back());
    TurnPanelKnob(kOutputGainKnob, 2);
    ASSERT_TRUE(WaitFor([&] { return PacketGain(PacketsTo(client, 0).back()) > gainBefore; },
                        "a packet of channel 1 with a higher gain"));

    // Options → Audio (F9): mute on; → Auto: TEVC; closed: channel 1's automatic switching,
    // switched on before and off while the sheet is open, is on again, channel 2's still off.
    ASSERT_TRUE(ClickControl(GetDlgItem(main, IDC_EXTERNAL_MODE_1)));
    ASSERT_TRUE(WaitFor([&] { return LastCommand(TraceText(), "<M0AE") == "<M0AE1>"; },
                        "automatic switching of channel 1 on"));
    PressKeys(main, {VK_F9});
    HWND options = m_program.WaitForWindow("#32770", "Options");
    ASSERT_NE(nullptr, options) << "the Options sheet";
    ASSERT_TRUE(WaitFor([&] { return LastCommand(TraceText(), "<M0AE") == "<M0AE0>"; },
                        "automatic switching off while the sheet is open"));
    auto currentPage = [&] { return (HWND)SendMessageA(options, PSM_GETCURRENTPAGEHWND, 0, 0); };
    // The audio starts muted (the amplifier's default); heard for a moment, then muted again.
    HWND audio = currentPage();
    ASSERT_TRUE(WaitFor([&] { return IsChecked(audio, kMuteCheck); }, "Mute checked at first"));
    ASSERT_TRUE(ClickControl(GetDlgItem(audio, kMuteCheck)));
    ASSERT_TRUE(WaitFor([&] { return !IsChecked(audio, kMuteCheck) &&
                                     LastCommand(TraceText(), "<AV") > "<AV0>"; },
                        "Mute clear and the audio gain sent"));
    ASSERT_TRUE(ClickControl(GetDlgItem(audio, kMuteCheck)));
    ASSERT_TRUE(WaitFor([&] { return IsChecked(audio, kMuteCheck) &&
                                     LastCommand(TraceText(), "<AV") == "<AV0>"; },
                        "Mute checked and the audio gain 0"));
    ASSERT_TRUE(ClickTab((HWND)SendMessageA(options, PSM_GETTABCONTROL, 0, 0), kAutoTab));
    ASSERT_TRUE(WaitFor([&] { return VisibleItem(currentPage(), kAutoTevc) != NULL; }, "the Auto page"));
    HWND autoPage = currentPage();
    ASSERT_TRUE(ClickControl(GetDlgItem(autoPage, kAutoTevc)));
    ASSERT_TRUE(WaitFor([&] { return IsChecked(autoPage, kAutoTevc); }, "TEVC chosen"));
    ASSERT_TRUE(ClickControl(GetDlgItem(options, IDCANCEL)));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(options); }, "the sheet closed"));
    ASSERT_TRUE(WaitFor([&] { return LastCommand(TraceText(), "<M0AE") == "<M0AE1>"; },
                        "automatic switching of channel 1 on again"));
    EXPECT_EQ("<M1AE0>", LastCommand(TraceText(), "<M1AE")) << "channel 2's automatic switching";
    EXPECT_TRUE(IsChecked(main, IDC_EXTERNAL_MODE_1));
    EXPECT_FALSE(IsChecked(main, IDC_EXTERNAL_MODE_2));
    // Switched off again by its check box.
    ASSERT_TRUE(ClickControl(GetDlgItem(main, IDC_EXTERNAL_MODE_1)));
    ASSERT_TRUE(WaitFor([&] { return LastCommand(TraceText(), "<M0AE") == "<M0AE0>" &&
                                     !IsChecked(main, IDC_EXTERNAL_MODE_1); },
                        "automatic switching of channel 1 off"));

    // The holding glider's sensitivity: a fine step, then "x5 Coarse" makes a step five times it.
    int fineStep = 0, coarseStep = 0;
    ASSERT_NO_FATAL_FAILURE(StepHolding(main, &fineStep));
    ASSERT_GT(fineStep, 0);
    ASSERT_NO_FATAL_FAILURE(MakeHoldingCoarse(main));
    ASSERT_NO_FATAL_FAILURE(StepHolding(main, &coarseStep));
    EXPECT_EQ(kCoarse * fineStep, coarseStep);

    // The scaled-output sheet's second tab, channel 2's output.
    ASSERT_TRUE(ClickTab(OutputTabs(main), 1));

    // Always on top (F3; this Wine does not show the topmost state in the window's style, the
    // setting tells), the window moved; then closed.
    PressKeys(main, {VK_F3});
    SetWindowPos(main, NULL, 41, 27, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitFor([&] { RECT r; GetWindowRect(main, &r); return r.left == 41 && r.top == 27; },
                        "the window moved"));
    const WindowState before = StateOf(main);
    const ReceivedPacket lastPackets[2] = {PacketsTo(client, 0).back(), PacketsTo(client, 1).back()};
    CProgramRunner::Close(main);
    ASSERT_TRUE(m_program.WaitForExit()) << "the program closing";
    EXPECT_EQ(0u, m_program.ExitCode());
    EXPECT_EQ("TRUE", m_program.Setting("Settings", "Always On Top"));
    EXPECT_EQ("0", m_program.Setting("Demo\\SYSTEM", "TSC_PROP_AUDIO_ENBL")) << "muted";
    const std::string sensitivities = StoredSensitivities();
    EXPECT_NE(std::string::npos, sensitivities.find("Channel1\\CtrlID_1301=2")) << sensitivities;

    // Started again (the stored choice opens the demo): as it was left.
    ASSERT_TRUE(m_program.Start(""));
    main = m_program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main) << "the main window after the restart";
    ASSERT_TRUE(WaitFor([&] { return StateOf(main) == before; }, "the window as it was left"))
        << StateOf(main) << "\nbefore: " << before;
    // The client subscribes again on the new broadcast: the packets are those of before.
    ASSERT_TRUE(SubscribeAfterReconnect(client, main, 4));
    for (int window = 0; window < 2; ++window)
        EXPECT_EQ(lastPackets[window].bytes, PacketsTo(client, window).back().bytes)
            << "channel " << window + 1;
    // The holding glider still steps coarsely.
    int restartedStep = 0;
    ASSERT_NO_FATAL_FAILURE(StepHolding(main, &restartedStep));
    EXPECT_EQ(coarseStep, restartedStep);
    CProgramRunner::Close(main);
    ASSERT_TRUE(m_program.WaitForExit()) << "the program closing again";
    EXPECT_EQ("TRUE", m_program.Setting("Settings", "Always On Top"));
    EXPECT_EQ("0", m_program.Setting("Demo\\SYSTEM", "TSC_PROP_AUDIO_ENBL")) << "still muted";
    EXPECT_EQ(sensitivities, StoredSensitivities());
}

// The focus stays on the DCC button clicked last while Ctrl+I selects IC; another window in front,
// then the program's again, gives the focus back to DCC: the mode stays IC.
TEST_F(DemoDay, ModeStaysWhenTheWindowIsActivatedAgain)
{
    ASSERT_TRUE(m_program.Start("/D"));
    HWND main = m_program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main) << "the main window";
    ASSERT_TRUE(ClickControl(GetDlgItem(main, IDC_MODE_1_DCC)));
    ASSERT_TRUE(WaitFor([&] { return IsChecked(main, IDC_MODE_1_DCC); }, "DCC of channel 1"));
    PressKeys(main, {VK_CONTROL, 'I'});
    ASSERT_TRUE(WaitFor([&] { return IsChecked(main, IDC_MODE_1_ICLAMP); }, "IC by Ctrl+I"));
    const size_t modeCommands = CountOf(TraceText(), "<M0C");

    HWND other = CreateWindowA("STATIC", "another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500,
                               400, 200, 100, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, other);
    SetForegroundWindow(other);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == other; }, "the other window in front"));
    SetForegroundWindow(main);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == main; }, "the program in front again"));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
    EXPECT_TRUE(IsChecked(main, IDC_MODE_1_ICLAMP));
    EXPECT_FALSE(IsChecked(main, IDC_MODE_1_DCC));
    EXPECT_EQ(modeCommands, CountOf(TraceText(), "<M0C")) << "a mode command on activation";
    DestroyWindow(other);
    CProgramRunner::Close(main);
    ASSERT_TRUE(m_program.WaitForExit()) << "the program closing";
}

}  // namespace
