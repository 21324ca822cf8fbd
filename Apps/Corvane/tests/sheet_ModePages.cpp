// The current-clamp and voltage-clamp pages in a mode sheet on the simulated amplifier: rules and
// locks, commands of the buttons and check boxes, swallowed commands, tool tips, the Dialbank's
// knobs and buttons, and the oscillation alarm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "MessageBoxWatcher.h"
#include "resource.h"
#include "ModeSheetHost.h"

namespace {

// Base of all tests here. OpenOn brings up the sheet on one page; the other helpers reach that
// page's controls by id within the same process. Channels are counted from 0 in the code, while
// the texts shown to the user count from 1.
class ModePages : public ModeSheetTest
{
protected:
    // The sheet on the simulated amplifier with both headstages, showing a channel's mode.
    CModePage* OpenOn(int channel, int mode)
    {
        Open();
        // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which a function
        // returning a pointer cannot do. On failure the caller may therefore get a null page.
        EXPECT_TRUE(m_host->CreateSheet());
        CModePage* page = ShowPage(channel, mode);
        EXPECT_TRUE(page && page->m_hWnd);
        return page;
    }
    static bool Enabled(CModePage* page, int id) { return IsWindowEnabled(GetDlgItem(page->m_hWnd, id)) != FALSE; }
    void Click(CModePage* page, int id)
    {
        // BM_CLICK goes straight to the button without moving the pointer. The pumping afterwards
        // handles messages that the click left in the queue.
        SendMessageA(GetDlgItem(page->m_hWnd, id), BM_CLICK, 0, 0);
        Pump(30);
    }
    static HICON ButtonIcon(CModePage* page, int id)
    {
        return reinterpret_cast<HICON>(SendMessageA(GetDlgItem(page->m_hWnd, id), BM_GETIMAGE, IMAGE_ICON, 0));
    }
    // LoadIconA returns a shared icon: the same resource gives the same handle each time, so tests
    // can compare handles with ButtonIcon.
    static HICON ProgramIcon(int id) { return LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)); }
    template <class T>
    static T* Control(CModePage* page, int id)
    {
        // FromHandlePermanent finds only the object really attached to the window, not a temporary
        // wrapper. The result is null when there is none or when it is of another class, so
        // callers check it.
        return dynamic_cast<T*>(CWnd::FromHandlePermanent(GetDlgItem(page->m_hWnd, id)));
    }
};

INSTANTIATE_TEST_SUITE_P(Amplifiers, ModePages, ::testing::Values(Amplifier::Simulated), AmplifierName);

// The rule spans both channels: the track controls on the first channel's page depend on the mode
// of the second, which has index 1.
TEST_P(ModePages, SlowCurrentInjectionNeedsChannelTwoOutOfHvic)
{
    Open();
    // Set before the sheet exists, so the page has to apply the rule when it is first shown.
    ASSERT_TRUE(Controller().SetMode(1, TSC_MODE_HVIC));
    ASSERT_TRUE(m_host->CreateSheet());
    CModePage* page = ShowPage(0, TSC_MODE_ICLAMP);
    for (int id : {IDC_IC_TRACK_CHECK, IDC_IC_TRACK_LEVEL, IDC_IC_TRACK_SPEED, IDC_IC_TRACK_SPEED_LABEL})
        EXPECT_FALSE(Enabled(page, id)) << id;
    ASSERT_TRUE(Controller().SetMode(1, TSC_MODE_ICLAMP));
    // Asks the page to apply its rules again after the other channel's mode has changed.
    page->UpdateControls();
    for (int id : {IDC_IC_TRACK_CHECK, IDC_IC_TRACK_LEVEL, IDC_IC_TRACK_SPEED, IDC_IC_TRACK_SPEED_LABEL})
        EXPECT_TRUE(Enabled(page, id)) << id;
}

// Checking either box disables the other, and unchecking gives it back. Holding is switched off
// again before the reverse direction is tried, because the track box could not be clicked
// otherwise.
TEST_P(ModePages, HoldingAndSlowCurrentInjectionExcludeEachOther)
{
    CModePage* page = OpenOn(0, TSC_MODE_ICLAMP);
    ASSERT_TRUE(Enabled(page, IDC_IC_TRACK_CHECK));
    Click(page, IDC_IC_HOLDING_CHECK);
    EXPECT_FALSE(Enabled(page, IDC_IC_TRACK_CHECK));
    Click(page, IDC_IC_HOLDING_CHECK);
    EXPECT_TRUE(Enabled(page, IDC_IC_TRACK_CHECK));
    Click(page, IDC_IC_TRACK_CHECK);
    EXPECT_FALSE(Enabled(page, IDC_IC_HOLDING_CHECK));
}

// The lock is set through the controller and released through the page's button, so both
// directions of the link between them are covered.
TEST_P(ModePages, PipetteOffsetLockGuardsZero)
{
    CModePage* page = OpenOn(0, TSC_MODE_ICLAMP);
    ASSERT_TRUE(Controller().SetPipetteOffsetLock(TRUE, 0, TSC_MODE_ICLAMP));
    EXPECT_FALSE(Enabled(page, IDC_IC_ZERO));
    EXPECT_EQ(ButtonIcon(page, IDC_IC_PIPETTE_LOCK), ProgramIcon(IDI_LOCKED));

    // Keeps what the click sent, for the comparison at the end.
    std::vector<std::string> sent = WritesOf([&] { Click(page, IDC_IC_PIPETTE_LOCK); });
    EXPECT_TRUE(Enabled(page, IDC_IC_ZERO));
    EXPECT_EQ(ButtonIcon(page, IDC_IC_PIPETTE_LOCK), ProgramIcon(IDI_UNLOCKED));
    BOOL locked = TRUE;
    ASSERT_TRUE(Controller().GetPipetteOffsetLock(&locked, 0, TSC_MODE_ICLAMP));
    EXPECT_FALSE(locked);
    // Locked again, so that the controller's own unlock starts from the same state as the click
    // did.
    ASSERT_TRUE(Controller().SetPipetteOffsetLock(TRUE, 0, TSC_MODE_ICLAMP));
    EXPECT_EQ(sent, WritesOf([&] { Controller().SetPipetteOffsetLock(FALSE, 0, TSC_MODE_ICLAMP); }));
}

// Automatic switching locks every control of the channel's pages; switching it off brings back
// what the rules allow.
TEST_P(ModePages, AutomaticSwitchingLocksThePage)
{
    CModePage* page = OpenOn(0, TSC_MODE_ICLAMP);
    // One entry per child window in the order Windows keeps them: 1 enabled, 0 disabled, -1 for
    // children with the id -1. Those are plain labels that share one id, and their state is not
    // compared.
    auto states = [&] {
        std::vector<int> enabled;
        for (HWND child = GetWindow(page->m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            enabled.push_back(GetDlgCtrlID(child) == -1 ? -1 : IsWindowEnabled(child) != FALSE);
        return enabled;
    };
    std::vector<int> before = states();
    ASSERT_TRUE(Controller().SetAutoEnable(TRUE, 0));
    // Allows 0 and -1, so each control with an id of its own must be disabled.
    for (int state : states())
        EXPECT_NE(state, 1);
    ASSERT_TRUE(Controller().SetAutoEnable(FALSE, 0));
    // Compares the whole list. Controls that the rules had disabled before must stay disabled and
    // not be enabled with the rest.
    EXPECT_EQ(states(), before);
}

// Accelerators and menus reach the page as commands without a control window.
TEST_P(ModePages, CommandsOfDisabledControlsAreSwallowed)
{
    CModePage* page = OpenOn(0, TSC_MODE_ICLAMP);
    ASSERT_TRUE(Controller().SetPipetteOffsetLock(TRUE, 0, TSC_MODE_ICLAMP));
    ASSERT_FALSE(Enabled(page, IDC_IC_ZERO));
    // A high word of 1 and no window handle is the form in which an accelerator's command arrives.
    // Zero is locked and must send nothing, while Pulse shows that an enabled control's command
    // does get through this way.
    EXPECT_TRUE(WritesOf([&] { page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_IC_ZERO, 1), 0); }).empty());
    EXPECT_FALSE(WritesOf([&] { page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_IC_PULSE, 1), 0); }).empty());
}

// Each function is made to fail through a scripted reply, then the box it shows is compared with
// the text meant for that function.
TEST_P(ModePages, AutomaticFunctionsShowTheirOwnFailureText)
{
    struct Case
    {
        int id;
        const char* command;
        UINT text;
    };
    CModePage* page = OpenOn(0, TSC_MODE_ICLAMP);
    for (const Case& c : {Case{IDC_IC_ZERO, "<I0OZ>", IDS_ZERO_FAILED},
                          Case{IDC_IC_AUTO_BRIDGE, "<I0BZ>", IDS_AUTO_BRIDGE_FAILED}}) {
        // The expected text comes from the program's own resources, so rewording it there needs no
        // change here.
        CString expected;
        expected.LoadString(c.text);
        // Declared outside the block: the watcher has ended by the time its boxes are checked.
        std::vector<SeenBox> seen;
        {
            // The amplifier answers that it could not do it.
            Sim("reply serial=" + m_serial + ";command=" + c.command + ";text=0");
            CMessageBoxWatcher watcher;
            Click(page, c.id);
            seen = watcher.Seen();
            // The good reply is put back inside the block, before an assertion can leave the test.
            Sim("reply serial=" + m_serial + ";command=" + c.command + ";text=1");
        }
        ASSERT_EQ(seen.size(), 1u) << c.id;
        EXPECT_EQ(seen[0].text, std::string(expected)) << c.id;
        // System icons are shared, so equal handles mean the same icon.
        EXPECT_EQ(seen[0].icon, LoadIconA(NULL, IDI_WARNING)) << c.id;
        // The failure was told once: nothing is left to show with a later, unrelated error.
        EXPECT_EQ(Controller().GetLastError(), 0) << c.id;
    }
    // With the offset unlocked and the good reply back in place, Zero must send its command again.
    // A lock would disable the button and leave nothing to record.
    ASSERT_TRUE(Controller().SetPipetteOffsetLock(FALSE, 0, TSC_MODE_ICLAMP));
    EXPECT_FALSE(WritesOf([&] { Click(page, IDC_IC_ZERO); }).empty());
}

// Each button and check box sends what the controller's own call sends.
TEST_P(ModePages, ButtonsAndCheckBoxesSendTheirCommands)
{
    // A page and control, with the controller call that should send the same commands.
    struct Case
    {
        int channel, mode, id;
        std::function<BOOL(CQM417Controller&)> call;
    };
    // Copied into the lambdas by [=], so the calls in the table do not depend on references to
    // these locals.
    const UINT ic = TSC_MODE_ICLAMP, dsevc = TSC_MODE_DSEVC;
    const Case cases[] = {
        {0, ic, IDC_IC_PULSE, [=](CQM417Controller& c) { return c.Pulse(0, ic); }},
        {0, ic, IDC_IC_BUZZ, [=](CQM417Controller& c) { return c.Buzz(0, ic); }},
        {1, ic, IDC_IC_PULSE, [=](CQM417Controller& c) { return c.Pulse(1, ic); }},
        {0, dsevc, IDC_VC_PULSE, [=](CQM417Controller& c) { return c.Pulse(0, dsevc); }},
    };
    Open();
    ASSERT_TRUE(m_host->CreateSheet());
    for (const Case& c : cases) {
        CModePage* page = ShowPage(c.channel, c.mode);
        ASSERT_TRUE(page && page->m_hWnd);
        std::vector<std::string> sent = WritesOf([&] { Click(page, c.id); });
        // Without this, a click and a call that both send nothing would compare as equal.
        EXPECT_FALSE(sent.empty()) << c.id;
        EXPECT_EQ(sent, WritesOf([&] { c.call(Controller()); })) << c.id;
    }
}

// A check box or radio sends the new state that the controller's call would; the amplifier is
// put back in between, so that the call is not answered from the driver's cache.
TEST_P(ModePages, SwitchesSendTheirNewState)
{
    // As in the test before, but the call takes the state to be set, because a switch sends
    // different commands for on and off.
    struct Case
    {
        int channel, mode, id;
        std::function<BOOL(CQM417Controller&, BOOL)> set;
    };
    const UINT ic = TSC_MODE_ICLAMP, dsevc = TSC_MODE_DSEVC;
    // For the oscillation killer's method, a checked control stands for method 1 and an unchecked
    // one for 0.
    const Case cases[] = {
        {0, ic, IDC_IC_CAPNEUT_CHECK, [=](CQM417Controller& c, BOOL on) { return c.SetCapNeutEnable(on, 0, ic); }},
        {0, ic, IDC_IC_OSC_CHECK, [=](CQM417Controller& c, BOOL on) { return c.SetOscKillerEnable(on, 0, ic); }},
        {0, ic, IDC_IC_OSC_REDUCE, [=](CQM417Controller& c, BOOL on) { return c.SetOscKillerMethod(on ? 1 : 0, 0, ic); }},
        {0, ic, IDC_IC_BRIDGE_CHECK, [=](CQM417Controller& c, BOOL on) { return c.SetBridgeEnable(on, 0, ic); }},
        {0, ic, IDC_IC_TUNING_CHECK, [=](CQM417Controller& c, BOOL on) { return c.SetTestSignalEnable(on, 0, ic); }},
        // The voltage-clamp page's neutralisation is channel 1's current clamp.
        {0, dsevc, IDC_VC_CAPNEUT_CHECK, [=](CQM417Controller& c, BOOL on) { return c.SetCapNeutEnable(on, 0, ic); }},
        {0, dsevc, IDC_VC_DC_RESTORE, [=](CQM417Controller& c, BOOL on) { return c.SetDCRestoreEnable(on, 0, dsevc); }},
        {1, TSC_MODE_TEVC, IDC_VC_OSC_HALVE, [=](CQM417Controller& c, BOOL on) { return c.SetOscKillerMethod(on ? 1 : 0, 1, TSC_MODE_TEVC); }},
    };
    Open();
    ASSERT_TRUE(m_host->CreateSheet());
    for (const Case& c : cases) {
        CModePage* page = ShowPage(c.channel, c.mode);
        ASSERT_TRUE(page && page->m_hWnd);
        // A disabled control would send nothing, and the comparison would then blame the wrong
        // thing.
        ASSERT_TRUE(Enabled(page, c.id)) << c.id;
        std::vector<std::string> sent = WritesOf([&] { Click(page, c.id); });
        // Read after the click, so it is the state just sent. If the box was off, on is now TRUE:
        // the next line sets FALSE through the controller, and the last one records the call with
        // TRUE.
        BOOL on = IsDlgButtonChecked(page->m_hWnd, c.id) == BST_CHECKED;
        ASSERT_TRUE(c.set(Controller(), !on)) << c.id;
        EXPECT_FALSE(sent.empty()) << c.id;
        EXPECT_EQ(sent, WritesOf([&] { c.set(Controller(), on); })) << c.id;
    }
}

TEST_P(ModePages, ToolTipsNameTheirShortcuts)
{
    struct Case
    {
        int channel, mode, id;
        const char* tip;  // "" for none
    };
    const Case cases[] = {
        {0, TSC_MODE_ICLAMP, IDC_IC_PULSE, "Single Pulse  (Ctrl+Shift+P)"},
        {0, TSC_MODE_ICLAMP, IDC_IC_BUZZ,
         "Set Pipette Capacitance Neutralization to correct level prior to using Buzz.  (Ctrl+Alt+B)"},
        {0, TSC_MODE_ICLAMP, IDC_IC_PIPETTE_LOCK, "Enable Zero Pipette Offset  (Ctrl+Alt+L)"},
        {0, TSC_MODE_DSEVC, IDC_VC_GAIN, ""},
        {0, TSC_MODE_DSEVC, IDC_VC_PULSE, "Single Pulse  (Ctrl+Shift+P)"},
    };
    Open();
    // The tip expected from the lock button speaks of enabling Zero, which fits a locked offset.
    ASSERT_TRUE(Controller().SetPipetteOffsetLock(TRUE, 0, TSC_MODE_ICLAMP));
    ASSERT_TRUE(m_host->CreateSheet());
    for (const Case& c : cases) {
        CModePage* page = ShowPage(c.channel, c.mode);
        ASSERT_TRUE(page && page->m_hWnd);
        HoverOver(GetDlgItem(page->m_hWnd, c.id));
        // An expected tip can be waited for, up to four seconds. A missing one cannot, so the
        // other branch gives it 1.5 seconds to appear and then checks that the text is still
        // empty.
        if (*c.tip) {
            EXPECT_TRUE(PumpUntil([&] { return std::string(page->GetToolTipText()) == c.tip; }, 4000))
                << c.id << ": " << page->GetToolTipText();
        } else {
            Pump(1500);
            EXPECT_STREQ(page->GetToolTipText(), "") << c.id;
        }
    }
}

// Plays the Dialbank without a panel: a test writes an assignment into the application's current
// table, then sends the page the message that a turn or press would cause.
class DialbankAtThePage : public ModePages
{
protected:
    // Puts a variable's number at a knob or button of one table page. In these tests table page 0
    // serves the first channel's current clamp and page 1 its voltage clamp.
    void Assign(int page, bool knob, int index, int variable)
    {
        DialbankPage& entry = App().GetDialbank().GetCurrentTable()->pages[page];
        (knob ? entry.knob : entry.button)[index] = variable;
    }
    LRESULT Knob(CModePage* page, WPARAM knob, LPARAM turns)
    {
        // Sent and not posted, so the glider has moved and the page's answer is known on return.
        return page->SendMessage(App().GetDialbank().GetKnobMessage(), knob, turns);
    }
    LRESULT Button(CModePage* page, WPARAM button, LPARAM pressed)
    {
        // A value of 1 is the press and 0 the release.
        return page->SendMessage(App().GetDialbank().GetButtonMessage(), button, pressed);
    }
    void TearDown() override
    {
        // The table belongs to the application and not to the page, so assignments left in it
        // could act in later tests.
        CDialbankInterface::ClearAssignments(App().GetDialbank().GetCurrentTable());
        ModePages::TearDown();
    }
};

INSTANTIATE_TEST_SUITE_P(Amplifiers, DialbankAtThePage, ::testing::Values(Amplifier::Simulated), AmplifierName);

// Three turns of knob 2 with Ctrl held must move the holding glider by three coarse steps, scaled
// by its sensitivity and rounded, give it the focus and set the same level in the controller.
TEST_P(DialbankAtThePage, KnobStepsTheAssignedGliderCoarselyWithCtrl)
{
    CModePage* page = OpenOn(0, TSC_MODE_ICLAMP);
    Assign(0, true, 2, 201);
    CGlider* holding = Control<CGlider>(page, IDC_IC_HOLDING);
    ASSERT_TRUE(holding);
    ASSERT_TRUE(Controller().SetHoldingEnable(TRUE, 0, TSC_MODE_ICLAMP));  // the level is sent only then
    int before = holding->GetPos();
    // Adding 0.5 before floor rounds to the nearest position: a factor of 0.5 and a coarse step of
    // 5 give 3 * 0.5 * 5 = 7.5, so 8 positions.
    int expected = static_cast<int>(floor(3 * holding->GetSensitivityFactor() * holding->GetFormat().dCoarseStep + 0.5));
    Key(VK_CONTROL, true);
    std::vector<std::string> sent;
    LRESULT result = 0;
    sent = WritesOf([&] { result = Knob(page, 2, 3); });
    // Released before the first check, so that a failing assertion cannot leave Ctrl down for
    // later tests.
    Key(VK_CONTROL, false);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(holding->GetPos() - before, expected);
    EXPECT_EQ(GetFocus(), holding->m_hWnd);
    ASSERT_FALSE(sent.empty());
    double level = 0;
    ASSERT_TRUE(Controller().GetHoldingLevel(&level, 0, TSC_MODE_ICLAMP));
    // The controller's level must agree with the glider, which shows that the new position was
    // passed on and not just drawn.
    EXPECT_DOUBLE_EQ(level, holding->GetValue());
}

// The voltage-clamp page's pipette offset is channel 1's current-clamp value.
TEST_P(DialbankAtThePage, VoltageClampKnobSetsTheSharedPipetteOffset)
{
    CModePage* page = OpenOn(0, TSC_MODE_DSEVC);
    // Table page 1 goes with the voltage clamp of the first channel; an entry on page 0 would not
    // be used here.
    Assign(1, true, 3, 206);
    double before = 0, after = 0;
    ASSERT_TRUE(Controller().GetPipetteOffset(&before, 0, TSC_MODE_ICLAMP));
    EXPECT_EQ(Knob(page, 3, 5), 1);
    // Read under the current-clamp mode although the voltage-clamp page is showing, because the
    // value lives there.
    ASSERT_TRUE(Controller().GetPipetteOffset(&after, 0, TSC_MODE_ICLAMP));
    EXPECT_NE(after, before);
    EXPECT_DOUBLE_EQ(after, Control<CGlider>(page, IDC_VC_PIPETTE_OFFSET)->GetValue());
}

// Clear is held like a key: the press sends one command and the release another. Each list must
// match exactly, so a repeated or extra command fails too.
TEST_P(DialbankAtThePage, ButtonHoldsClearWhilePressed)
{
    CModePage* page = OpenOn(0, TSC_MODE_ICLAMP);
    Assign(0, false, 5, 126);
    LRESULT pressed = 0, released = 0;
    EXPECT_EQ(WritesOf([&] { pressed = Button(page, 5, 1); }), std::vector<std::string>{"<I0C1>"});
    EXPECT_EQ(WritesOf([&] { released = Button(page, 5, 0); }), std::vector<std::string>{"<I0C0>"});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(released, 1);
}

// Covers an assignment without a control on this page, one whose control is disabled, and numbers
// beyond the knobs and buttons.
TEST_P(DialbankAtThePage, UnmappedOrDisabledTargetsChangeNothing)
{
    CModePage* page = OpenOn(0, TSC_MODE_ICLAMP);
    ASSERT_TRUE(Controller().SetPipetteOffsetLock(TRUE, 0, TSC_MODE_ICLAMP));
    Assign(0, true, 0, 204);    // seal test amplitude: a voltage-clamp variable
    Assign(0, false, 1, 118);   // DC restore: not on this page
    Assign(0, false, 2, 115);   // "Zero", disabled while the offset is locked
    Assign(0, true, 4, 201);
    struct Case
    {
        bool knob;
        WPARAM index;
    };
    // WPARAM is unsigned, so -1 arrives as the largest possible number, while 99 is a plain number
    // past the end.
    const Case cases[] = {{true, 0}, {false, 1}, {false, 2}, {true, WPARAM(-1)}, {true, 99}, {false, WPARAM(-1)}, {false, 99}};
    for (const Case& c : cases) {
        LRESULT result = 0;
        std::vector<std::string> sent = WritesOf([&] {
            result = c.knob ? Knob(page, c.index, 2) : Button(page, c.index, 1);
            // A button is also let go, so that neither half of the press may send anything.
            if (!c.knob)
                Button(page, c.index, 0);
        });
        EXPECT_TRUE(sent.empty()) << c.knob << " " << int(c.index);
        // The message counts as handled even when it changes nothing. For a button this is the
        // answer to the press, not to the release.
        EXPECT_EQ(result, 1);
    }
}

// Starts the alarm by sending the controller's hint directly, with no real oscillation needed.
// AlarmShown looks at the animation, and WarningsOf collects the boxes, since a page can show the
// alarm without a warning.
class OscillationAlarm : public ModePages
{
protected:
    bool AlarmShown(CModePage* page) { return IsWindowVisible(GetDlgItem(page->m_hWnd, IDC_OSC_ANIMATION)) != FALSE; }
    // Builds an expected warning from the resource text. The arguments are not checked by the
    // compiler, so their number and types must match the format stored under the id.
    static std::string Text(UINT id, ...)
    {
        CString format;
        format.LoadString(id);
        va_list args;
        va_start(args, id);
        CString text;
        text.FormatV(format, args);
        va_end(args);
        return std::string(text);
    }
    // The warnings shown while the hint is told, each answered with OK (the "Don't tell me
    // again" box checked first when asked).
    std::vector<SeenBox> WarningsOf(int hint, int channel, int mode, bool dontTellAgain = false)
    {
        // Runs on the box before it is answered; the check mark has to be there when OK closes the
        // box.
        auto check = [dontTellAgain](HWND box) {
            if (dontTellAgain)
                SendMessageA(GetDlgItem(box, 1147), BM_SETCHECK, BST_CHECKED, 0);
        };
        // Created before the hint is told, since a box opened inside Notify would otherwise wait
        // for a user.
        CMessageBoxWatcher watcher(IDOK, GetCurrentThreadId(), check, 1148);
        Controller().Notify(hint, channel, mode);
        // Gives boxes that come after Notify has returned a chance to be seen.
        Pump(100);
        return watcher.Seen();
    }
};

INSTANTIATE_TEST_SUITE_P(Amplifiers, OscillationAlarm, ::testing::Values(Amplifier::Simulated), AmplifierName);

// The alarm lasts five seconds from the last event; a new event starts them again.
TEST_P(OscillationAlarm, LastsFiveSecondsFromTheLastEvent)
{
    CModePage* page = OpenOn(0, TSC_MODE_ICLAMP);
    // Switched off, as a message box would hold up the timing.
    App().SetOscKillerWarning(FALSE);
    ASSERT_FALSE(AlarmShown(page));
    DWORD first = GetTickCount();
    Controller().Notify(HINT_CAPNEUT_KILLED, 0, TSC_MODE_ICLAMP);
    EXPECT_TRUE(AlarmShown(page));
    Pump(2000);
    ASSERT_TRUE(AlarmShown(page));
    // Taken before the second event is told, so the measured span cannot come out shorter than the
    // alarm really lasted.
    DWORD second = GetTickCount();
    Controller().Notify(HINT_CAPNEUT_KILLED, 0, TSC_MODE_ICLAMP);
    ASSERT_TRUE(PumpUntil([&] { return !AlarmShown(page); }, 15000));
    DWORD hidden = GetTickCount();
    // With events at 0 and 2000 ms the alarm should go at 7000. Had the second event not restarted
    // it, it would go at 5000, only 3000 after that event, and both checks would fail. The 20 ms
    // allow for the coarse steps of GetTickCount.
    EXPECT_GE(hidden - second, 5000u - 20u);
    EXPECT_GE(hidden - first, 7000u - 20u);
}

// A drag in progress ends when the alarm comes, so that the hidden cursor shows again.
TEST_P(OscillationAlarm, EndsAGliderDrag)
{
    CModePage* page = OpenOn(0, TSC_MODE_ICLAMP);
    // Switched off so that the alarm itself has to end the drag; a warning box could take the
    // mouse away from the glider as well.
    App().SetOscKillerWarning(FALSE);
    CGlider* holding = Control<CGlider>(page, IDC_IC_HOLDING);
    ASSERT_TRUE(holding);
    RECT rect;
    holding->GetWindowRect(&rect);
    const POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ASSERT_TRUE(PointerOn(holding->m_hWnd, centre)) << "the pointer on the glider";
    // This is a real mouse press at a screen position, unlike the Dialbank fixture's function of
    // the same name.
    Button(centre, MOUSEEVENTF_LEFTDOWN);
    // The press arrives through the input queue, so the drag begins only while messages are
    // pumped.
    const bool dragging = PumpUntil([&] { return holding->IsDragging(); }, 20000);
    if (dragging)
        Controller().Notify(HINT_CAPNEUT_KILLED, 0, TSC_MODE_ICLAMP);
    // The drag and the cursor are recorded while the button is still down. Letting go would end
    // the drag anyway and hide a failure.
    const bool draggingAfter = holding->IsDragging() != FALSE;
    // GetCursorInfo fails unless the structure's size is filled in.
    CURSORINFO cursor = {sizeof cursor};
    GetCursorInfo(&cursor);
    Button(centre, MOUSEEVENTF_LEFTUP);   // never left down for the tests after this one
    Pump(60);
    // Checked after the release, because a failed assertion leaves the test at once.
    ASSERT_TRUE(dragging) << "the press began no drag";
    EXPECT_FALSE(draggingAfter);
    EXPECT_TRUE(cursor.flags & CURSOR_SHOWING);
}

// What the killer did, in the words of the page and its method.
TEST_P(OscillationAlarm, WarningTellsWhatTheKillerDid)
{
    Open();
    ASSERT_TRUE(m_host->CreateSheet());
    const UINT ic = TSC_MODE_ICLAMP;

    CModePage* page = ShowPage(0, ic);
    // Method 0 switches the neutralisation off, so its text names just the channel, counted from
    // 1.
    ASSERT_TRUE(Controller().SetOscKillerMethod(0, 0, ic));
    std::vector<SeenBox> seen = WarningsOf(HINT_CAPNEUT_KILLED, 0, ic);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, Text(IDS_OSC_IC_DISABLED, 1));
    EXPECT_TRUE(AlarmShown(page));

    // The neutralisation reduced behind the page's back, as the killer does.
    ASSERT_TRUE(Controller().SetOscKillerMethod(1, 0, ic));
    CGlider* capNeut = Control<CGlider>(page, IDC_IC_CAPNEUT);
    ASSERT_TRUE(Controller().SetCapNeutLevel(6e-12, 0, ic));
    // Read while the glider still shows the 6 pF level, as the warning has to quote the value from
    // before the reduction.
    double before = capNeut->GetDisplayValue();
    // With notification off the page does not learn of the 5 pF level, and its glider keeps the
    // old value. It is turned on again before the hint, which also travels through Notify.
    Controller().EnableNotify(false);
    ASSERT_TRUE(Controller().SetCapNeutLevel(5e-12, 0, ic));
    Controller().EnableNotify(true);
    seen = WarningsOf(HINT_CAPNEUT_LEVEL_REREAD, 0, ic);
    ASSERT_EQ(seen.size(), 1u);
    // The glider is read after the hint, so the second value is the one the page has just fetched.
    EXPECT_EQ(seen[0].text, Text(IDS_OSC_IC_REDUCED, 1, before, capNeut->GetDisplayValue(), before));
    // Guards the check above: had the glider not followed, the text could match with the same
    // value twice.
    EXPECT_NE(before, capNeut->GetDisplayValue());

    struct Case
    {
        // The method chooses the text: 0 for the gain set to its minimum, 1 for the gain halved,
        // which is worded differently for DSEVC and TEVC.
        int channel, mode;
        UINT method;
        UINT text;
    };
    const Case cases[] = {
        {0, TSC_MODE_DSEVC, 0, IDS_OSC_VC_MINIMUM},
        {0, TSC_MODE_DSEVC, 1, IDS_OSC_DSEVC_HALVED},
        {1, TSC_MODE_TEVC, 1, IDS_OSC_TEVC_HALVED},
    };
    for (const Case& c : cases) {
        page = ShowPage(c.channel, c.mode);
        // The channel is put into the mode of the page shown, since showing a page is a separate
        // step from switching the amplifier.
        ASSERT_TRUE(Controller().SetMode(c.channel, c.mode));
        ASSERT_TRUE(Controller().SetOscKillerMethod(c.method, c.channel, c.mode));
        CGlider* gain = Control<CGlider>(page, IDC_VC_GAIN);
        // Kept before the hint, because the page rereads the gain when it is told.
        double gainBefore = gain->GetDisplayValue();
        seen = WarningsOf(HINT_LOOP_GAIN_REREAD, c.channel, c.mode);
        ASSERT_EQ(seen.size(), 1u) << c.text;
        // The text for method 0 takes the channel alone; the others also take the old value, the
        // new one and the old one again.
        std::string expected = c.method == 0 ? Text(c.text, c.channel + 1)
                                             : Text(c.text, c.channel + 1, gainBefore, gain->GetDisplayValue(), gainBefore);
        EXPECT_EQ(seen[0].text, expected);
    }
}

// The first warning is answered with the box checked, which clears the application's setting. The
// same hint then brings no second warning, but the animation still plays.
TEST_P(OscillationAlarm, DontTellMeAgainSilencesLaterWarnings)
{
    CModePage* page = OpenOn(0, TSC_MODE_ICLAMP);
    ASSERT_TRUE(Controller().SetOscKillerMethod(0, 0, TSC_MODE_ICLAMP));
    EXPECT_EQ(WarningsOf(HINT_CAPNEUT_KILLED, 0, TSC_MODE_ICLAMP, true).size(), 1u);
    EXPECT_FALSE(App().GetOscKillerWarning());
    EXPECT_TRUE(WarningsOf(HINT_CAPNEUT_KILLED, 0, TSC_MODE_ICLAMP).empty());
    EXPECT_TRUE(AlarmShown(page));
}

// A warning would land behind a dialog the user has open: the alarm plays without it.
TEST_P(OscillationAlarm, NoWarningWhileAnotherDialogIsOpen)
{
    CModePage* page = OpenOn(0, TSC_MODE_ICLAMP);
    ASSERT_TRUE(Controller().SetOscKillerMethod(0, 0, TSC_MODE_ICLAMP));
    // A plain dialog window owned by the host, standing in for one the user has opened.
    HWND other = CreateWindowExA(0, "#32770", "Other", WS_POPUP | WS_VISIBLE | WS_CAPTION, 50, 50, 200, 100,
                                 m_host->m_hWnd, NULL, NULL, NULL);
    ASSERT_TRUE(other);
    // The owner disabled, as a modal dialog or box leaves it.
    EnableWindow(m_host->m_hWnd, FALSE);
    SetActiveWindow(other);
    Pump(50);
    // Makes sure that the setting-up worked: without the other window as the last active popup,
    // the test would not be about an open dialog.
    ASSERT_EQ(GetLastActivePopup(m_host->m_hWnd), other);
    EXPECT_TRUE(WarningsOf(HINT_CAPNEUT_KILLED, 0, TSC_MODE_ICLAMP).empty());
    EXPECT_TRUE(AlarmShown(page));
    // The setting is still on, so the silence came from the open dialog. A later alarm can warn
    // again.
    EXPECT_TRUE(App().GetOscKillerWarning());
    // Enabled before the other window goes, because Windows would otherwise have to activate some
    // other window in place of a disabled owner.
    EnableWindow(m_host->m_hWnd, TRUE);
    DestroyWindow(other);
}

}  // namespace
