// The program's keyboard shortcuts with real keys: a host main window with a mode page holding
// the real Clear buttons (channel 1, I-Clamp, simulated amplifier) and a scaled-output page,
// filtered as the program filters them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsHost.h"
#include "ControllerTestSupport.h"
#include "app/KeyboardFilter.h"

namespace {

// A dialog that records the commands it receives.
class CRecordingDialog : public CDialog
{
public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Menu commands carry 0 in the high word and accelerators 1, both with a zero lParam. A
        // control's notification has its window there, so button clicks are not recorded.
        // Accelerator command 133 arrives as wParam 0x10085 and is stored as 133.
        if (HIWORD(wParam) <= 1 && lParam == 0)   // menu and accelerator commands
            m_commands.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
};

class CFilterPage : public CRecordingDialog
{
public:
    // The second argument tells the buttons apart: the tests expect <I0C1> from m_clearPlus and
    // <I0C2> from m_clearMinus.
    explicit CFilterPage(CQM417Controller* pController)
        : m_clearPlus(pController, 1, 0, 1), m_clearMinus(pController, 2, 0, 1)
    {
    }
    CClearButton m_clearPlus, m_clearMinus;

protected:
    // Attaches the members to the template's buttons while the page is created; their m_hWnd is
    // NULL until then.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, IDC_CLEAR_PLUS_BUTTON, m_clearPlus);
        DDX_Control(dx, IDC_CLEAR_MINUS_BUTTON, m_clearMinus);
    }
};

// The main window: every message of the thread goes through the program's filter first.
class CFilterHost : public CRecordingDialog
{
public:
    explicit CFilterHost(CQM417Controller* pController)
        : m_modePage(pController)
    {
        m_tables.Load(AfxGetResourceHandle());
    }
    ~CFilterHost() override
    {
        // Done here, while the pages are still whole objects: their windows go with this one,
        // before the members are destroyed.
        if (m_hWnd != NULL)
            DestroyWindow();
    }

    bool Open()
    {
        // Both pages come from one template, so each has its own IDC_FILTER_EDIT; PageEdit() looks
        // in the mode page.
        if (!Create(IDD_FILTER_MAIN) || !m_modePage.Create(IDD_FILTER_PAGE, this) ||
            !m_outputPage.Create(IDD_FILTER_PAGE, this))
            return false;
        ::SetWindowPos(m_outputPage.m_hWnd, NULL, 0, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SetForegroundWindow();
        // SendInput delivers keys to the foreground window, so the tests must not start before
        // this one has it. After 3 seconds without it, SetUp fails.
        return PumpUntil(*this, [this] { return ::GetForegroundWindow() == m_hWnd; }, 3000);
    }

    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Built anew for each message, so a test that changes m_nMode affects the very next key.
        KeyboardFilterState state;
        state.hMainWindow = m_hWnd;
        state.nActiveMode = m_nMode;
        state.hModePage = m_modePage.m_hWnd;
        state.hScaledOutputPage = m_outputPage.m_hWnd;
        // TRUE ends the handling of the message: it is neither translated nor dispatched, so a
        // swallowed J produces no character in the edit.
        if (FilterProgramKeys(*msg, state, m_tables))
            return TRUE;
        return CDialog::PreTranslateMessage(msg);
    }

    // The tests use 1 for a current-clamp page and 4 for a voltage-clamp one.
    int m_nMode = 1;
    CFilterPage m_modePage;
    CRecordingDialog m_outputPage;
    ProgramAccelerators m_tables;
};

// One step of a key sequence. Press and release are separate, so {'J', true, false} leaves J held
// for a later Press().
struct Key
{
    WORD key;
    bool down;
    bool up;
};
const Key kCtrlDown = {VK_CONTROL, true, false}, kCtrlUp = {VK_CONTROL, false, true};
const Key kShiftDown = {VK_SHIFT, true, false}, kShiftUp = {VK_SHIFT, false, true};

class KeyboardFilter : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        OpenAmplifier();
        m_host.reset(new CFilterHost(&m_controller));
        ASSERT_TRUE(m_host->Open());
        // Drops what opening the amplifier and the windows wrote, so that the tests can compare
        // the whole log.
        ClearSimLog();
    }
    void TearDown() override
    {
        // The other dialog is owned by the host's window, so it goes first; the host uses
        // m_controller, so it goes before the base class's TearDown.
        m_other.reset();
        m_host.reset();
        ControllerTest::TearDown();
    }

    // One batch of input, so that the modifiers stay down through it.
    void Press(std::initializer_list<Key> keys)
    {
        std::vector<INPUT> inputs;
        for (const Key& k : keys) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = k.key;
            if (k.down)
                inputs.push_back(input);
            // push_back stored a copy, so the same record can now serve as the release.
            input.ki.dwFlags = KEYEVENTF_KEYUP;
            if (k.up)
                inputs.push_back(input);
        }
        SendInput((UINT)inputs.size(), inputs.data(), sizeof(INPUT));
        PumpQuiet(*m_host, 150);
    }
    void Type(WORD key) { Press({{key, true, true}}); }
    void TypeJK(HWND edit)
    {
        ::SetFocus(edit);
        Type('J');
        Type('K');
    }
    static std::string TextOf(HWND edit)
    {
        char text[64] = "";
        ::GetWindowTextA(edit, text, sizeof text);
        return text;
    }
    HWND PageEdit() const { return ::GetDlgItem(m_host->m_modePage.m_hWnd, IDC_FILTER_EDIT); }
    std::vector<UINT> AllCommands() const
    {
        // Grouped by window, not by time, and without m_other's commands; suited to checking that
        // nothing arrived.
        std::vector<UINT> all = m_host->m_commands;
        for (const CRecordingDialog* page :
             {(const CRecordingDialog*)&m_host->m_modePage, (const CRecordingDialog*)&m_host->m_outputPage})
            all.insert(all.end(), page->m_commands.begin(), page->m_commands.end());
        return all;
    }

    std::unique_ptr<CFilterHost> m_host;
    std::unique_ptr<CRecordingDialog> m_other;
};

TEST_P(KeyboardFilter, AcceleratorsReachTheirWindows)
{
    Type(VK_F3);
    EXPECT_EQ(std::vector<UINT>{133}, m_host->m_commands);
    Press({kCtrlDown, kShiftDown, {'P', true, true}, kShiftUp, kCtrlUp});
    m_host->m_nMode = 4;
    Press({kCtrlDown, kShiftDown, {'P', true, true}, {'O', true, true}, kShiftUp, kCtrlUp});
    // The mode page's list covers both batches, so 1023 must come before 1024, each exactly once.
    EXPECT_EQ((std::vector<UINT>{1023, 1024}), m_host->m_modePage.m_commands);
    EXPECT_EQ(std::vector<UINT>{1128}, m_host->m_outputPage.m_commands);
}

TEST_P(KeyboardFilter, JAndKAreNeverTypedOnACurrentClampPage)
{
    TypeJK(PageEdit());
    EXPECT_EQ("", TextOf(PageEdit()));
    EXPECT_TRUE(AllCommands().empty());
    EXPECT_TRUE(SimWrites().empty());
}

TEST_P(KeyboardFilter, CtrlJHoldsClearPlusUntilTheKeyIsReleased)
{
    Press({kCtrlDown, {'J', true, false}});
    EXPECT_TRUE(m_host->m_modePage.m_clearPlus.IsClearing());
    EXPECT_EQ(std::vector<std::string>{"<I0C1>"}, SimWrites());
    // J is still down from the previous batch. The log is not cleared in between, so the next
    // check sees both writes.
    Press({{'J', false, true}, kCtrlUp});
    EXPECT_FALSE(m_host->m_modePage.m_clearPlus.IsClearing());
    EXPECT_EQ((std::vector<std::string>{"<I0C1>", "<I0C0>"}), SimWrites());
}

// Ctrl let go first: the release of J still ends the clearing current.
TEST_P(KeyboardFilter, ReleaseAfterCtrlStillEndsTheClearing)
{
    Press({kCtrlDown, {'K', true, false}, kCtrlUp, {'K', false, true}});
    EXPECT_FALSE(m_host->m_modePage.m_clearMinus.IsClearing());
    // The clearing starts and ends within one batch, so only the log shows that it ever ran.
    EXPECT_EQ((std::vector<std::string>{"<I0C2>", "<I0C0>"}), SimWrites());
}

TEST_P(KeyboardFilter, HiddenOrDisabledClearButtonIsNotPressed)
{
    HWND plus = m_host->m_modePage.m_clearPlus.m_hWnd;
    // Both states are restored after each pass, so the second pass tests a visible but disabled
    // button alone.
    for (bool hide : {true, false}) {
        if (hide)
            ::ShowWindow(plus, SW_HIDE);
        else
            ::EnableWindow(plus, FALSE);
        Press({kCtrlDown, {'J', true, true}, kCtrlUp});
        ::ShowWindow(plus, SW_SHOW);
        ::EnableWindow(plus, TRUE);
    }
    EXPECT_TRUE(SimWrites().empty());
}

TEST_P(KeyboardFilter, VoltageClampPagesTypeJAndK)
{
    m_host->m_nMode = 4;
    TypeJK(PageEdit());
    // Lower case, as the keys are sent without Shift.
    EXPECT_EQ("jk", TextOf(PageEdit()));
    EXPECT_TRUE(SimWrites().empty());
}

// A box or file dialog that the main window opened takes its keys untouched, and no shortcut
// acts behind it.
TEST_P(KeyboardFilter, DialogOverTheMainWindowGetsItsKeys)
{
    m_other.reset(new CRecordingDialog);
    ASSERT_TRUE(m_other->Create(IDD_FILTER_OTHER, m_host.get()));
    // Disables the owner, as a modal dialog would.
    m_host->EnableWindow(FALSE);
    m_other->SetForegroundWindow();
    HWND edit = ::GetDlgItem(m_other->m_hWnd, IDC_FILTER_EDIT);
    TypeJK(edit);
    EXPECT_EQ("jk", TextOf(edit));
    Type(VK_F3);
    Press({kCtrlDown, {'A', true, true}, {'1', true, true}, {'J', true, true}, kCtrlUp});
    EXPECT_TRUE(AllCommands().empty());
    EXPECT_TRUE(SimWrites().empty());
    // Enabled again before TearDown destroys the dialog, so that activation can return to the
    // owner.
    m_host->EnableWindow(TRUE);
}

// Only the simulated amplifier, as the tests compare the writes it logs.
INSTANTIATE_TEST_SUITE_P(Amplifiers, KeyboardFilter, ::testing::Values(Amplifier::Simulated),
                         AmplifierName);

}  // namespace
