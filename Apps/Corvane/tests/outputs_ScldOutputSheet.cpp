// The scaled-output sheet in a host dialog on the simulated amplifier: its tabs and the
// remembered output, when it exists, the drawn tabs and size grip, and its pages' filter label,
// Zero with its own failure text, offset switch, tool tip, hints and the Dialbank.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MessageBoxWatcher.h"
#include "ModeSheetHost.h"
#include "sheets/ScldOutputPageIds.h"
#include "sheets/ScldOutputSheet.h"

namespace {

class OutputSheet : public ModeSheetTest
{
protected:
    void SetUp() override
    {
        ModeSheetTest::SetUp();
        App().SetActiveScaledOutputChannel(0);
    }
    void TearDown() override
    {
        m_outputs.reset();
        CDialbankInterface::ClearAssignments(App().GetDialbank().GetCurrentTable());
        ModeSheetTest::TearDown();
    }
    // The sheet as the main window makes it, across the host's width.
    BOOL CreateOutputs()
    {
        m_outputs.reset(new CScldOutputSheet(&App(), m_host.get()));
        if (!m_outputs->Create(m_host.get(), WS_CHILD | WS_VISIBLE, 0))
            return FALSE;
        RECT client, sheet;
        m_host->GetClientRect(&client);
        m_outputs->GetWindowRect(&sheet);
        m_outputs->MoveWindow(0, 0, client.right, sheet.bottom - sheet.top, TRUE);
        Pump(50);
        return TRUE;
    }
    // The amplifier with both headstages and the sheet on it, showing an output's page.
    CScldOutputPage* OpenOn(int output)
    {
        Open();
        EXPECT_TRUE(CreateOutputs());
        return Show(output);
    }
    CScldOutputPage* Show(int output)
    {
        EXPECT_TRUE(m_outputs->SelectOutputPage(output));
        Pump(50);
        CScldOutputPage* page = m_outputs->GetActiveOutputPage();
        EXPECT_TRUE(page && page->m_hWnd && page->GetOutput() == output);
        return page;
    }
    void Click(CScldOutputPage* page, int id)
    {
        SendMessageA(GetDlgItem(page->m_hWnd, id), BM_CLICK, 0, 0);
        Pump(30);
    }
    static std::string ItemText(CScldOutputPage* page, int id)
    {
        char text[128] = "";
        GetDlgItemTextA(page->m_hWnd, id, text, sizeof text);
        return text;
    }
    static bool Checked(CScldOutputPage* page, int id) { return IsDlgButtonChecked(page->m_hWnd, id) == BST_CHECKED; }
    template <class T>
    static T* Control(CScldOutputPage* page, int id)
    {
        return dynamic_cast<T*>(CWnd::FromHandlePermanent(GetDlgItem(page->m_hWnd, id)));
    }
    std::vector<std::string> TabTexts()
    {
        std::vector<std::string> texts;
        CTabCtrl* tabs = m_outputs->GetTabControl();
        for (int i = 0; i < tabs->GetItemCount(); ++i) {
            char text[64] = "";
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            tabs->GetItem(i, &item);
            texts.push_back(text);
        }
        return texts;
    }
    // The boxes an action shows, each answered with OK.
    std::vector<SeenBox> BoxesOf(const std::function<void()>& action)
    {
        CMessageBoxWatcher watcher;
        action();
        Pump(30);
        return watcher.Seen();
    }
    void Assign(int page, bool knob, int index, int variable)
    {
        DialbankPage& entry = App().GetDialbank().GetCurrentTable()->pages[page];
        (knob ? entry.knob : entry.button)[index] = variable;
    }

    std::unique_ptr<CScldOutputSheet> m_outputs;
};

INSTANTIATE_TEST_SUITE_P(Amplifiers, OutputSheet, ::testing::Values(Amplifier::Simulated), AmplifierName);

TEST_P(OutputSheet, TabsNameTheOutputsAndTheRememberedOneIsShown)
{
    struct Case
    {
        int remembered;
        int shown;
    };
    Open();
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{-1, 0}}) {
        App().SetActiveScaledOutputChannel(c.remembered);
        ASSERT_TRUE(CreateOutputs()) << c.remembered;
        // The captions' blanks widen the tabs; the tabs draw them without.
        EXPECT_EQ(TabTexts(), (std::vector<std::string>{"Channel 1 Scaled Output       ",
                                                        "Channel 2 Scaled Output       "}));
        EXPECT_EQ(m_outputs->GetTabControl()->GetCurSel(), c.shown) << c.remembered;
        ASSERT_TRUE(m_outputs->GetActiveOutputPage()) << c.remembered;
        EXPECT_EQ(m_outputs->GetActiveOutputPage()->GetOutput(), c.shown) << c.remembered;
        EXPECT_EQ(App().GetActiveScaledOutputChannel(), c.shown) << c.remembered;
        // The page shown last is remembered.
        Show(1 - c.shown);
        EXPECT_EQ(App().GetActiveScaledOutputChannel(), 1 - c.shown) << c.remembered;
        m_outputs->DestroyWindow();
        EXPECT_FALSE(m_outputs->ArePagesCreated());
        EXPECT_EQ(m_outputs->GetActiveOutputPage(), nullptr);
    }
}

// Any input with a headstage, the auxiliary ones too, makes the sheet; its queries show no box.
TEST_P(OutputSheet, ExistsWhileAnyInputHasAHeadstage)
{
    struct Case
    {
        const char* present;
        BOOL created;
    };
    for (const Case& c : {Case{"02", TRUE}, Case{"08", TRUE}, Case{"00", FALSE}}) {
        SimAmplifierSetup setup;
        setup.present = c.present;
        Open(setup);
        std::vector<SeenBox> boxes = BoxesOf([&] { EXPECT_EQ(CreateOutputs(), c.created) << c.present; });
        EXPECT_TRUE(boxes.empty()) << c.present;
        EXPECT_EQ(m_outputs->ArePagesCreated(), c.created) << c.present;
        EXPECT_EQ(m_outputs->m_hWnd != NULL, c.created != FALSE) << c.present;
        EXPECT_EQ(m_outputs->GetPageCount(), c.created ? 2 : 0) << c.present;
        m_outputs.reset();
        m_host.reset();
    }
}

TEST_P(OutputSheet, FilterLabelNamesEachOutputsFilterType)
{
    CScldOutputPage* second = OpenOn(1);
    CScldOutputPage* first = Show(0);
    const UINT mode = static_cast<UINT>(first->GetMode());
    ASSERT_TRUE(Controller().SetScaledOutputLPFType(0, 1, mode));
    ASSERT_TRUE(Controller().SetScaledOutputLPFType(0, 0, mode));
    EXPECT_EQ(ItemText(first, IDC_SO_LOWPASS_LABEL), "Lowpass Bessel:");

    ASSERT_TRUE(Controller().SetScaledOutputLPFType(1, 0, mode));
    Pump(30);
    EXPECT_EQ(ItemText(first, IDC_SO_LOWPASS_LABEL), "Lowpass Butterworth:");
    EXPECT_EQ(ItemText(second, IDC_SO_LOWPASS_LABEL), "Lowpass Bessel:");

    // The label comes with the offset switch, read for the page's own output.
    ASSERT_TRUE(Controller().SetScaledOutputZeroEnable(TRUE, 1, mode));
    ASSERT_TRUE(Controller().SetScaledOutputZeroEnable(FALSE, 0, mode));
    ASSERT_TRUE(Controller().SetScaledOutputLPFType(1, 1, mode));
    Pump(30);
    EXPECT_EQ(ItemText(second, IDC_SO_LOWPASS_LABEL), "Lowpass Butterworth:");
    EXPECT_TRUE(Checked(second, IDC_SO_OFFSET_CHECK));
    EXPECT_FALSE(Checked(first, IDC_SO_OFFSET_CHECK));
}

TEST_P(OutputSheet, ZeroAndOffsetSwitchSendTheirOutputsCommands)
{
    CScldOutputPage* second = OpenOn(1);
    CScldOutputPage* first = Show(0);
    const struct
    {
        CScldOutputPage* page;
        const char* zero;
    } pages[] = {{first, "<O0Z>"}, {second, "<O1Z>"}};
    for (const auto& p : pages) {
        Show(p.page->GetOutput());
        std::vector<std::string> sent = WritesOf([&] { Click(p.page, IDC_SO_ZERO); });
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), p.zero);

        const UINT output = static_cast<UINT>(p.page->GetOutput()), mode = static_cast<UINT>(p.page->GetMode());
        sent = WritesOf([&] { Click(p.page, IDC_SO_OFFSET_CHECK); });
        BOOL on = Checked(p.page, IDC_SO_OFFSET_CHECK);
        ASSERT_TRUE(Controller().SetScaledOutputZeroEnable(!on, output, mode));
        EXPECT_FALSE(sent.empty()) << p.zero;
        EXPECT_EQ(sent, WritesOf([&] { Controller().SetScaledOutputZeroEnable(on, output, mode); })) << p.zero;
    }
}

// An amplifier that cannot zero the output ("0") gets the page's own warning, once: nothing is
// left for a later error box. A rejected command ("?") shows the driver's text.
TEST_P(OutputSheet, ZeroThatCannotBeDoneIsToldOnce)
{
    CString own;
    own.LoadString(IDS_OUTPUT_ZERO_FAILED);
    struct Case
    {
        const char* reply;
        bool ownText;
    };
    CScldOutputPage* page = OpenOn(0);
    for (const Case& c : {Case{"0", true}, Case{"?", false}}) {
        Sim("reply serial=" + m_serial + ";command=<O0Z>;text=" + c.reply);
        std::vector<SeenBox> seen = BoxesOf([&] { Click(page, IDC_SO_ZERO); });
        Sim("reply serial=" + m_serial + ";command=<O0Z>");
        ASSERT_EQ(seen.size(), 1u) << c.reply;
        EXPECT_EQ(seen[0].text == std::string(own), c.ownText) << c.reply << ": " << seen[0].text;
        EXPECT_EQ(seen[0].icon, LoadIconA(NULL, IDI_WARNING)) << c.reply;
        EXPECT_EQ(Controller().GetLastError(), 0) << c.reply;
        EXPECT_TRUE(BoxesOf([&] { Controller().ShowError(); }).empty()) << c.reply;
    }
}

TEST_P(OutputSheet, ZeroTipNamesItsShortcut)
{
    struct Case
    {
        int id;
        const char* tip;  // "" for none
    };
    CScldOutputPage* page = OpenOn(0);
    // The control without a tip first: the page keeps the last text given.
    for (const Case& c : {Case{IDC_SO_OFFSET_CHECK, ""}, Case{IDC_SO_ZERO, "Zero Scaled Output  (Ctrl+Shift+O)"}}) {
        HoverOver(GetDlgItem(page->m_hWnd, c.id));
        if (*c.tip) {
            EXPECT_TRUE(PumpUntil([&] { return std::string(page->GetToolTipText()) == c.tip; }, 4000))
                << c.id << ": " << page->GetToolTipText();
        } else {
            Pump(1500);
            EXPECT_STREQ(page->GetToolTipText(), c.tip) << c.id;
        }
    }
}

// Both pages take the mode of every hint, whatever its channel; the automatic-switching and
// all-modes hints name no mode.
TEST_P(OutputSheet, BothPagesFollowTheModeOfEveryHint)
{
    CScldOutputPage* second = OpenOn(1);
    CScldOutputPage* first = Show(0);
    struct Case
    {
        int hint, channel, mode, expected;
    };
    const Case cases[] = {
        {HINT_MODE, 1, TSC_MODE_TEVC, TSC_MODE_TEVC},
        {HINT_GAIN, HINT_CHANNEL_BOTH, HINT_MODE_AUTO_SWITCH, TSC_MODE_TEVC},
        {HINT_ADVANCED_SIGNALS, HINT_CHANNEL_BOTH, HINT_MODE_ALL, TSC_MODE_TEVC},
        {HINT_SCALED_OUTPUT_SIGNAL, 0, TSC_MODE_DCC, TSC_MODE_DCC},
        {HINT_METER_SIGNAL, 1, TSC_MODE_ICLAMP, TSC_MODE_ICLAMP},
    };
    for (const Case& c : cases) {
        Controller().Notify(c.hint, c.channel, c.mode);
        Pump(30);
        for (CScldOutputPage* page : {first, second})
            EXPECT_EQ(page->GetMode(), c.expected) << c.hint << " " << c.mode;
    }
    // A mode change reaches every glider of the page.
    Controller().Notify(HINT_MODE, 0, TSC_MODE_DSEVC);
    Pump(30);
    for (int id : {IDC_SO_SIGNAL, IDC_SO_GAIN, IDC_SO_LOWPASS, IDC_SO_HIGHPASS, IDC_SO_OFFSET})
        EXPECT_EQ(Control<CQMGlider>(second, id)->GetMode(), TSC_MODE_DSEVC) << id;
}

// The Dialbank's page follows the mode sheet's mode family; unassigned variables are consumed.
TEST_P(OutputSheet, DialbankKnobsAndButtonsReachTheOutputsControls)
{
    CScldOutputPage* page = OpenOn(0);
    Assign(0, true, 1, 218);   // "Output Gain" on the current-clamp page
    Assign(1, true, 2, 218);   // and on the voltage-clamp page, on another knob
    Assign(0, true, 3, 201);   // holding: not on this page
    Assign(0, false, 4, 132);  // "Output Zero"
    struct Case
    {
        int activeMode;
        bool knob;
        WPARAM index;
        bool sends;
    };
    const Case cases[] = {
        {TSC_MODE_ICLAMP, true, 1, true},  {TSC_MODE_ICLAMP, true, 2, false}, {TSC_MODE_TEVC, true, 2, true},
        {TSC_MODE_TEVC, true, 1, false},   {TSC_MODE_ICLAMP, true, 3, false}, {TSC_MODE_ICLAMP, false, 4, true},
        {TSC_MODE_DSEVC, false, 4, false}, {TSC_MODE_ICLAMP, true, WPARAM(-1), false},
    };
    const CQMDialbank& dialbank = App().GetDialbank();
    for (const Case& c : cases) {
        App().SetActiveMode(c.activeMode);
        LRESULT result = 0;
        std::vector<std::string> sent = WritesOf([&] {
            if (c.knob) {
                result = page->SendMessage(dialbank.GetKnobMessage(), c.index, 1);
            } else {
                result = page->SendMessage(dialbank.GetButtonMessage(), c.index, 1);
                page->SendMessage(dialbank.GetButtonMessage(), c.index, 0);
            }
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(!sent.empty(), c.sends) << c.activeMode << " " << c.knob << " " << int(c.index);
        if (c.sends && !c.knob) {
            EXPECT_EQ(sent.front(), "<O0Z>");
        } else if (c.sends) {
            double gain = 0;
            ASSERT_TRUE(Controller().GetScaledOutputGain(&gain, 0, static_cast<UINT>(page->GetMode())));
            EXPECT_DOUBLE_EQ(gain, Control<CGlider>(page, IDC_SO_GAIN)->GetValue());
            EXPECT_EQ(GetFocus(), GetDlgItem(page->m_hWnd, IDC_SO_GAIN));
        }
    }
}

// Pixels of a colour in a window's rectangle (client coordinates), read from the screen.
int CountPixels(HWND window, const RECT& rect, COLORREF colour)
{
    HDC dc = GetDC(window);
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += GetPixel(dc, x, y) == colour;
    ReleaseDC(window, dc);
    return count;
}

// Each output's caption in its colour; the selected one bold, so with more ink.
TEST_P(OutputSheet, TabsDrawEachOutputInItsColourAndTheSelectedOneBold)
{
    OpenOn(0);
    CTabCtrl* tabs = m_outputs->GetTabControl();
    const COLORREF colours[2] = {RGB(0, 0, 128), RGB(0, 80, 0)};
    int ink[2][2] = {};  // [tab][selected]
    for (int selected = 0; selected < 2; ++selected) {
        Show(selected);
        RedrawWindow(tabs->m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        Pump(50);
        for (int tab = 0; tab < 2; ++tab) {
            RECT rect;
            tabs->GetItemRect(tab, &rect);
            ink[tab][selected == tab] = CountPixels(tabs->m_hWnd, rect, colours[tab]);
            EXPECT_EQ(CountPixels(tabs->m_hWnd, rect, colours[1 - tab]), 0) << tab;
        }
    }
    for (int tab = 0; tab < 2; ++tab) {
        EXPECT_GT(ink[tab][0], 20) << tab;
        EXPECT_GT(ink[tab][1], ink[tab][0]) << tab;
    }
}

// The corner shows the system's size grip, as drawn into a bitmap of the same size.
TEST_P(OutputSheet, CornerShowsASizeGrip)
{
    OpenOn(0);
    HWND sheet = m_outputs->m_hWnd;
    RedrawWindow(sheet, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
    Pump(50);
    RECT client;
    GetClientRect(sheet, &client);
    const int width = GetSystemMetrics(SM_CXHSCROLL), height = GetSystemMetrics(SM_CYHSCROLL);
    HDC screen = GetDC(sheet);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT grip = {0, 0, width + 1, height};
    DrawFrameControl(memory, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differing += GetPixel(memory, x, y) != GetPixel(screen, client.right - width + x, client.bottom - height + y);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(sheet, screen);
    EXPECT_EQ(differing, 0);
}

}  // namespace
