// The main window's poll timer and its part of the scope-program link, on the simulated
// amplifier, with the stand-in scope program.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsHost.h"
#include "ControllerTestSupport.h"
#include "app/CorvaneApp.h"
#include "mainwindow/CorvaneDlg.h"
#include "MessageBoxWatcher.h"
#include "controller/RegisteredMessages.h"
#include "controller/ScopeLink.h"
#include "ScopeStubFolder.h"
#include "resource.h"

namespace {

const int kMeterIds[4] = {IDC_METER_0, IDC_METER_1, IDC_METER_2, IDC_METER_3};

// The poll timer never lets the window fall quiet: waits are for a time, or for what it shows.
void PumpFor(CWnd& window, DWORD ms)
{
    PumpUntil(window, [] { return false; }, ms);
}

class MainWindowPoll : public ControllerTest
{
protected:
    CCorvaneApp& App() { return *GetCorvaneApp(); }
    CScopeLink& Scope() { return App().GetScopeLink(); }

    void Open()
    {
        ControllerTest::OpenAmplifier(SimAmplifierSetup(), &App().GetController());
        App().SetDialbankId("(None)");  // no scan of the COM ports for a panel
        m_dlg.reset(new CCorvaneDlg(&App()));
        ASSERT_TRUE(m_dlg->Create(IDD_CORVANE_DIALOG));
        App().m_pMainWnd = m_dlg.get();
        PumpFor(*m_dlg, 200);
        ASSERT_TRUE(Scope().SetProgramPath(m_stub.Program().c_str()));
    }
    void TearDown() override
    {
        if (Scope().GetThread() != 0 && Scope().Close())
            m_stub.WaitForLine("close-request");
        Scope().SetThread(0);
        App().SetAutoLaunchMonitor(TRUE);
        App().m_pMainWnd = NULL;
        m_dlg.reset();
        App().GetController().CloseDevice();
        ControllerTest::TearDown();
    }

    std::vector<std::vector<COLORREF>> MeterPixels()
    {
        std::vector<std::vector<COLORREF>> pixels;
        for (int id : kMeterIds)
            pixels.push_back(ClientPixels(::GetDlgItem(m_dlg->m_hWnd, id)));
        return pixels;
    }
    bool AllMetersDifferFrom(const std::vector<std::vector<COLORREF>>& before)
    {
        auto now = MeterPixels();
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] == before[i])
                return false;
        return true;
    }
    void SetMeters(int mantissa)
    {
        std::string fields;
        for (int m = 0; m < 4; ++m)
            fields += ";m" + std::to_string(m) + "=" + std::to_string(mantissa + 7 * m) + ";e" +
                      std::to_string(m) + "=0";
        Sim("set serial=" + m_serial + fields);
    }

    std::unique_ptr<CCorvaneDlg> m_dlg;
    CScopeStubFolder m_stub;
};

// Deadlines are many poll periods: ticks are counted by what they show, never by time.
TEST_P(MainWindowPoll, MetersFollowTheAmplifierAndHoldStillWhileReadsFail)
{
    Open();
    SetMeters(100);
    ASSERT_TRUE(PumpUntil(*m_dlg, [&] { return !MeterPixels()[0].empty(); }, 10000));
    PumpFor(*m_dlg, 2 * CPollCycle::kPeriod);
    auto before = MeterPixels();
    SetMeters(900);
    EXPECT_TRUE(PumpUntil(*m_dlg, [&] { return AllMetersDifferFrom(before); }, 10000));

    // The amplifier stops answering: no box, and the meters keep their pixels.
    CMessageBoxWatcher watcher;
    Sim("set serial=" + m_serial + ";timeouts=100000");
    PumpFor(*m_dlg, 2 * CPollCycle::kPeriod);
    auto held = MeterPixels();
    SetMeters(300);
    PumpFor(*m_dlg, 5 * CPollCycle::kPeriod);
    EXPECT_EQ(MeterPixels(), held);
    EXPECT_TRUE(watcher.Seen().empty());

    Sim("set serial=" + m_serial + ";timeouts=0");
    EXPECT_TRUE(PumpUntil(*m_dlg, [&] { return AllMetersDifferFrom(held); }, 10000));
}

TEST_P(MainWindowPoll, TheScopesClosingNoticeOnlyClearsItsThread)
{
    Open();
    Scope().SetThread(0x7777);
    ::PostMessageA(m_dlg->m_hWnd, CorvaneMessage::ScopeClose(), 0, 0);
    EXPECT_TRUE(PumpUntil(*m_dlg, [&] { return Scope().GetThread() == 0; }));
    EXPECT_TRUE(::IsWindowVisible(m_dlg->m_hWnd));
}

TEST_P(MainWindowPoll, MonitorScopeShowsTheScaledOutputWhileShiftIsHeld)
{
    Open();
    ASSERT_TRUE(m_stub.Install());
    const struct
    {
        bool shift;
        const char* title;
    } cases[] = {{false, "argv[1] /tElectrode Voltage Monitor"},
                 {true, "argv[1] /tChannel 1 Scaled Output"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        m_stub.ClearLog();
        if (c.shift) {
            // The program reads Shift from its thread's key state when the command comes. A focus
            // change that reaches the window late takes that state afresh from the display
            // server, which knows nothing of keys sent as input: then the key is pressed again.
            m_dlg->SetForegroundWindow();
            for (int presses = 0; presses < 5 && ::GetKeyState(VK_SHIFT) >= 0; ++presses)
                KeyStroke(*m_dlg, VK_SHIFT, true, false);
            if (::GetKeyState(VK_SHIFT) >= 0) {
                KeyStroke(*m_dlg, VK_SHIFT, false, true);
                FAIL() << "Shift is not down for the window";
            }
        }
        m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MONITOR_SCOPE, BN_CLICKED),
                           (LPARAM)::GetDlgItem(m_dlg->m_hWnd, IDC_MONITOR_SCOPE));
        if (c.shift)
            KeyStroke(*m_dlg, VK_SHIFT, false, true);
        EXPECT_TRUE(m_stub.WaitForLine(c.title));
        EXPECT_TRUE(m_stub.WaitForLine(CScopeStubFolder::ClientLine(m_dlg->m_hWnd)));
        // A second press while it runs starts nothing.
        m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MONITOR_SCOPE, BN_CLICKED),
                           (LPARAM)::GetDlgItem(m_dlg->m_hWnd, IDC_MONITOR_SCOPE));
        EXPECT_EQ(m_stub.CountStarts(), 1);
        ASSERT_TRUE(Scope().Close());
        EXPECT_TRUE(m_stub.WaitForLine("close-request"));
    }
}

struct ModeCase
{
    int button;
    bool autoLaunch;
    DWORD threadBefore;  // 0: none running
    const char* expected;  // "started", "closed" or "unchanged"
};

TEST_P(MainWindowPoll, ModeButtonsStartAndCloseTheScopeAsAutoLaunchAsks)
{
    Open();
    ASSERT_TRUE(m_stub.Install());
    // Believed to be a scope's thread: a close request then lands in this thread's own queue.
    const DWORD kRunning = GetCurrentThreadId();
    // In an order in which every button is allowed when pressed.
    const ModeCase cases[] = {
        {IDC_MODE_1_DCC, true, 0, "started"},
        {IDC_MODE_1_DSEVC, true, 0, "started"},
        {IDC_MODE_1_IZERO, true, kRunning, "closed"},
        {IDC_MODE_1_ICLAMP, true, kRunning, "closed"},
        {IDC_MODE_2_IZERO, true, kRunning, "unchanged"},
        {IDC_MODE_2_ICLAMP, true, kRunning, "unchanged"},
        {IDC_MODE_2_HVIC, true, kRunning, "closed"},
        {IDC_MODE_2_TEVC, true, kRunning, "closed"},
        {IDC_MODE_2_ICLAMP, false, kRunning, "unchanged"},
        {IDC_MODE_1_DCC, false, 0, "unchanged"},
        {IDC_MODE_1_ICLAMP, false, kRunning, "unchanged"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.button);
        App().SetAutoLaunchMonitor(c.autoLaunch);
        Scope().SetThread(c.threadBefore);
        m_stub.ClearLog();
        m_dlg->RunModeButton((UINT)c.button);
        const std::string expected = c.expected;
        if (expected == "started") {
            EXPECT_NE(Scope().GetThread(), 0u);
            EXPECT_TRUE(m_stub.WaitForLine("argv[1] /tElectrode Voltage Monitor"));
            ASSERT_TRUE(Scope().Close());
            EXPECT_TRUE(m_stub.WaitForLine("close-request"));
        } else if (expected == "closed") {
            EXPECT_EQ(Scope().GetThread(), 0u);
        } else {
            EXPECT_EQ(Scope().GetThread(), c.threadBefore);
            EXPECT_EQ(m_stub.CountStarts(), 0);
        }
    }
    Scope().SetThread(0);  // no scope program to ask
}

INSTANTIATE_TEST_SUITE_P(Amplifier, MainWindowPoll, ::testing::Values(Amplifier::Simulated),
                         AmplifierName);

}  // namespace
