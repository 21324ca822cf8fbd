// The poll cycle on the simulated amplifier, behind a stand-in main window that records what the
// cycle asks of it. Status bits of the meter frame: 0-3 headstages (channel 1, channel 2,
// auxiliary 1, auxiliary 2), 4 and 5 the automatic switches, 7 power failure, 8 and 9 oscillation.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "controller/PollCycle.h"
#include "controller/ScopeLink.h"
#include "ControllerTestSupport.h"
#include "MessageBoxWatcher.h"
#include "SimAmplifierControl.h"

namespace {

enum : UINT
{
    kHeadstage1 = 0x1,
    kHeadstage2 = 0x2,
    kAux1 = 0x4,
    kAux2 = 0x8,
    kSwitch1 = 0x10,
    kSwitch2 = 0x20,
    kPowerFail = 0x80,
    kOscillation1 = 0x100,
    kOscillation2 = 0x200
};

// The cycle as the window runs it, with the sounds it would play recorded.
class CRecordingPollCycle : public CPollCycle
{
public:
    using CPollCycle::CPollCycle;
    std::vector<BOOL> m_sounds;

protected:
    void PlayHeadstageSound(BOOL bPlugged) override { m_sounds.push_back(bPlugged); }
};

// A stand-in main window: a real window for the timer, the boxes and the enabled state; mode
// buttons as a map; the mode handlers set the mode and, as "Auto Launch Monitor" asks, start the
// scope program for dSEVC.
class CFakeMainWindow : public CPollView
{
public:
    CFakeMainWindow(CQM417Controller& controller, CScopeLink& scope)
        : m_controller(controller), m_scope(scope)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "PollTestMainWindow";
        RegisterClassA(&wc);
        m_hWnd = CreateWindowA(wc.lpszClassName, "main", WS_OVERLAPPED, 0, 0, 100, 100, NULL,
                               NULL, wc.hInstance, NULL);
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
        m_selected[0] = 1182;
        m_selected[1] = 1186;
    }
    ~CFakeMainWindow() override { DestroyWindow(m_hWnd); }

    HWND GetPollWindow() override { return m_hWnd; }
    void EnableModeButtons(int nChannel, BOOL bEnable) override { m_enabled[nChannel] = bEnable; }
    int GetSelectedModeButton(int nChannel) override { return m_selected[nChannel]; }
    void SelectModeButton(int nId) override
    {
        static const std::map<int, std::pair<UINT, UINT>> kModes = {
            {1181, {0, 0}}, {1182, {0, 1}}, {1183, {0, 2}}, {1184, {0, 4}},
            {1185, {1, 0}}, {1186, {1, 1}}, {1187, {1, 3}}, {1188, {1, 5}}};
        auto mode = kModes.at(nId);
        m_selected[mode.first] = nId;
        m_handled.push_back(nId);
        if (!m_controller.SetMode(mode.first, mode.second))
            m_controller.ShowError();
        if (nId == 1183 || nId == 1184)
            m_scope.Launch(m_hWnd, FALSE);
    }
    BOOL CheckCustomHeadstage(int nChannel) override
    {
        m_customChecks.push_back(nChannel);
        return TRUE;
    }
    void RebuildForHeadstages() override
    {
        ++m_nRebuilds;
        m_pPoll->Reset();
        m_pPoll->Start();
    }
    void ShowNoHeadstage(BOOL bShow) override { m_bNoHeadstage = bShow; }
    void ShowMeters() override
    {
        TSC_MeterData record;
        m_controller.GetMeterData(&record);
        m_shown.push_back(record.dValue[0]);
    }

    CPollCycle* m_pPoll = nullptr;
    HWND m_hWnd;
    std::map<int, BOOL> m_enabled;
    std::map<int, int> m_selected;
    std::vector<int> m_handled;
    std::vector<int> m_customChecks;
    int m_nRebuilds = 0;
    BOOL m_bNoHeadstage = FALSE;
    std::vector<double> m_shown;  // meter 0 of every refresh

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = (CFakeMainWindow*)GetWindowLongPtrA(hWnd, GWLP_USERDATA);
        if (message == WM_TIMER && self != nullptr && self->m_pPoll != nullptr &&
            self->m_pPoll->OnTimer(wParam))
            return 0;
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }

    CQM417Controller& m_controller;
    CScopeLink& m_scope;
};

class PollCycleTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        OpenAmplifier();
        m_scope.SetProgramPath("C:\\no such folder\\QM417Scope.exe");
        m_window.m_pPoll = &m_poll;
    }

    void TearDown() override
    {
        m_poll.Stop();
        ControllerTest::TearDown();
    }

    // The status word of the meter frame and the presence answer, as the amplifier reports both.
    void SetStatus(UINT status)
    {
        char text[64];
        snprintf(text, sizeof text, ";status=0x%04X", status);
        Sim("set serial=" + m_serial + text);
        snprintf(text, sizeof text, "%02X", status & 0xF);
        Sim("reply serial=" + m_serial + ";command=<DO?>;text=" + text);
    }
    void SetType(int input, const std::string& type)
    {
        Sim("reply serial=" + m_serial + ";command=<DH" + std::to_string(input) + "?>;text=" + type);
    }

    // Ticks until the cycle compares with a record of this status.
    void Settle(UINT status)
    {
        SetStatus(status);
        m_poll.Tick();
        m_poll.Tick();
        ASSERT_TRUE(m_poll.IsRecordValid());
        m_window.m_nRebuilds = 0;
        m_poll.m_sounds.clear();
        ClearSimLog();
    }

    // Safe on the box watcher's thread: the bus takes its own lock.
    static size_t SimLogLines()
    {
        std::string log = SimAmplifier("log");
        return (size_t)std::count(log.begin(), log.end(), '\n');
    }

    bool Wrote(const std::string& command)
    {
        auto writes = SimWrites();
        return std::find(writes.begin(), writes.end(), command) != writes.end();
    }

    CScopeLink m_scope{m_controller};
    CFakeMainWindow m_window{m_controller, m_scope};
    CRecordingPollCycle m_poll{m_controller, m_window, &m_scope};
};

TEST_P(PollCycleTest, MetersFollowTheAmplifierAndFailedReadsOnlyCountMisses)
{
    Sim("set serial=" + m_serial + ";m0=100;e0=0");
    m_poll.Tick();
    ASSERT_EQ(m_window.m_shown.size(), 1u);
    const double first = m_window.m_shown.back();

    // Reads that time out, come short or fail on the transport; a lost device is opened again
    // by the next transfer.
    const struct
    {
        const char* fault;
        int misses;
    } faults[] = {{"timeouts=1000", 2}, {"shortreads=1000", 2}, {"writeerrors=1000", 2},
                  {"disconnect=read", 1}};
    for (const auto& f : faults) {
        SCOPED_TRACE(f.fault);
        const size_t shown = m_window.m_shown.size();
        Sim("set serial=" + m_serial + ";m0=200;" + f.fault);
        CMessageBoxWatcher watcher;
        for (int i = 1; i <= f.misses; ++i) {
            m_poll.Tick();
            EXPECT_EQ(m_poll.GetMissedPolls(), i);
        }
        for (const SeenBox& box : watcher.Seen())
            ADD_FAILURE() << "box: " << box.text;
        EXPECT_EQ(m_window.m_shown.size(), shown);  // the meters keep what they showed
        Sim("set serial=" + m_serial + ";timeouts=0;shortreads=0;writeerrors=0;m0=100");
        m_poll.Tick();
        m_poll.Tick();
    }
    Sim("set serial=" + m_serial + ";m0=200");
    m_poll.Tick();
    EXPECT_EQ(m_poll.GetMissedPolls(), 0);
    EXPECT_NE(m_window.m_shown.back(), first);
}

TEST_P(PollCycleTest, APowerFailureShowsOneBoxPerEpisode)
{
    Settle(0x0F);
    m_poll.Start();
    // Each box stays open for several timer periods, so that ticks run inside it.
    CMessageBoxWatcher watcher(IDOK, GetCurrentThreadId(),
                               [](HWND) { Sleep(4 * CPollCycle::kPeriod); });
    SetStatus(0x0F | kPowerFail);
    for (int i = 0; i < 3; ++i)
        m_poll.Tick();
    ASSERT_EQ(watcher.Seen().size(), 1u);
    SetStatus(0x0F);
    m_poll.Tick();
    SetStatus(0x0F | kPowerFail);
    m_poll.Tick();
    m_poll.Tick();

    auto boxes = watcher.Seen();
    ASSERT_EQ(boxes.size(), 2u);
    for (const SeenBox& box : boxes) {
        EXPECT_EQ(box.text, "Corvane 417A power failed. Check power is connected.");
        EXPECT_EQ(box.icon, LoadIcon(NULL, IDI_ERROR));
    }
}

// A box that a tick opens itself may stay open for as long as nobody is at the rig: the ticks of
// the timer inside it still read the meters and stop the oscillation, and open no box on top.
struct BoxInTickCase
{
    const char* name;
    UINT before;  // presence the cycle has settled on
    UINT after;   // the status that opens the box
    const char* boxStart;
};

TEST_P(PollCycleTest, TicksInsideATicksOwnBoxStillStopOscillation)
{
    const BoxInTickCase cases[] = {
        {"power failure", 0x0F, 0x0F | kPowerFail, "Corvane 417A power failed."},
        {"RB-4 on the channel 1 input", 0x0E, 0x0F,
         "You have connected a RB-4 headstage to CHANNEL 1 HEADSTAGE input."},
    };
    for (const BoxInTickCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetType(0, "2");
        Settle(c.before);
        SetType(0, "4");
        m_poll.Start();
        // Inside the box the headstage oscillates; the killer's command must go out while the
        // box is still open. Five periods leave room for a late timer on a loaded machine.
        bool killedInBox = false;
        CMessageBoxWatcher watcher(IDOK, GetCurrentThreadId(), [&](HWND) {
            SetStatus(c.after | kOscillation1);
            const DWORD start = GetTickCount();
            while (!killedInBox && GetTickCount() - start < 5 * CPollCycle::kPeriod) {
                for (const std::string& write : SimLogWrites(SimAmplifier("log")))
                    killedInBox = killedInBox || write.rfind("<I0N", 0) == 0;
                Sleep(20);
            }
        });
        CRecordingClient client(m_controller);
        SetStatus(c.after);
        m_poll.Tick();
        m_poll.Stop();

        EXPECT_TRUE(killedInBox);
        const auto boxes = watcher.Seen();
        ASSERT_EQ(boxes.size(), 1u);  // none of the inner ticks opened one on top
        EXPECT_EQ(boxes[0].text.rfind(c.boxStart, 0), 0u) << boxes[0].text;
        EXPECT_NE(std::find(client.m_updates.begin(), client.m_updates.end(),
                            Update{HINT_CAPNEUT_KILLED, 0, TSC_MODE_ICLAMP}),
                  client.m_updates.end());
    }
}

// A headstage that goes while a tick's own box is open: the ticks inside the box leave it to the
// outer tick, which rebuilds once after the box; the ticks after it see nothing new.
TEST_P(PollCycleTest, AHeadstageUnpluggedWhileATicksOwnBoxIsOpenIsHandledOnce)
{
    Settle(0x0F);
    m_poll.Start();
    CMessageBoxWatcher watcher(IDOK, GetCurrentThreadId(), [&](HWND) {
        SetStatus(0x0D | kPowerFail);  // channel 2's headstage unplugged
        Sleep(4 * CPollCycle::kPeriod);
    });
    SetStatus(0x0F | kPowerFail);
    m_poll.Tick();
    m_poll.Stop();
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(m_window.m_nRebuilds, 1);
    EXPECT_EQ(m_poll.m_sounds, std::vector<BOOL>({FALSE}));

    m_poll.Tick();
    m_poll.Tick();
    EXPECT_EQ(m_window.m_nRebuilds, 1);
    EXPECT_EQ(m_poll.m_sounds, std::vector<BOOL>({FALSE}));
}

// A refusal box: how its text begins and ends (both carry the input's number).
struct RefusalBox
{
    std::string start;
    std::string end;
};

struct HeadstageCase
{
    const char* name;
    UINT before;               // presence bits the cycle has settled on
    UINT after;
    std::vector<std::pair<int, std::string>> types;  // <DHn?> answers after the change
    std::vector<BOOL> sounds;
    std::vector<std::string> typeReads;  // type queries sent
    std::vector<int> calibrated;         // channels checked for a custom headstage
    int rebuilds;
    std::vector<RefusalBox> boxes;
    BOOL noHeadstage;
};

TEST_P(PollCycleTest, HeadstageChanges)
{
    const HeadstageCase cases[] = {
        {"PH-4 plugged on channel 2", 0x0D, 0x0F, {{1, "2"}}, {TRUE}, {"<DH1?>"}, {1}, 1, {}, FALSE},
        {"channel 2 unplugged, channel 1 absent", 0x0E, 0x0C, {}, {FALSE}, {}, {1}, 1, {}, TRUE},
        {"RB-4 on the channel 1 input", 0x0E, 0x0F, {{0, "4"}}, {TRUE}, {"<DH0?>"}, {}, 0,
         {{"You have connected a RB-4 headstage to CHANNEL 1 HEADSTAGE input.",
           "adapter cable to CHANNEL 1 HEADSTAGE."}},
         FALSE},
        {"unknown type on auxiliary 1", 0x0B, 0x0F, {{2, "9"}}, {TRUE}, {"<DH2?>"}, {}, 0,
         {{"You have connected an unknown headstage to the AUXILIARY 1 HEADSTAGE input.",
           "RB-4 headstage to AUXILIARY 1 HEADSTAGE."}},
         FALSE},
        {"auxiliary 2 plugged", 0x07, 0x0F, {{3, "4"}}, {TRUE}, {"<DH3?>"}, {}, 1, {}, FALSE},
        {"channel 1 refused while channel 2 is plugged", 0x0C, 0x0F, {{0, "9"}, {1, "2"}},
         {TRUE, TRUE}, {"<DH0?>", "<DH1?>"}, {1}, 1,
         {{"You have connected an unknown headstage to the CHANNEL 1 HEADSTAGE input.",
           "adapter cable to CHANNEL 1 HEADSTAGE."}},
         FALSE},
    };
    for (const HeadstageCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetType(0, "2");
        SetType(1, "3");
        SetType(2, "2");
        SetType(3, "4");
        Settle(c.before);
        m_window.m_customChecks.clear();
        for (const auto& type : c.types)
            SetType(type.first, type.second);
        SetStatus(c.after);
        CMessageBoxWatcher watcher;
        m_poll.Tick();

        EXPECT_EQ(m_poll.m_sounds, c.sounds);
        auto writes = SimWrites();
        std::vector<std::string> typeReads;
        for (const std::string& write : writes)
            if (write.rfind("<DH", 0) == 0)
                typeReads.push_back(write);
        EXPECT_EQ(typeReads, c.typeReads);
        EXPECT_EQ(m_window.m_customChecks, c.calibrated);
        EXPECT_EQ(m_window.m_nRebuilds, c.rebuilds);
        EXPECT_EQ(m_window.m_bNoHeadstage, c.noHeadstage);
        auto boxes = watcher.Seen();
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            const std::string& text = boxes[i].text;
            const RefusalBox& expected = c.boxes[i];
            EXPECT_EQ(text.rfind(expected.start, 0), 0u) << text;
            ASSERT_GE(text.size(), expected.end.size());
            EXPECT_EQ(text.substr(text.size() - expected.end.size()), expected.end) << text;
            EXPECT_EQ(boxes[i].icon, LoadIcon(NULL, IDI_ERROR));
        }
        // Reported once: the next tick sees nothing new.
        m_poll.m_sounds.clear();
        m_poll.Tick();
        EXPECT_TRUE(m_poll.m_sounds.empty());
        EXPECT_EQ(watcher.Seen().size(), c.boxes.size());
    }
}

TEST_P(PollCycleTest, AChangeWhileTheWindowIsBusyWaitsForItAndIsHandledOnce)
{
    Sim("set serial=" + m_serial + ";m0=100;e0=0");
    Settle(0x0D);
    SetType(1, "2");
    SetStatus(0x0F);
    Sim("set serial=" + m_serial + ";m0=200");
    EnableWindow(m_window.m_hWnd, FALSE);  // as while a box or dialog of the window is open
    m_poll.Tick();
    m_poll.Tick();
    EXPECT_EQ(m_window.m_nRebuilds, 0);
    EXPECT_TRUE(m_poll.m_sounds.empty());
    ASSERT_EQ(m_window.m_shown.size(), 4u);  // the meters go on
    EXPECT_NE(m_window.m_shown[3], m_window.m_shown[1]);

    EnableWindow(m_window.m_hWnd, TRUE);
    m_poll.Tick();
    m_poll.Tick();
    EXPECT_EQ(m_window.m_nRebuilds, 1);
    EXPECT_EQ(m_poll.m_sounds, std::vector<BOOL>({TRUE}));
}

// What protects the cell does not wait for the window: the oscillation is handled on the tick
// that reads it, and a power failure that began and ended meanwhile is told once the window is
// free, in one box.
TEST_P(PollCycleTest, WhileTheWindowIsBusyOscillationIsHandledAndAPowerFailureIsKept)
{
    Settle(0x0F);
    CRecordingClient client(m_controller);
    CMessageBoxWatcher watcher;
    EnableWindow(m_window.m_hWnd, FALSE);  // as while a box or dialog of the window is open
    SetStatus(0x0F | kOscillation1 | kPowerFail);
    m_poll.Tick();
    SetStatus(0x0F);
    m_poll.Tick();
    std::vector<Update> killed;
    for (const Update& update : client.m_updates)
        if (update.hint == HINT_CAPNEUT_KILLED)
            killed.push_back(update);
    EXPECT_EQ(killed, std::vector<Update>({{HINT_CAPNEUT_KILLED, 0, TSC_MODE_ICLAMP}}));
    EXPECT_TRUE(watcher.Seen().empty());

    EnableWindow(m_window.m_hWnd, TRUE);
    m_poll.Tick();
    m_poll.Tick();
    auto boxes = watcher.Seen();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Corvane 417A power failed. Check power is connected.");
}

// A failed meter read is counted and nothing else: the next good tick shows no box for it.
TEST_P(PollCycleTest, AFailedReadLeavesNoErrorForTheTicksAfterIt)
{
    for (const char* fault : {"timeouts=1000", "shortreads=1000", "writeerrors=1000"}) {
        SCOPED_TRACE(fault);
        Settle(0x0F);
        Sim("set serial=" + m_serial + ";" + fault);
        m_poll.Tick();
        ASSERT_EQ(m_poll.GetMissedPolls(), 1);
        Sim("set serial=" + m_serial + ";timeouts=0;shortreads=0;writeerrors=0");
        CMessageBoxWatcher watcher;
        m_poll.Tick();
        m_poll.Tick();
        EXPECT_EQ(m_poll.GetMissedPolls(), 0);
        for (const SeenBox& box : watcher.Seen())
            ADD_FAILURE() << "box: " << box.text;
    }
}

TEST_P(PollCycleTest, ModeButtonsFollowTheAutomaticSwitchWithoutCommandsOrScope)
{
    ASSERT_TRUE(m_controller.SetAutoEnable(TRUE, 0));
    ASSERT_TRUE(m_controller.SetAutoICReturn(1, 0));
    // The scope shows the scaled output: a launch for dSEVC would route the electrode voltage.
    ASSERT_TRUE(m_controller.SetScopeMode(1));
    Settle(0x0F);
    EXPECT_FALSE(m_window.m_enabled[0]);
    EXPECT_TRUE(m_window.m_enabled[1]);

    SetStatus(0x0F | kSwitch1);
    for (int i = 0; i < 3 && m_window.m_selected[0] != 1184; ++i)
        m_poll.Tick();
    EXPECT_EQ(m_window.m_selected[0], 1184);
    EXPECT_EQ(m_window.m_handled, std::vector<int>({1184}));
    UINT mode = 0;
    ASSERT_TRUE(m_controller.GetMode(0, &mode));
    EXPECT_EQ(mode, (UINT)TSC_MODE_DSEVC);  // the model follows
    // Only the meter, presence and switch queries went out: no mode and no scope-mode command.
    for (const std::string& write : SimWrites())
        EXPECT_EQ(write.find("<M0"), std::string::npos) << write;
    UINT scopeMode = 0;
    ASSERT_TRUE(m_controller.GetScopeMode(&scopeMode));
    EXPECT_EQ(scopeMode, 1u);

    // The amplifier and the scope link take commands again afterwards.
    ClearSimLog();
    m_scope.Launch(m_window.m_hWnd, FALSE);
    EXPECT_TRUE(Wrote("<M0S0>"));

    SetStatus(0x0F);
    for (int i = 0; i < 3 && m_window.m_selected[0] != 1182; ++i)
        m_poll.Tick();
    EXPECT_EQ(m_window.m_selected[0], 1182);
}

struct OscillationCase
{
    UINT status;
    Update expected;
};

TEST_P(PollCycleTest, OscillationIsHandledForTheChannelAndModeTheHeadstageServes)
{
    const OscillationCase cases[] = {
        {kOscillation1, {HINT_CAPNEUT_KILLED, 0, TSC_MODE_ICLAMP}},
        {kOscillation1 | kSwitch1, {HINT_LOOP_GAIN_REREAD, 0, TSC_MODE_DSEVC}},
        {kOscillation1 | kSwitch2, {HINT_LOOP_GAIN_REREAD, 1, TSC_MODE_TEVC}},
        {kOscillation2, {HINT_CAPNEUT_KILLED, 1, TSC_MODE_ICLAMP}},
    };
    Settle(0x0F);
    for (const OscillationCase& c : cases) {
        SCOPED_TRACE(c.status);
        SetStatus(0x0F | c.status);
        CRecordingClient client(m_controller);
        m_poll.Tick();
        std::vector<Update> oscillation;
        for (const Update& update : client.m_updates)
            if (update.hint >= HINT_LOOP_GAIN_REREAD && update.hint <= HINT_CAPNEUT_LEVEL_REREAD)
                oscillation.push_back(update);
        EXPECT_EQ(oscillation, std::vector<Update>({c.expected}));
    }
}

INSTANTIATE_TEST_SUITE_P(Amplifier, PollCycleTest, ::testing::Values(Amplifier::Simulated),
                         AmplifierName);

}  // namespace
