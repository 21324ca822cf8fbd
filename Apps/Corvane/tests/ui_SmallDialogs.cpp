// The custom-headstage dialog, the oscillation warning, the no-PDF-reader dialog and the link
// control, as a user meets them: texts, colours on the screen, real keys and mouse.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "ControlsHost.h"
#include "dialogs/CustomHeadstage.h"
#include "dialogs/NoPdfReader.h"
#include "dialogs/OscKillerWarning.h"
#include "controls/StaticLink.h"
#include "TestFolder.h"
#include "TestUrlScheme.h"
#include "resource.h"
#include "RunUnique.h"

namespace {

const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kPurple = RGB(128, 0, 128);

// ---- Input and pumping ----------------------------------------------------------------------

void SendKey(WORD key)
{
    // Press and release go in one SendInput call, so no other input can come between them. The key
    // reaches whichever window has the keyboard focus in the foreground, so a caller has to
    // arrange both first.
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof inputs[0]);
}

// Dispatches this thread's messages until done holds or the (generous) time is up.
bool Pump(const std::function<bool()>& done, DWORD ms = 5000)
{
    // Unsigned subtraction keeps the elapsed time right when the tick counter wraps. The queue is
    // emptied before done is asked, so done sees the effect of messages already waiting, and it is
    // asked at least once even with a time of 0.
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        if (GetTickCount() - start > ms)
            return false;
        Sleep(10);
    }
}

std::string Text(HWND window)
{
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string Loaded(UINT id)
{
    CString text;
    text.LoadString(id);
    return text.GetString();
}

// ---- Driving a modal dialog from inside its loop ----------------------------------------------

// Steps run on a thread timer inside the modal loop of the next dialog that this thread shows,
// one a tick; a step that returns false runs again on the next tick. Input that a step sends
// has been handled when the next one runs. A script that is not done after a long while closes
// the dialog, and Finished() tells.
class CModalScript
{
public:
    using Step = std::function<bool(HWND dialog)>;

    // SetTimer without a window makes a thread timer, whose messages the dialog's own modal loop
    // dispatches to Tick. Tick gets no object pointer, so s_current carries it, and one script at
    // a time can be in force. Build the script before DoModal, which does not return until the
    // dialog closes.
    explicit CModalScript(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        s_current = this;
        m_start = GetTickCount();
        m_timer = SetTimer(NULL, 0, 50, Tick);
    }
    // KillTimer does not take back a timer message that is already queued; the null s_current
    // makes Tick ignore it.
    ~CModalScript()
    {
        KillTimer(NULL, m_timer);
        s_current = nullptr;
    }
    bool Finished() const { return m_next == m_steps.size(); }

    // A message box that the dialog shows: its text, then its OK button is pressed.
    static HWND FindBox(HWND dialog)
    {
        std::pair<HWND, HWND> search(dialog, NULL);
        EnumThreadWindows(GetCurrentThreadId(), FindOwnedBox, (LPARAM)&search);
        return search.second;
    }

private:
    static BOOL CALLBACK FindDialog(HWND window, LPARAM found)
    {
        char name[16] = "";
        GetClassNameA(window, name, sizeof name);
        // "#32770" is the class name of system dialogs, message boxes included. Because Tick
        // searches only while it holds no live dialog, a box that opens later is not taken for the
        // dialog.
        if (strcmp(name, "#32770") == 0 && IsWindowVisible(window)) {
            *(HWND*)found = window;
            return FALSE;
        }
        return TRUE;
    }
    static BOOL CALLBACK FindOwnedBox(HWND window, LPARAM search)
    {
        auto& s = *(std::pair<HWND, HWND>*)search;
        if (window != s.first && GetWindow(window, GW_OWNER) == s.first && IsWindowVisible(window)) {
            s.second = window;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        CModalScript* self = s_current;
        if (self == nullptr || self->m_busy)
            return;
        if (self->m_dialog == NULL || !IsWindow(self->m_dialog))
            EnumThreadWindows(GetCurrentThreadId(), FindDialog, (LPARAM)&self->m_dialog);
        if (self->m_dialog == NULL)
            return;
        // This limit stands before the Finished test so that a dialog left open by a script whose
        // steps have all run is cancelled too. It counts from construction, and it is not reached
        // while a step is still running, because m_busy returns first.
        if (GetTickCount() - self->m_start > 20000) {
            PostMessageA(self->m_dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (self->Finished())
            return;
        // No step runs in the first 2.5 seconds after construction, so a table of nine cases takes
        // at least 22.5 seconds.
        if (GetTickCount() - self->m_start < 2500)
            return;
        // A step that opens a box ticks again inside the box's loop.
        self->m_busy = true;
        // The index moves on only after a true result, so a step that returns false is called
        // again with the same dialog about 50 ms later.
        if (self->m_steps[self->m_next](self->m_dialog))
            ++self->m_next;
        self->m_busy = false;
    }

    static CModalScript* s_current;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_busy = false;
    HWND m_dialog = NULL;
    DWORD m_start;
    UINT_PTR m_timer;
};

CModalScript* CModalScript::s_current = nullptr;

void Click(HWND dialog, int id)
{
    // Posted, not sent: the step returns before the button's handler runs. If it were sent, a
    // message box opened by the handler would run its loop inside the step with m_busy set, and
    // the later step that closes the box could never start.
    PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// ---- Custom headstage -------------------------------------------------------------------------

const CustomHeadstageValues kBefore = {1, 50e6, 5e-12};

TEST(CustomHeadstage, ShowsTheChannelAndItsValues)
{
    // The record counts channels from 0 and holds ohms and farads: channel 1 shows as Channel 2,
    // 50e6 ohms as 50.00 with the unit M, and 5e-12 farads as 5.00.
    CustomHeadstageValues values = kBefore;
    CCustomHeadstage dialog(&values);
    std::string caption, message, ro, ci;
    int bluePixels = 0;
    CString roUnits, tableRoUnits;
    int roUnitKind = -1;
    LOGFONTA unitFont = {};
    std::vector<::testing::AssertionResult> omegas;  // of the two unit labels
    CModalScript script({
        [&](HWND box) {
            caption = Text(box);
            message = Text(GetDlgItem(box, IDC_HEADSTAGE_MESSAGE));
            ro = Text(GetDlgItem(box, IDC_HEADSTAGE_RO));
            ci = Text(GetDlgItem(box, IDC_HEADSTAGE_CI));
            // FromHandlePermanent finds just the C++ object already attached to the control, and
            // the cast gives null if it is of another class. Then roUnitKind stays -1 and the
            // expectations fail without a null access.
            auto* units = dynamic_cast<CMOhmsWnd*>(CWnd::FromHandlePermanent(GetDlgItem(box, IDC_HEADSTAGE_RO_UNITS)));
            auto* table = dynamic_cast<CMOhmsWnd*>(
                CWnd::FromHandlePermanent(GetDlgItem(box, IDC_HEADSTAGE_TABLE_RO_UNITS)));
            if (units != nullptr && table != nullptr) {
                units->FormatNumber(roUnits);
                table->FormatNumber(tableRoUnits);
                NumberFormat format;
                units->GetFormat(&format);
                roUnitKind = format.nUnits;
                unitFont = format.lfUnits;
            }
            return true;
        },
        [&](HWND box) {
            bluePixels = CountPixels(GetDlgItem(box, IDC_HEADSTAGE_MESSAGE), kBlue);
            return bluePixels > 0;
        },
        [&](HWND box) {
            for (int id : {IDC_HEADSTAGE_RO_UNITS, IDC_HEADSTAGE_TABLE_RO_UNITS})
                omegas.push_back(DrawsOmega(GetDlgItem(box, id), unitFont, RGB(0, 0, 0)));
            return true;
        },
        [&](HWND box) { return PostMessageA(box, WM_COMMAND, IDCANCEL, 0) != 0; },
    });
    dialog.DoModal();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(caption, "Channel 2 Custom Headstage");
    EXPECT_EQ(message,
              "You have connected an adapter cable to CHANNEL 2 HEADSTAGE input. Please enter a headstage "
              "resistor (Ro) and injection capacitor (Ci) value for this headstage:");
    EXPECT_GT(bluePixels, 50) << "the message is drawn in blue";
    EXPECT_EQ(ro, "50.00");
    EXPECT_EQ(ci, "5.00");
    EXPECT_STREQ(roUnits, "M");
    EXPECT_STREQ(tableRoUnits, "M");
    EXPECT_EQ(roUnitKind, UNITS_OHM) << "the ohm sign follows the M";
    // A script cut off by the time limit can leave this empty, and the loop below would then pass
    // without checking anything.
    ASSERT_EQ(omegas.size(), 2u);
    for (const auto& omega : omegas)
        EXPECT_TRUE(omega) << "the ohm sign of a megohm label";
}

// OK takes only values in range; a refused one shows its box and the dialog stays open.
TEST(CustomHeadstage, OkChecksTheRanges)
{
    const std::string roBox =
        "Feedback resistance value out of range.\n\nValue must be between 100000 and 0.01 MOhms.";
    const std::string ciBox = "Injection capacitance value out of range.\n\nValue must be between 1000 and 0 pF.";
    // Ro is typed in megohms and Ci in picofarads, while the record takes ohms and farads: 100000
    // becomes 1e11 and 1000 becomes 1e-9. The limits themselves are accepted, as the rows with Ro
    // 0.01 and 100000 and with Ci 0 and 1000 show; the rows just beyond them are refused.
    const struct
    {
        const char* ro;
        const char* ci;
        const std::string* box;  // NULL: accepted
        double roOhms, ciFarads;
    } cases[] = {
        {"0.005", "10", &roBox, 0, 0},      {"0.01", "10", nullptr, 0.01e6, 10e-12},
        {"100000", "10", nullptr, 1e11, 10e-12}, {"100000.5", "10", &roBox, 0, 0},
        {"abc", "10", &roBox, 0, 0},         {"1", "0", nullptr, 1e6, 0},
        {"1", "1000", nullptr, 1e6, 1e-9},   {"1", "1000.5", &ciBox, 0, 0},
        {"1", "-1", &ciBox, 0, 0},
    };
    for (const auto& c : cases) {
        CustomHeadstageValues values = kBefore;
        CCustomHeadstage dialog(&values);
        std::string seenBox;
        bool openAfterBox = false;
        CModalScript script({
            [&](HWND box) {
                SetDlgItemTextA(box, IDC_HEADSTAGE_RO, c.ro);
                SetDlgItemTextA(box, IDC_HEADSTAGE_CI, c.ci);
                Click(box, IDOK);
                return true;
            },
            [&](HWND box) {
                // With accepted values the dialog closes after the first step and the remaining
                // steps do not run, which is why Finished is not checked in this test. If a box
                // did come up, seenBox would be filled and the result would be IDCANCEL.
                HWND warning = CModalScript::FindBox(box);
                if (warning == NULL)
                    return false;
                // 0xFFFF is the id of a message box's text control.
                seenBox = Text(GetDlgItem(warning, 0xFFFF));
                Click(warning, IDOK);
                return true;
            },
            [&](HWND box) {
                // The click on the box was posted, so its closing is awaited before judging
                // whether the dialog survived it.
                if (CModalScript::FindBox(box) != NULL)
                    return false;
                openAfterBox = IsWindowVisible(box) != 0;
                PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
                return true;
            },
        });
        const INT_PTR result = dialog.DoModal();
        const std::string label = std::string("Ro ") + c.ro + ", Ci " + c.ci;
        if (c.box == nullptr) {
            EXPECT_EQ(result, IDOK) << label;
            EXPECT_EQ(seenBox, "") << label;
            // Scaling the typed number can leave a rounding difference, so accepted values are
            // compared within a few units in the last place; refused ones must leave the record
            // exactly equal.
            EXPECT_DOUBLE_EQ(values.dRo, c.roOhms) << label;
            EXPECT_DOUBLE_EQ(values.dCi, c.ciFarads) << label;
        } else {
            EXPECT_EQ(seenBox, *c.box) << label;
            EXPECT_TRUE(openAfterBox) << label;
            EXPECT_EQ(result, IDCANCEL) << label;
            EXPECT_EQ(values.dRo, kBefore.dRo) << label;
            EXPECT_EQ(values.dCi, kBefore.dCi) << label;
        }
        EXPECT_EQ(values.nChannel, kBefore.nChannel);
    }
}

// Typed values that OK would refuse never reach the record by another way out.
TEST(CustomHeadstage, EscapeAfterTypingKeepsTheRecord)
{
    CustomHeadstageValues values = kBefore;
    CCustomHeadstage dialog(&values);
    std::string typed;
    CModalScript script({
        [&](HWND box) {
            // Injected keys go to the foreground window, so this step repeats until the dialog has
            // come to the front. Selecting the whole text makes the typed 0 replace 50.00 instead
            // of joining it.
            SetForegroundWindow(box);
            SetFocus(GetDlgItem(box, IDC_HEADSTAGE_RO));
            SendMessageA(GetDlgItem(box, IDC_HEADSTAGE_RO), EM_SETSEL, 0, -1);
            return GetForegroundWindow() == box;
        },
        [&](HWND) {
            // For digits the virtual key code equals the character. A value of 0 is below the
            // lower limit of 0.01, so OK would refuse it.
            SendKey('0');
            return true;
        },
        [&](HWND box) {
            // Escape is held back until the digit is in the field; otherwise the dialog could
            // close before the typing had any effect.
            typed = Text(GetDlgItem(box, IDC_HEADSTAGE_RO));
            return typed == "0";
        },
        [&](HWND) {
            SendKey(VK_ESCAPE);
            return true;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(typed, "0");
    EXPECT_EQ(values.dRo, kBefore.dRo);
    EXPECT_EQ(values.dCi, kBefore.dCi);
}

// ---- Oscillation warning ----------------------------------------------------------------------

TEST(OscKillerWarning, TextAnimationAndTheCheckBox)
{
    OscKillerWarningInfo info = {};
    info.nHeadstage = 0;
    lstrcpyA(info.szText, "Oscillation on headstage 1 has been removed by disabling Pipette Capacitance "
                          "Neutralization.\r\n\r\nTo prevent further oscillation, reduce it first.");
    for (const bool check : {true, false}) {
        std::string caption, text;
        int startState = -1;
        std::vector<COLORREF> first;
        bool animated = false;
        // The field starts as the opposite of the expected result, so a dialog that never writes
        // it fails. With check true it goes in FALSE and must come out TRUE; with check false it
        // goes in TRUE, the box still starts unchecked, and it must come out FALSE.
        info.bDontTellAgain = !check;
        COscKillerWarning dialog(&info);
        CModalScript script({
            [&](HWND box) {
                caption = Text(box);
                text = Text(GetDlgItem(box, IDC_OSC_WARNING_TEXT));
                startState = (int)SendDlgItemMessageA(box, IDC_OSC_DONT_TELL_AGAIN, BM_GETCHECK, 0, 0);
                first = ClientPixels(GetDlgItem(box, IDC_OSC_ANIMATION));
                return true;
            },
            [&](HWND box) {
                // Read again until a later frame shows.
                animated = ClientPixels(GetDlgItem(box, IDC_OSC_ANIMATION)) != first;
                return animated;
            },
            [&](HWND box) {
                // The click is posted a tick before the one on OK, so the box has changed state by
                // the time the dialog closes. Without a click this step simply passes.
                if (check)
                    Click(box, IDC_OSC_DONT_TELL_AGAIN);
                return true;
            },
            [&](HWND box) {
                Click(box, IDOK);
                return true;
            },
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(caption, "Oscillation detected on headstage 1");
        EXPECT_EQ(text, info.szText);
        EXPECT_EQ(startState, BST_UNCHECKED) << "unchecked on every run";
        EXPECT_TRUE(animated) << "the animation plays";
        EXPECT_EQ(info.bDontTellAgain, check ? TRUE : FALSE);
    }
}

// ---- No PDF reader ------------------------------------------------------------------------------

// The longest run of a colour in one row, and the width its pixels span in all rows.
void ColourRuns(HWND window, COLORREF colour, int* longestRow, int* span)
{
    RECT client;
    GetClientRect(window, &client);
    const std::vector<COLORREF> pixels = ClientPixels(window);
    // A left edge past the last column and a right edge of -1 mean no hit yet, so a window without
    // the colour gives a span of 0.
    int left = client.right, right = -1;
    *longestRow = 0;
    for (int y = 0; y < client.bottom; ++y) {
        int run = 0;
        for (int x = 0; x < client.right; ++x) {
            // The pixels lie row by row, client.right to a row. Hits at x 3, 4, 5 and 9 in one row
            // give a longest run of 3 and a span of 9 - 3 + 1 = 7.
            const bool hit = pixels[y * client.right + x] == colour;
            run = hit ? run + 1 : 0;
            *longestRow = std::max(*longestRow, run);
            if (hit) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    *span = right >= left ? right - left + 1 : 0;
}

TEST(NoPdfReader, TextsAndABlueUnderlinedLinkWithTheHand)
{
    CNoPdfReader dialog;
    std::string caption, text, linkText;
    int longestRow = 0, span = 0;
    HCURSOR shown = NULL;
    int moves = 0;
    // LoadCursor gives the same handle again for a resource it has already loaded from a module,
    // so comparing handles is enough to recognise the cursor.
    const HCURSOR hand = LoadCursorA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDC_LINK_CURSOR));
    CModalScript script({
        [&](HWND box) {
            caption = Text(box);
            text = Text(GetDlgItem(box, IDC_PDF_READER_TEXT));
            linkText = Text(GetDlgItem(box, IDC_PDF_READER_LINK));
            return true;
        },
        [&](HWND box) {
            ColourRuns(GetDlgItem(box, IDC_PDF_READER_LINK), kBlue, &longestRow, &span);
            return span > 0;
        },
        [&](HWND box) {
            // Moved again on every try: the cursor is set when the pointer moves over the link.
            POINT centre = CentreOf(GetDlgItem(box, IDC_PDF_READER_LINK));
            centre.x += (moves++ % 2);
            SendPointer(centre);
            shown = GetCursor();
            return shown == hand;
        },
        [&](HWND box) {
            SendPointer({0, 0});
            return PostMessageA(box, WM_COMMAND, IDOK, 0) != 0;
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(caption, "No PDF Reader");
    EXPECT_EQ(text, "There is no PDF file reader associated with extension .pdf");
    EXPECT_EQ(linkText, "Get PDF Reader");
    EXPECT_GT(span, 20) << "blue text";
    // Letters break a row of blue at their gaps, while an underline runs through: with a span of
    // 100 the longest run has to be over 80.
    EXPECT_GT(longestRow, span * 8 / 10) << "a blue underline under the text";
    // A cursor that failed to load would be NULL, and shown could equal it without any hand on the
    // screen.
    ASSERT_NE(hand, (HCURSOR)NULL);
    EXPECT_EQ(shown, hand);
    EXPECT_EQ(std::string(dialog.m_link.GetLinkUrl()), Loaded(IDS_PDF_READER_URL));
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a prefix test.
    EXPECT_EQ(Loaded(IDS_PDF_READER_URL).rfind("https://", 0), 0u);
}

// ---- The link control ---------------------------------------------------------------------------

class CLinkHost : public CDialog
{
public:
    CLinkHost() : CDialog(IDD_LINK_HOST) {}
    CStaticLink m_link, m_iconLink;
    std::vector<int> m_coloured;  // the controls whose colours this dialog was asked for

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_TEST_LINK, m_link);
        DDX_Control(pDX, IDC_TEST_ICON_LINK, m_iconLink);
    }
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        // The id is noted and the answer left to the base class, so the recording does not alter
        // what is painted.
        m_coloured.push_back(pWnd != NULL ? pWnd->GetDlgCtrlID() : 0);
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLinkHost, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class StaticLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_recorder = m_folder.Path("recorder.exe");
        ASSERT_TRUE(CopyFileA(RecorderPath().c_str(), m_recorder.c_str(), FALSE));
        ASSERT_TRUE(m_host.Create(IDD_LINK_HOST));
        m_host.ShowWindow(SW_SHOW);
        m_host.SetForegroundWindow();
        ASSERT_TRUE(Pump([this] { return CountPixels(m_host.m_link, kBlue) > 0; }));
    }
    void TearDown() override
    {
        SendPointer({0, 0});
        m_host.DestroyWindow();
    }
    // A real click on the link. Under load the display server now and then drops an injected
    // click; one that never reached the link is sent again, so the tests judge the link's
    // answer to a click and not the delivery.
    void ClickLink()
    {
        // The link must be what lies under the pointer: windows of earlier tests may share the
        // corner of the screen.
        const POINT centre = CentreOf(m_host.m_link);
        ::SetWindowPos(m_host.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        m_host.SetForegroundWindow();
        ASSERT_TRUE(Pump([&] { return WindowFromPoint(centre) == m_host.m_link.m_hWnd; }));
        // A hook procedure gets no context pointer, so the window and the counts are static and
        // are set before the hook goes in. A failed assertion in this function leaves just this
        // function; the calling test goes on.
        s_linkWindow = m_host.m_link.m_hWnd;
        s_pressesOnLink = s_releasesOnLink = 0;
        HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, CountButton, NULL, GetCurrentThreadId());
        ASSERT_NE(hook, (HHOOK)NULL);
        // A further attempt is made when neither a press nor a release was seen. Half a click is
        // not repeated, so it shows up in the counts below.
        for (int attempt = 0; attempt < 3 && s_pressesOnLink + s_releasesOnLink == 0; ++attempt) {
            // The button goes down where the pointer is once the move has arrived.
            SendPointer(centre);
            Pump([&] {
                POINT now;
                GetCursorPos(&now);
                return now.x == centre.x && now.y == centre.y;
            });
            SendPointer(centre, MOUSEEVENTF_LEFTDOWN);
            SendPointer(centre, MOUSEEVENTF_LEFTUP);
            Pump([] { return s_releasesOnLink > 0; });
        }
        // Removed before the assertions, whose failure would return and leave the hook installed.
        UnhookWindowsHookEx(hook);
        ASSERT_EQ(s_pressesOnLink, 1) << "the click reached the link once";
        ASSERT_EQ(s_releasesOnLink, 1) << "the click reached the link once";
    }

    static LRESULT CALLBACK CountButton(int code, WPARAM wParam, LPARAM lParam)
    {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        // The hook is also called for messages that are looked at without being removed; counting
        // those could count one press twice.
        if (code == HC_ACTION && wParam == PM_REMOVE && msg->hwnd == s_linkWindow) {
            if (msg->message == WM_LBUTTONDOWN)
                ++s_pressesOnLink;
            else if (msg->message == WM_LBUTTONUP)
                ++s_releasesOnLink;
        }
        return CallNextHookEx(NULL, code, wParam, lParam);
    }
    static HWND s_linkWindow;
    static int s_pressesOnLink, s_releasesOnLink;

    TestFolder m_folder;
    std::string m_recorder;
    CLinkHost m_host;
};

HWND StaticLinkTest::s_linkWindow = NULL;
int StaticLinkTest::s_pressesOnLink = 0;
int StaticLinkTest::s_releasesOnLink = 0;

TEST_F(StaticLinkTest, AClickOpensTheAddressAndTheLinkTurnsPurple)
{
    // Letters and digits only: the shell takes nothing else for a scheme.
    const std::string scheme = "corvanetest" + RunUniqueTag();
    CTestScheme registered(scheme, m_recorder);
    const std::string address = scheme + ":config/link";
    m_host.m_link.SetLinkUrl(address.c_str());
    EXPECT_NE(m_host.m_link.GetStyle() & SS_NOTIFY, 0u) << "added, so that the static reports clicks";
    // The link has already painted itself by now, since SetUp waited for blue, so its absence from
    // the list means that this painting did not ask the dialog.
    EXPECT_EQ(std::find(m_host.m_coloured.begin(), m_host.m_coloured.end(), IDC_TEST_LINK),
              m_host.m_coloured.end())
        << "the link chooses its own colours";

    ClickLink();
    const std::string recordPath = m_folder.Path("recorded.txt");
    // Pumping keeps the window responsive while the started program writes its file. The result is
    // left unused: a missing record fails the comparison below, which wants the recorder's path
    // and the address on a line each.
    Pump([&] { return TestFolder::Exists(recordPath); }, 15000);
    const std::string record = WaitForRecord(recordPath);
    EXPECT_EQ(record, m_recorder + "\n" + address + "\n");
    EXPECT_TRUE(Pump([this] { return CountPixels(m_host.m_link, kPurple) > 0; }));
    EXPECT_TRUE(m_host.m_link.IsVisited());
    EXPECT_EQ(CountPixels(m_host.m_link, kBlue), 0);
}

TEST_F(StaticLinkTest, AnAddressThatCannotBeOpenedStaysBlue)
{
    // The scheme's program does not exist.
    const std::string scheme = "corvanebroken" + RunUniqueTag();
    CTestScheme registered(scheme, m_folder.Path("missing\\nothing.exe"));
    m_host.m_link.SetLinkUrl((scheme + ":nowhere").c_str());
    ClickLink();
    // The condition never holds, so this pumps for the full second and gives a wrong change to
    // purple time to appear.
    Pump([] { return false; }, 1000);
    EXPECT_FALSE(m_host.m_link.IsVisited());
    EXPECT_GT(CountPixels(m_host.m_link, kBlue), 0);
    EXPECT_EQ(CountPixels(m_host.m_link, kPurple), 0);
}

// Only text statics are links: an icon static keeps the parent's colours and its style.
TEST_F(StaticLinkTest, OtherStaticsKeepTheParentsColours)
{
    m_host.m_iconLink.SendMessage(STM_SETICON, (WPARAM)LoadIcon(NULL, IDI_INFORMATION));
    // The list may already hold ids from the first painting, so it is emptied to make what is
    // found below come from the redraw.
    m_host.m_coloured.clear();
    m_host.m_iconLink.RedrawWindow();
    Pump([this] { return !m_host.m_coloured.empty(); }, 2000);
    EXPECT_NE(std::find(m_host.m_coloured.begin(), m_host.m_coloured.end(), IDC_TEST_ICON_LINK),
              m_host.m_coloured.end());
    EXPECT_EQ(m_host.m_iconLink.GetStyle() & SS_NOTIFY, 0u);
}

}  // namespace
