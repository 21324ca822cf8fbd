// The volume slider, the Clear buttons and the check box paired with a glider.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControlsHost.h"
#include "ControllerTestSupport.h"
#include "MessageBoxWatcher.h"

namespace {

// Checks three small controls, from plain arithmetic up to real input messages. The slider's
// mapping between position and volume is tested on objects without a window. The fixture then
// opens an amplifier and a host window for the rest: tick marks, mouse presses on the Clear
// buttons with the commands they write, and keys and wheel steps that a check box passes to its
// glider. Input is sent with SendMessage, so a handler has finished before its effects are
// checked.
TEST(VolumeSlider, LogarithmicAboveTheLinearStart)
{
    CVolumeSliderCtrl slider(4095);
    EXPECT_EQ(slider.GetLogStart(), 35);
    EXPECT_EQ(slider.GetMaxPosition(), 117);
    const int positions[][2] = {{0, 0}, {34, 34}, {35, 36}, {117, 4095}};
    for (const auto& p : positions)
        EXPECT_EQ(slider.PositionToValue(p[0]), p[1]) << p[0];
    // Positions 34 and 35 stand for 34 and 36, so no position gives 35, and that value goes to the
    // lower one, 34. Values outside the range are clamped: 5000 to 117 and -3 to 0.
    const int values[][2] = {{35, 34}, {4095, 117}, {5000, 117}, {-3, 0}, {10, 10}};
    for (const auto& v : values)
        EXPECT_EQ(slider.ValueToPosition(v[0]), v[1]) << v[0];
}

// Without room for a logarithmic part the slider is linear over 0..N.
TEST(VolumeSlider, SmallRangesAreLinear)
{
    // 69 is the largest range that stays linear. Zero and negative ranges leave a single position,
    // 0, which is why top is never below zero.
    for (int n : {69, 37, 36, 1, 0, -5}) {
        CVolumeSliderCtrl slider(n);
        int top = n > 0 ? n : 0;
        EXPECT_EQ(slider.GetMaxPosition(), top) << n;
        EXPECT_EQ(slider.PositionToValue(top), top) << n;
        EXPECT_EQ(slider.ValueToPosition(top / 2), top / 2) << n;
        EXPECT_EQ(slider.ValueToPosition(top + 10), top) << n;
    }
    CVolumeSliderCtrl seventy(70);
    EXPECT_GT(seventy.GetMaxPosition(), seventy.GetLogStart()) << "from 70 up a logarithmic part";
}

class SmallControls : public ControllerTest
{
protected:
    void Open()
    {
        OpenAmplifier();
        m_host.reset(new CControlsHost(&m_controller));
        ASSERT_TRUE(m_host->Open());
        // MFC takes the application's main window as the default owner of its message boxes, so
        // the host stands in that role during the test.
        AfxGetApp()->m_pMainWnd = m_host.get();
    }
    void TearDown() override
    {
        // Cleared before the host is destroyed: MFC posts a quit message when the application's
        // main window goes away, and that would reach later message loops.
        AfxGetApp()->m_pMainWnd = NULL;
        m_host.reset();
        ControllerTest::TearDown();
    }
    std::unique_ptr<CControlsHost> m_host;
};

TEST_P(SmallControls, VolumeSliderTicks)
{
    Open();
    CVolumeSliderCtrl& slider = m_host->m_volume;
    slider.Setup();
    EXPECT_EQ(slider.GetRangeMax(), 117);
    std::vector<int> ticks;
    int count = (int)slider.SendMessage(TBM_GETNUMTICS);
    for (int i = 0; i < count; ++i) {
        int tick = (int)slider.SendMessage(TBM_GETTIC, i);
        if (tick >= 0)  // the two ends are counted but have no index
            ticks.push_back(tick);
    }
    std::sort(ticks.begin(), ticks.end());
    // The ticks split 0..117 into quarters, rounded to whole positions: 29.25 gives 29, 58.5 gives
    // 59 and 87.75 gives 88.
    EXPECT_EQ(ticks, (std::vector<int>{0, 29, 59, 88, 117}));
    slider.SetVolume(35);
    // A volume of 35 has no position of its own, so it reads back as 34.
    EXPECT_EQ(slider.GetPos(), 34);
    EXPECT_EQ(slider.GetVolume(), 34);
}

TEST_P(SmallControls, ClearButtonHoldsTheCurrentWhilePressed)
{
    if (!Simulated())
        GTEST_SKIP() << "the commands are read from the simulated amplifier's log";
    Open();
    ClearSimLog();
    CClearButton& plus = m_host->m_clearPlus;
    plus.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_TRUE(plus.IsClearing());
    EXPECT_EQ(::GetCapture(), plus.m_hWnd);
    EXPECT_NE(plus.GetState() & BST_PUSHED, 0u);
    plus.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_FALSE(plus.IsClearing());
    EXPECT_EQ(plus.GetState() & BST_PUSHED, 0u);
    m_host->m_clearMinus.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    m_host->m_clearMinus.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    // The whole log is compared, so a command too many fails as well. Plus starts with C1 and
    // minus with C2, and each release writes C0.
    EXPECT_EQ(SimWrites(), (std::vector<std::string>{"<I0C1>", "<I0C0>", "<I0C2>", "<I0C0>"}));
}

TEST_P(SmallControls, RefusedStartLeavesTheButtonFree)
{
    if (!Simulated())
        GTEST_SKIP() << "the demo amplifier never refuses";
    Open();
    CClearButton& plus = m_host->m_clearPlus;
    // What holds the mouse is read while the box is up, by the watcher before it answers.
    HWND captureDuringBox = (HWND)1;
    // Starts as TRUE so that the check at the end fails if the callback never ran.
    BOOL pushedDuringBox = TRUE;
    DWORD thread = GetCurrentThreadId();
    CMessageBoxWatcher watcher(IDOK, thread, [&](HWND) {
        // GetCapture answers only for the calling thread. Naming the thread here gives the right
        // answer whichever thread the callback runs on.
        GUITHREADINFO info = {sizeof info};
        GetGUIThreadInfo(thread, &info);
        captureDuringBox = info.hwndCapture;
        pushedDuringBox = (SendMessageA(plus.m_hWnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    });
    // Set after Open, so that the refusal meets the button's start command and not one sent while
    // opening.
    RejectNext(1);
    plus.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.find("TSCAPI: "), 0u);
    EXPECT_NE(captureDuringBox, plus.m_hWnd);
    EXPECT_FALSE(pushedDuringBox);
    EXPECT_FALSE(plus.IsClearing());
}

// A box that opens while the button is held takes the mouse: clearing ends at once.
TEST_P(SmallControls, BoxDuringThePressEndsClearing)
{
    if (!Simulated())
        GTEST_SKIP() << "the commands are read from the simulated amplifier's log";
    Open();
    CClearButton& plus = m_host->m_clearPlus;
    plus.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ASSERT_TRUE(plus.IsClearing());
    // Drops the start command from the log, leaving only what the box causes.
    ClearSimLog();
    std::vector<std::string> writesWhileBoxOpen;
    CMessageBoxWatcher watcher;
    m_host->m_onTimer = [&] { MessageBoxA(m_host->m_hWnd, "A host box", "Host", MB_OK); };
    m_host->StartTimer(10);
    ASSERT_TRUE(PumpUntil(*m_host, [&] { return !watcher.Seen().empty(); }));
    // No button release is sent in this test, so both the end of clearing and the C0 command must
    // come from the box taking the mouse.
    EXPECT_FALSE(plus.IsClearing());
    EXPECT_EQ(SimWrites(), (std::vector<std::string>{"<I0C0>"}));
}

TEST_P(SmallControls, CheckBoxHandsArrowsToItsGliderAndKeepsTheSpace)
{
    Open();
    GliderFormat format = TestGliderFormat();
    m_host->m_pairGlider.Init(0, 100, 0, 100, &format, NULL);
    m_host->m_pairCheck.SetPartner(m_host->m_pairGlider.m_hWnd);
    const struct
    {
        WPARAM key;
        int position;
    } cases[] = {{VK_UP, 51}, {VK_DOWN, 49}, {VK_PRIOR, 54}, {VK_NEXT, 46}, {VK_HOME, 0}, {VK_END, 100}};
    for (const auto& c : cases) {
        m_host->m_pairGlider.SetPos(50, FALSE);
        // Every key moves the focus to the glider, so it is put back on the check box, and the
        // glider back to 50, before each case.
        m_host->m_pairCheck.SetFocus();
        m_host->m_pairCheck.SendMessage(WM_KEYDOWN, c.key, 1);
        PumpQuiet(*m_host);
        EXPECT_EQ(m_host->m_pairGlider.GetPos(), c.position) << c.key;
        EXPECT_EQ(::GetFocus(), m_host->m_pairGlider.m_hWnd) << c.key;
    }
    m_host->m_pairGlider.SetPos(50, FALSE);
    m_host->m_pairCheck.SetFocus();
    // 120 is one notch of the wheel, which moves the glider by one step.
    m_host->m_pairCheck.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    PumpQuiet(*m_host);
    EXPECT_EQ(m_host->m_pairGlider.GetPos(), 51);

    m_host->m_pairGlider.SetPos(50, FALSE);
    m_host->m_pairCheck.SetFocus();
    int before = m_host->m_pairCheck.GetCheck();
    m_host->m_pairCheck.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
    // A button toggles when the space is released, so both messages are needed. The two top bits
    // mark a key that was down and is now going up.
    m_host->m_pairCheck.SendMessage(WM_KEYUP, VK_SPACE, 0xC0000001);
    PumpQuiet(*m_host);
    EXPECT_NE(m_host->m_pairCheck.GetCheck(), before) << "the space toggles the check box";
    EXPECT_EQ(::GetFocus(), m_host->m_pairCheck.m_hWnd);
    EXPECT_EQ(m_host->m_pairGlider.GetPos(), 50);
}

// The tick and check box tests run on both amplifiers; the three Clear button tests skip the demo
// one.
INSTANTIATE_TEST_SUITE_P(Amplifiers, SmallControls,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

}  // namespace
