// The main window on the demo and the simulated amplifier: its template, its modal run, and
// the window's life with the controller.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <set>
#include <cstring>
#include <string>
#include <thread>

#include "ControlsHost.h"
#include "ControllerTestSupport.h"
#include "app/CorvaneApp.h"
#include "MessageBoxWatcher.h"
#include "mainwindow/CorvaneDlg.h"
#include "Profile.h"
#include "resource.h"
#include "RunUnique.h"

namespace {

class MainWindow : public ControllerTest
{
protected:
    // Each test keeps its profile values, the window's layout among them, to itself.
    void SetUp() override
    {
        m_root = "CorvaneMainWindowTest" + RunUniqueTag();
        TSU_SetRegistryRoot(m_root.c_str());
        ControllerTest::SetUp();
        // No panel: an empty id would scan the COM ports for one, and the panel found would
        // stay open for the tests after this one.
        GetCorvaneApp()->SetDialbankId("(None)");
    }
    CQM417Controller& AppController() { return GetCorvaneApp()->GetController(); }

    void OpenAmplifier(const SimAmplifierSetup& setup = SimAmplifierSetup())
    {
        ControllerTest::OpenAmplifier(setup, &AppController());
    }
    // The window, created modeless as the program's main window.
    void Open(const SimAmplifierSetup& setup = SimAmplifierSetup())
    {
        OpenAmplifier(setup);
        GetCorvaneApp()->SetAlwaysOnTop(FALSE);
        m_dlg.reset(new CCorvaneDlg(GetCorvaneApp()));
        ASSERT_TRUE(m_dlg->Create(IDD_CORVANE_DIALOG));
        PumpQuiet(*m_dlg);
    }
    void TearDown() override
    {
        m_dlg.reset();
        AppController().CloseDevice();
        ControllerTest::TearDown();
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_root).c_str());
        TSU_SetDefaultRegistryRoot();
    }
    HWND Item(int id) const { return ::GetDlgItem(m_dlg->m_hWnd, id); }
    std::string ClassOf(int id) const
    {
        char name[64] = {};
        ::GetClassNameA(Item(id), name, sizeof name);
        return name;
    }

    RECT WindowRect() const
    {
        RECT rect;
        ::GetWindowRect(m_dlg->m_hWnd, &rect);
        return rect;
    }
    RECT ItemRect(int id) const
    {
        RECT rect;
        ::GetWindowRect(Item(id), &rect);
        return rect;
    }
    // The icon a toolbar button shows, as the program's resources hold it.
    static HICON Icon(UINT id)
    {
        return static_cast<HICON>(::LoadImageA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(id),
                                               IMAGE_ICON, 16, 16, LR_SHARED));
    }
    HICON ButtonIcon(int id) const
    {
        return reinterpret_cast<HICON>(::SendMessageA(Item(id), BM_GETIMAGE, IMAGE_ICON, 0));
    }
    void Command(int id)
    {
        ::SendMessageA(m_dlg->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Item(id)));
        PumpQuiet(*m_dlg, 30);
    }
    void Click(int id)
    {
        ::SendMessageA(Item(id), BM_CLICK, 0, 0);
        PumpQuiet(*m_dlg, 30);
    }
    // The commands sent since the last ClearSimLog, less the poll cycle's meter frames and
    // queries: its timer sends them every few hundred milliseconds whatever the test does.
    std::vector<std::string> Commands()
    {
        std::vector<std::string> commands;
        for (const std::string& write : SimWrites())
            if (write != "<D>" && write.find("?>") == std::string::npos)
                commands.push_back(write);
        return commands;
    }
    bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
    bool Checked(int id) const { return ::SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    std::string Text(int id) const
    {
        char text[256] = {};
        ::GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    // The tip the window gives for a control, asked as the tool-tip control asks.
    std::string ToolTip(int id)
    {
        NMTTDISPINFOA info = {};
        info.hdr.hwndFrom = m_dlg->GetToolTips() ? m_dlg->GetToolTips()->m_hWnd : NULL;
        info.hdr.idFrom = reinterpret_cast<UINT_PTR>(Item(id));
        info.hdr.code = TTN_NEEDTEXTA;
        info.uFlags = TTF_IDISHWND;
        ::SendMessageA(m_dlg->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        return info.lpszText ? info.lpszText : "";
    }

    std::unique_ptr<CCorvaneDlg> m_dlg;
    std::string m_root;
};

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}
int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

TEST_P(MainWindow, TemplateHoldsEveryControlOfItsKind)
{
    Open();
    const struct
    {
        int first, last;
        const char* windowClass;
    } kinds[] = {
        {IDC_RESIZE_WINDOW, IDC_MONITOR_SCOPE, "Button"},
        {IDC_RO_1, IDC_RO_2, "NumberCtrl"},
        {IDC_METER_0, IDC_METER_1, "NumberCtrl"},
        {IDC_METER_2, IDC_METER_3, "NumberCtrl"},
        {IDC_MODE_1_IZERO, IDC_MODE_2_TEVC, "Button"},
        {IDC_EXTERNAL_MODE_1, IDC_EXTERNAL_MODE_2, "Button"},
        {IDC_METER_0_UNITS, IDC_METER_0_UNITS, "MeterUnitsCtrl"},
        {IDC_METER_3_LABEL, IDC_METER_3_LABEL, "MeterUnitsCtrl"},
        {IDC_LAYOUT_ANCHOR, IDC_LAYOUT_ANCHOR, "Static"},
    };
    for (const auto& kind : kinds)
        for (int id = kind.first; id <= kind.last; ++id)
            EXPECT_EQ(ClassOf(id), kind.windowClass) << id;
    // The layout lines are markers only.
    for (int id : {IDC_LINE_MODE_SHEET, IDC_LINE_OUTPUT_SHEET, IDC_LAYOUT_ANCHOR})
        EXPECT_FALSE(::IsWindowVisible(Item(id))) << id;
    EXPECT_EQ(m_dlg->GetStyle() & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
              static_cast<DWORD>(WS_THICKFRAME | WS_MINIMIZEBOX));
}

// The program runs the window modally; closing it ends the run, and the window leaves the
// controller's clients with its object.
TEST_P(MainWindow, RunsModallyAndLeavesTheControllerWhenGone)
{
    OpenAmplifier();
    INT_PTR result = 0;
    {
        CCorvaneDlg dlg(GetCorvaneApp());
        static HWND s_seen;
        s_seen = NULL;
        GetCorvaneApp()->m_pMainWnd = &dlg;
        std::thread closer([&dlg] {
            for (int i = 0; i < 200 && !::IsWindowVisible(dlg.m_hWnd); ++i)
                Sleep(20);
            s_seen = dlg.m_hWnd;
            ::PostMessageA(dlg.m_hWnd, WM_CLOSE, 0, 0);
        });
        result = dlg.DoModal();
        closer.join();
        GetCorvaneApp()->m_pMainWnd = NULL;
        EXPECT_NE(s_seen, static_cast<HWND>(NULL));
        EXPECT_FALSE(::IsWindow(s_seen));
    }
    EXPECT_EQ(result, IDCANCEL);
    // A notification after the window is gone reaches no freed object.
    CRecordingClient client(AppController());
    AppController().Notify(HINT_MODE, 0, 1);
    EXPECT_EQ(client.m_updates.size(), 1u);
}

// The resize button cycles through the three sizes as the user left them, its icon showing
// where the next press goes.
TEST_P(MainWindow, ResizeButtonCyclesThroughTheSizeStates)
{
    if (Simulated())
        GTEST_SKIP() << "the sizes do not depend on the amplifier";
    Open();
    const RECT full = WindowRect();
    EXPECT_EQ(ButtonIcon(IDC_RESIZE_WINDOW), Icon(IDI_SIZE_TO_COMPACT));

    Command(IDC_RESIZE_WINDOW);
    EXPECT_EQ(m_dlg->GetSizeState(), CCorvaneDlg::SIZE_COMPACT);
    EXPECT_EQ(WindowRect().bottom, ItemRect(IDC_LINE_MODE_SHEET).bottom);
    EXPECT_EQ(WindowRect().top, full.top);
    EXPECT_EQ(ButtonIcon(IDC_RESIZE_WINDOW), Icon(IDI_SIZE_TO_FULL));

    Command(IDC_RESIZE_WINDOW);
    EXPECT_EQ(m_dlg->GetSizeState(), CCorvaneDlg::SIZE_FULL);
    EXPECT_EQ(Height(WindowRect()), Height(full));
    EXPECT_EQ(ButtonIcon(IDC_RESIZE_WINDOW), Icon(IDI_SIZE_TO_COMPACT));

    // Made smaller by hand: a custom size with a vertical scroll bar, scrolled a little.
    ::SetWindowPos(m_dlg->m_hWnd, NULL, 0, 0, Width(full), Height(full) / 2,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpQuiet(*m_dlg, 30);
    EXPECT_EQ(m_dlg->GetSizeState(), CCorvaneDlg::SIZE_CUSTOM);
    EXPECT_TRUE(m_dlg->GetStyle() & WS_VSCROLL);
    EXPECT_EQ(ButtonIcon(IDC_RESIZE_WINDOW), Icon(IDI_SIZE_TO_FULL));
    ::SendMessageA(m_dlg->m_hWnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    const RECT customTool = ItemRect(IDC_RESIZE_WINDOW);
    ASSERT_LT(customTool.top, full.top) << "scrolled";

    Command(IDC_RESIZE_WINDOW);
    EXPECT_EQ(m_dlg->GetSizeState(), CCorvaneDlg::SIZE_FULL);
    EXPECT_EQ(Height(WindowRect()), Height(full));
    EXPECT_FALSE(m_dlg->GetStyle() & (WS_VSCROLL | WS_HSCROLL)) << "nothing to scroll";
    EXPECT_GT(ItemRect(IDC_RESIZE_WINDOW).top, customTool.top) << "back at the origin";
    EXPECT_EQ(ButtonIcon(IDC_RESIZE_WINDOW), Icon(IDI_SIZE_TO_COMPACT));

    Command(IDC_RESIZE_WINDOW);
    EXPECT_EQ(m_dlg->GetSizeState(), CCorvaneDlg::SIZE_COMPACT);
    EXPECT_EQ(ButtonIcon(IDC_RESIZE_WINDOW), Icon(IDI_SIZE_COMPACT_TO_CUSTOM));

    Command(IDC_RESIZE_WINDOW);
    EXPECT_EQ(m_dlg->GetSizeState(), CCorvaneDlg::SIZE_CUSTOM);
    EXPECT_EQ(Height(WindowRect()), Height(full) / 2);
    EXPECT_EQ(ItemRect(IDC_RESIZE_WINDOW).top, customTool.top) << "the scroll position again";
    EXPECT_EQ(ButtonIcon(IDC_RESIZE_WINDOW), Icon(IDI_SIZE_TO_FULL));
}

// Lines and pages are a hundredth and a tenth of what the client area cannot show.
TEST_P(MainWindow, ScrollCodesMoveTheContentByTheirStep)
{
    if (Simulated())
        GTEST_SKIP() << "scrolling does not depend on the amplifier";
    Open();
    const RECT full = WindowRect();
    ::SetWindowPos(m_dlg->m_hWnd, NULL, 0, 0, Width(full), Height(full) / 2,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpQuiet(*m_dlg, 30);
    RECT client;
    ::GetClientRect(m_dlg->m_hWnd, &client);
    const int range = Height(full) - client.bottom;
    const struct
    {
        UINT code;
        int step;
    } cases[] = {
        {SB_LINEDOWN, range / 100}, {SB_PAGEDOWN, range / 10}, {SB_PAGEUP, -(range / 10)},
        {SB_LINEUP, -(range / 100)}, {SB_ENDSCROLL, 0}, {SB_TOP, 0}, {SB_BOTTOM, 0},
    };
    ::SendMessageA(m_dlg->m_hWnd, WM_VSCROLL, SB_PAGEDOWN, 0);  // room to go up as well
    for (const auto& c : cases) {
        const LONG before = ItemRect(IDC_RESIZE_WINDOW).top;
        ::SendMessageA(m_dlg->m_hWnd, WM_VSCROLL, c.code, 0);
        EXPECT_EQ(ItemRect(IDC_RESIZE_WINDOW).top, before - c.step) << c.code;
    }
}

// The window never grows past its layout; the compact one never past the mode buttons.
TEST_P(MainWindow, SizingStopsAtTheLayout)
{
    if (Simulated())
        GTEST_SKIP() << "the sizes do not depend on the amplifier";
    Open();
    const RECT full = WindowRect();
    const struct
    {
        bool compact;
        UINT edge;
        int growX, growY;
        int width, height;  // expected; 0: the full one
    } cases[] = {
        {false, WMSZ_BOTTOMRIGHT, 50, 60, 0, 0},
        {false, WMSZ_TOPLEFT, 50, 60, 0, 0},
        {true, WMSZ_BOTTOM, 0, 60, 0, -1},
    };
    for (const auto& c : cases) {
        if (c.compact)
            Command(IDC_RESIZE_WINDOW);
        RECT rect = WindowRect();
        if (c.edge == WMSZ_TOPLEFT) {
            rect.left -= c.growX;
            rect.top -= c.growY;
        } else {
            rect.right += c.growX;
            rect.bottom += c.growY;
        }
        ::SendMessageA(m_dlg->m_hWnd, WM_SIZING, c.edge, reinterpret_cast<LPARAM>(&rect));
        EXPECT_EQ(Width(rect), Width(full)) << c.edge;
        if (c.height == 0)
            EXPECT_EQ(Height(rect), Height(full)) << c.edge;
        else
            EXPECT_EQ(rect.bottom, ItemRect(IDC_LINE_MODE_SHEET).bottom) << c.edge;
    }
}

const int kModeControls[] = {IDC_MODE_1_IZERO, IDC_MODE_1_ICLAMP, IDC_MODE_1_DCC,
                             IDC_MODE_1_DSEVC, IDC_MODE_2_IZERO, IDC_MODE_2_ICLAMP,
                             IDC_MODE_2_HVIC,  IDC_MODE_2_TEVC,  IDC_EXTERNAL_MODE_1,
                             IDC_EXTERNAL_MODE_2};

// One channel's mode takes away the modes of the other that would share its hardware.
TEST_P(MainWindow, ModesOfOneChannelDisableTheOthersConflictingModes)
{
    if (Simulated())
        GTEST_SKIP() << "the rules are the window's";
    const struct
    {
        std::vector<int> clicks;
        std::set<int> disabled;
    } cases[] = {
        {{IDC_MODE_1_ICLAMP, IDC_MODE_2_ICLAMP}, {}},
        {{IDC_MODE_2_ICLAMP, IDC_MODE_1_DSEVC}, {IDC_MODE_2_HVIC, IDC_MODE_2_TEVC, IDC_EXTERNAL_MODE_2}},
        {{IDC_MODE_2_ICLAMP, IDC_MODE_1_DCC}, {IDC_MODE_2_HVIC, IDC_MODE_2_TEVC, IDC_EXTERNAL_MODE_2}},
        {{IDC_MODE_1_ICLAMP, IDC_MODE_2_HVIC}, {IDC_MODE_1_DCC, IDC_MODE_1_DSEVC, IDC_EXTERNAL_MODE_1}},
        {{IDC_MODE_1_IZERO, IDC_MODE_2_TEVC},
         {IDC_MODE_1_ICLAMP, IDC_MODE_1_DCC, IDC_MODE_1_DSEVC, IDC_EXTERNAL_MODE_1}},
    };
    Open();
    CMessageBoxWatcher watcher;
    for (const auto& c : cases) {
        // Both channels back to I-Clamp, which excludes nothing.
        Click(IDC_MODE_2_ICLAMP);
        Click(IDC_MODE_1_ICLAMP);
        for (int id : c.clicks)
            Click(id);
        for (int id : kModeControls)
            EXPECT_EQ(Enabled(id), c.disabled.count(id) == 0) << id << " after " << c.clicks.back();
        // Channel 1's second meter belongs to channel 2 while channel 2 needs it.
        const bool shared = Checked(IDC_MODE_2_HVIC) || Checked(IDC_MODE_2_TEVC);
        EXPECT_EQ(::IsWindowVisible(Item(IDC_METER_1)) != FALSE, !shared) << c.clicks.back();
        EXPECT_EQ(::IsWindowVisible(Item(IDC_SEPARATOR_1C)) != FALSE, !shared) << c.clicks.back();
    }
    for (const auto& box : watcher.Seen())
        ADD_FAILURE() << box.text;
}

// Without a headstage on channel 1 its group is gone, and channel 2 cannot use TEVC.
TEST_P(MainWindow, ChannelWithoutHeadstageHidesItsGroup)
{
    if (!Simulated())
        GTEST_SKIP() << "the demo amplifier has both headstages";
    SimAmplifierSetup setup;
    setup.types[0] = "20";
    setup.present = "0E";
    Open(setup);
    Click(IDC_MODE_2_IZERO);
    for (int id : kModeControls)
        if (id >= IDC_MODE_2_IZERO && id != IDC_EXTERNAL_MODE_1)
            EXPECT_EQ(Enabled(id), id != IDC_MODE_2_TEVC) << id;
    for (int id : {IDC_GROUP_FRAME_1, IDC_METER_0, IDC_MODE_1_IZERO, IDC_EXTERNAL_MODE_1})
        EXPECT_FALSE(::IsWindowVisible(Item(id))) << id;
    EXPECT_TRUE(::IsWindowVisible(Item(IDC_GROUP_FRAME_2)));
}

// A mode button sends its channel's mode once; one its rules refuse sends nothing, whoever
// sends the command.
TEST_P(MainWindow, ModeButtonsSendTheirModeOnlyWhenAllowed)
{
    if (!Simulated())
        GTEST_SKIP() << "needs the amplifier's commands";
    Open();
    Click(IDC_MODE_2_ICLAMP);
    ClearSimLog();
    Click(IDC_MODE_1_DSEVC);
    std::vector<std::string> modeWrites;
    for (const std::string& write : SimWrites())
        if (write.rfind("<M0C", 0) == 0 || write.rfind("<M1C", 0) == 0)
            modeWrites.push_back(write);
    EXPECT_EQ(modeWrites, (std::vector<std::string>{"<M0C3>"}));

    ClearSimLog();
    Command(IDC_MODE_2_TEVC);  // channel 1 in dSEVC: TEVC is not allowed
    for (const std::string& write : SimWrites())
        EXPECT_NE(write.rfind("<M1C", 0), 0u) << write;
    EXPECT_TRUE(Checked(IDC_MODE_1_DSEVC));
}

// A mode the amplifier refuses: one error box, and the buttons show the mode it kept.
TEST_P(MainWindow, RefusedModeShowsOneErrorAndTheModeKept)
{
    if (!Simulated())
        GTEST_SKIP() << "needs an amplifier that refuses";
    Open();
    Click(IDC_MODE_1_ICLAMP);
    RejectNext(1);
    CMessageBoxWatcher watcher;
    Click(IDC_MODE_1_DCC);
    EXPECT_EQ(watcher.Seen().size(), 1u);
    EXPECT_TRUE(Checked(IDC_MODE_1_ICLAMP));
    EXPECT_FALSE(Checked(IDC_MODE_1_DCC));
}

// Tips name the control's command and its key; a mode that the other channel excludes says
// when it is available instead.
TEST_P(MainWindow, ToolTipsNameTheCommandAndItsKey)
{
    if (Simulated())
        GTEST_SKIP() << "the texts are the window's";
    GetCorvaneApp()->SetQuickSelect(1, "C:\\cfg\\slow.ccf", CCorvaneApp::QSB_CONFIG_FILE);
    Open();
    ASSERT_TRUE(AppController().SetAutoSource(1, 0));
    ASSERT_TRUE(AppController().SetAutoPolarity(1, 0));
    ASSERT_TRUE(AppController().SetAutoSource(0, 1));
    ASSERT_TRUE(AppController().SetAutoPolarity(1, 1));
    const struct
    {
        int id;
        const char* tip;
    } before[] = {
        {IDC_RESIZE_WINDOW, "Resize Window  (F2)"},
        {IDC_QUICK_SELECT_1, "Quick Select 1 : Unassigned"},
        {IDC_QUICK_SELECT_2, "slow.ccf  (Ctrl+2)"},
        {IDC_MODE_1_DCC, "Discontinuous Current Clamp  (Ctrl+D)"},
        {IDC_EXTERNAL_MODE_1, "Switch to dSEVC on positive-to-negative crossing of membrane potential "
                              "threshold. To adjust settings, go to Options / Auto.  (Ctrl+A)"},
        {IDC_EXTERNAL_MODE_2, "Switch to TEVC when external input goes LOW, and I-Clamp when external "
                              "input goes HIGH. To adjust settings, go to Options / Auto.  (Shift+A)"},
        {IDC_METER_0, ""},
    };
    for (const auto& c : before)
        EXPECT_EQ(ToolTip(c.id), c.tip) << c.id;
    Click(IDC_MODE_2_ICLAMP);
    Click(IDC_MODE_1_DSEVC);
    EXPECT_EQ(ToolTip(IDC_MODE_2_HVIC),
              "HVIC is available for selection when Mode is I=0 or I-Clamp on headstage 1");
    GetCorvaneApp()->SetQuickSelect(1, "", CCorvaneApp::QSB_NONE);
}

// External Mode is on for one channel at most; its caption names the switching source.
TEST_P(MainWindow, ExternalModeIsOnForOneChannelAtMost)
{
    if (!Simulated())
        GTEST_SKIP() << "needs the amplifier's commands";
    Open();
    ASSERT_TRUE(AppController().SetAutoSource(1, 0));
    PumpQuiet(*m_dlg, 30);
    EXPECT_EQ(Text(IDC_EXTERNAL_MODE_1), "Switch to dSEVC at threshold");
    EXPECT_EQ(Text(IDC_EXTERNAL_MODE_2), "Switch to TEVC on ext input");
    ClearSimLog();
    Click(IDC_EXTERNAL_MODE_1);
    EXPECT_TRUE(Checked(IDC_EXTERNAL_MODE_1));
    Click(IDC_EXTERNAL_MODE_2);
    EXPECT_FALSE(Checked(IDC_EXTERNAL_MODE_1));
    EXPECT_TRUE(Checked(IDC_EXTERNAL_MODE_2));
    std::vector<std::string> enables;
    for (const std::string& write : SimWrites())
        if (write.find("AE") != std::string::npos && write.find('?') == std::string::npos)
            enables.push_back(write);
    EXPECT_EQ(enables, (std::vector<std::string>{"<M0AE1>", "<M1AE1>", "<M0AE0>"}));
}

// Rt needs current through the electrode: off and disabled in I=0; a click switches meter 0.
TEST_P(MainWindow, TotalResistanceSwitchesTheFirstMeter)
{
    if (!Simulated())
        GTEST_SKIP() << "needs the amplifier's commands";
    Open();
    Click(IDC_MODE_1_IZERO);
    EXPECT_FALSE(Enabled(IDC_TOTAL_RESISTANCE_1));
    EXPECT_FALSE(Checked(IDC_TOTAL_RESISTANCE_1));
    Click(IDC_MODE_1_ICLAMP);
    ASSERT_TRUE(Enabled(IDC_TOTAL_RESISTANCE_1));
    ClearSimLog();
    Click(IDC_TOTAL_RESISTANCE_1);
    EXPECT_TRUE(Checked(IDC_TOTAL_RESISTANCE_1));
    Click(IDC_TOTAL_RESISTANCE_1);
    EXPECT_FALSE(Checked(IDC_TOTAL_RESISTANCE_1));
    std::vector<std::string> signals;
    for (const std::string& write : SimWrites())
        if (write.rfind("<DM0", 0) == 0 && write.find('?') == std::string::npos)
            signals.push_back(write);
    EXPECT_EQ(signals, (std::vector<std::string>{"<DM09>", "<DM03>"}));
}

// While a dialog of the window is open, commands from elsewhere do nothing.
TEST_P(MainWindow, CommandsWaitWhileTheWindowIsDisabled)
{
    if (!Simulated())
        GTEST_SKIP() << "needs the amplifier's commands";
    Open();
    Click(IDC_MODE_1_ICLAMP);
    m_dlg->EnableWindow(FALSE);
    ClearSimLog();
    for (int id : {IDC_MODE_1_DSEVC, IDC_EXTERNAL_MODE_1, IDC_TOTAL_RESISTANCE_1, IDC_ALWAYS_ON_TOP})
        Command(id);
    EXPECT_EQ(Commands(), std::vector<std::string>());
    EXPECT_FALSE(GetCorvaneApp()->GetAlwaysOnTop());
    m_dlg->EnableWindow(TRUE);
}

// A drop list as the shell makes it, of ANSI names.
HDROP MakeDrop(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += name + '\0';
    list += '\0';
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + list.size());
    DROPFILES* header = static_cast<DROPFILES*>(::GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), list.size());
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// Reset asks first; Yes resets and loads the defaults, and a refusal is shown.
TEST_P(MainWindow, ResetAsksThenResetsAndShowsARefusal)
{
    if (!Simulated())
        GTEST_SKIP() << "needs the amplifier's commands";
    Open();
    auto resets = [this] {
        int count = 0;
        for (const std::string& write : SimWrites())
            count += write == "<L>";
        return count;
    };
    {
        ClearSimLog();
        CMessageBoxWatcher watcher(IDNO);
        Command(IDC_RESET_DEFAULTS);
        auto seen = watcher.Seen();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, "WARNING: Reset to Program Defaults will generate transients potentially "
                                "harmful to cells.\r\n\r\nDo you wish to continue?");
        EXPECT_EQ(seen[0].icon, ::LoadIcon(NULL, IDI_WARNING));
        EXPECT_EQ(Commands(), std::vector<std::string>());
    }
    {
        ClearSimLog();
        CMessageBoxWatcher watcher(IDYES);
        Command(IDC_RESET_DEFAULTS);
        EXPECT_EQ(watcher.Seen().size(), 1u);
        EXPECT_EQ(resets(), 1);
    }
    {
        ClearSimLog();
        CMessageBoxWatcher watcher(IDYES);
        RejectNext(1);
        Command(IDC_RESET_DEFAULTS);
        auto seen = watcher.Seen();
        ASSERT_EQ(seen.size(), 2u) << "the question, then the refusal";
        EXPECT_EQ(seen[1].icon, ::LoadIcon(NULL, IDI_WARNING));
        EXPECT_TRUE(::IsWindow(Item(IDC_MODE_1_IZERO)));
    }
}

// One dropped file is loaded; several are refused; a list with no file, or a handle that is no
// list, does nothing.
TEST_P(MainWindow, DroppedFilesLoadOnlyOne)
{
    if (!Simulated())
        GTEST_SKIP() << "needs the amplifier's commands";
    Open();
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    const std::string file = std::string(folder) + "mainwnd-drop-" + RunUniqueTag() + ".ccf";
    {
        CMessageBoxWatcher watcher(IDYES);
        ASSERT_TRUE(GetCorvaneApp()->SaveConfiguration(file.c_str(), TRUE));
    }
    const struct
    {
        std::vector<std::string> names;
        bool loads;
        const char* box;
    } cases[] = {
        {{file}, true, nullptr},
        {{file, file}, false,
         "Multiple configuration files cannot be opened simultaneously.\r\n\r\nPlease try again with a "
         "single file."},
        {{}, false, nullptr},
    };
    for (const auto& c : cases) {
        ClearSimLog();
        CMessageBoxWatcher watcher;
        m_dlg->PostMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(c.names)));
        PumpQuiet(*m_dlg, 100);
        EXPECT_EQ(!Commands().empty(), c.loads) << c.names.size();
        auto seen = watcher.Seen();
        EXPECT_EQ(seen.size(), c.box ? 1u : 0u) << c.names.size() << (seen.empty() ? "" : seen[0].text);
        if (c.box && !seen.empty())
            EXPECT_EQ(seen[0].text, c.box);
    }
    // Another program's made-up handle.
    ClearSimLog();
    CMessageBoxWatcher watcher;
    m_dlg->PostMessage(WM_DROPFILES, 0x12345678);
    PumpQuiet(*m_dlg, 100);
    EXPECT_EQ(Commands(), std::vector<std::string>());
    EXPECT_TRUE(watcher.Seen().empty());
    ::DeleteFileA(file.c_str());
}

// Always On Top switches the window's icon and the setting together. (This Wine does not show
// the topmost state in the extended style, so the z-order itself is not read back here.)
TEST_P(MainWindow, AlwaysOnTopTogglesTopmostAndItsIcon)
{
    if (Simulated())
        GTEST_SKIP() << "the z-order does not depend on the amplifier";
    Open();
    EXPECT_EQ(ButtonIcon(IDC_ALWAYS_ON_TOP), Icon(IDI_NOT_ON_TOP));
    for (bool on : {true, false}) {
        Command(IDC_ALWAYS_ON_TOP);
        EXPECT_EQ(ButtonIcon(IDC_ALWAYS_ON_TOP), Icon(on ? IDI_ON_TOP : IDI_NOT_ON_TOP));
        EXPECT_EQ(GetCorvaneApp()->GetAlwaysOnTop() != FALSE, on);
    }
}

// Buttons whose command has nothing to work on are disabled.
TEST_P(MainWindow, QuickSelectAndDialbankButtonsNeedTheirTarget)
{
    if (Simulated())
        GTEST_SKIP() << "the buttons do not depend on the amplifier";
    GetCorvaneApp()->SetQuickSelect(2, "C:\\cfg\\fast.ccf", CCorvaneApp::QSB_CONFIG_FILE);
    Open();
    EXPECT_FALSE(Enabled(IDC_QUICK_SELECT_1));
    EXPECT_FALSE(Enabled(IDC_QUICK_SELECT_2));
    EXPECT_TRUE(Enabled(IDC_QUICK_SELECT_3));
    EXPECT_FALSE(Enabled(IDC_CONFIG_DIALBANK)) << "no panel";
    GetCorvaneApp()->SetQuickSelect(2, "", CCorvaneApp::QSB_NONE);
}

// Without the manual beside the program: the box names where it was looked for.
TEST_P(MainWindow, HelpNamesTheMissingManual)
{
    if (Simulated())
        GTEST_SKIP() << "the manual does not depend on the amplifier";
    Open();
    char module[MAX_PATH];
    ::GetModuleFileNameA(NULL, module, MAX_PATH);
    std::string folder(module);
    folder.erase(folder.rfind('\\') + 1);
    for (bool viaKey : {false, true}) {
        CMessageBoxWatcher watcher;
        if (viaKey) {
            HELPINFO info = {sizeof info};
            ::SendMessageA(m_dlg->m_hWnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        } else {
            Command(IDC_HELP_MANUAL);
        }
        auto seen = watcher.Seen();
        ASSERT_EQ(seen.size(), 1u) << viaKey;
        EXPECT_EQ(seen[0].text, "Cannot open " + folder + "Help\\Corvane 417A Manual.pdf");
        EXPECT_EQ(seen[0].icon, static_cast<HICON>(NULL));
    }
}

// The group frames are filled with the button face without painting over the meters on them.
TEST_P(MainWindow, GroupFramesKeepTheMetersVisible)
{
    if (Simulated())
        GTEST_SKIP() << "the drawing does not depend on the amplifier";
    Open();
    m_dlg->SetForegroundWindow();
    m_dlg->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpQuiet(*m_dlg, 100);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    for (int meter : {IDC_METER_0, IDC_METER_2}) {
        const size_t pixels = ClientPixels(Item(meter)).size();
        ASSERT_GT(pixels - CountPixels(Item(meter), face), 0u) << "the meter shows its value";
    }
    for (int frame : {IDC_GROUP_FRAME_1, IDC_GROUP_FRAME_2}) {
        // Only the frame is erased and painted again.
        ::RedrawWindow(Item(frame), NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        PumpQuiet(*m_dlg, 60);
        EXPECT_GT(CountPixels(Item(frame), face), 0) << frame;
    }
    for (int meter : {IDC_METER_0, IDC_METER_2}) {
        const size_t pixels = ClientPixels(Item(meter)).size();
        EXPECT_GT(pixels - CountPixels(Item(meter), face), 0u) << meter << " painted over";
    }
}

INSTANTIATE_TEST_SUITE_P(Amplifiers, MainWindow,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

}  // namespace
