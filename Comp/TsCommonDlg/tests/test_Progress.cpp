// The progress dialog through its exports, on the library's code linked into this program with
// its resources, and a clock the tests set.
#include "CommonDlgLibrary.h"
#include "CommonDlgTestSupport.h"
#include "TsCommonDlg.h"
#include "WindowTestSupport.h"
#include "test_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the progress dialog through its TPD_ calls and checks what a caller can observe: texts,
// visibility, styles, the cursor, the enabled state of the parents and the messages sent out. The
// fixture holds one dialog at a time in m_dialog, over a parent window of its own, and closes
// whatever is still open when a test ends. Time is the variable g_now, which the library reads
// through TestClock once SetUp has installed it, so a test lets time pass by assigning to it
// before the next call. BarRecorder listens on the bar inside the dialog, while CancelReceiver
// plays the window that is told about Cancel.
DWORD g_now = 0;
DWORD TestClock() { return g_now; }

// The comma expression lets the start call run during static initialization, ahead of the tests;
// whatever the call returns is dropped and the flag is set to true.
const bool g_started = (TCD_StartLibrary(GetModuleHandleA(NULL)), true);

HINSTANCE Self() { return GetModuleHandleA(NULL); }

// Records the positions that reach the progress bar.
class BarRecorder {
public:
    explicit BarRecorder(HWND dialog) : m_bar(GetDlgItem(dialog, 103))
    {
        // The property must be in place before the procedure is swapped, because Proc finds its
        // recorder through it on every message.
        SetPropA(m_bar, "BarRecorder", this);
        m_old = (WNDPROC)SetWindowLongPtrA(m_bar, GWLP_WNDPROC, (LONG_PTR)Proc);
    }
    ~BarRecorder()
    {
        // The dialog, and the bar with it, may be closed before the recorder goes out of scope,
        // and then there is nothing to restore. If the bar still lives, the old procedure goes
        // back first, so that Proc cannot run without the property or on a destroyed recorder.
        if (IsWindow(m_bar)) {
            SetWindowLongPtrA(m_bar, GWLP_WNDPROC, (LONG_PTR)m_old);
            RemovePropA(m_bar, "BarRecorder");
        }
    }
    std::vector<int> sent;

private:
    static LRESULT CALLBACK Proc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = (BarRecorder*)GetPropA(bar, "BarRecorder");
        // WM_USER + 2 is PBM_SETPOS, whose wParam carries the new position.
        if (message == WM_USER + 2)
            self->sent.push_back((int)wParam);
        // Every message is passed on, so the bar behaves as it would without the recorder.
        return CallWindowProcA(self->m_old, bar, message, wParam, lParam);
    }
    HWND m_bar;
    WNDPROC m_old;
};

// Googletest builds a new fixture for each test, so the parent window, its enabled state and the
// clock start afresh each time.
class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Unless a test moves the clock, no time passes between the open and the updates, so the
        // delay alone does not bring the dialog up.
        g_now = 5000;
        TCD_SetTickSource(TestClock);
    }
    void TearDown() override
    {
        // False both when no dialog was opened and when the test has already closed it.
        if (IsWindow(m_dialog))
            TPD_Close(m_dialog);
        TCD_SetTickSource(NULL);
    }
    // Keeps the handle for TearDown. A second call overwrites it, so a test that opens again
    // closes the earlier dialog first.
    HWND Open(UINT flags = 0, LPCSTR title = "Working", LPCSTR text = "Please wait")
    {
        m_dialog = TPD_OpenEx(m_parent, Self(), 0, title, text, flags);
        return m_dialog;
    }
    TestWindow m_parent{WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200};
    HWND m_dialog = NULL;
};

struct PositionCase {
    std::vector<int> updates;
    std::vector<int> sent;
};

// The bar gets values from 0 to 100. A value equal to the one before it is dropped, except zero,
// which is sent again. Only neighbours are compared: 30, 60, 60, 30 arrives as 30, 60, 30.
TEST_F(Progress, PositionsAreClampedAndRepeatsSentOnlyForZero)
{
    const PositionCase cases[] = {
        {{-5}, {0}},
        {{250}, {100}},
        {{40, 40}, {40}},
        {{0, 0}, {0, 0}},
        {{30, 60, 60, 30}, {30, 60, 30}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(Open(), (HWND)NULL);
        // Attached after the open, so a position set while the dialog is being created is not in
        // the record.
        BarRecorder bar(m_dialog);
        for (int percent : c.updates)
            EXPECT_TRUE(TPD_Update(m_dialog, percent));
        EXPECT_EQ(bar.sent, c.sent) << "first update " << c.updates[0];
        TPD_Close(m_dialog);
    }
}

struct ShowCase {
    const char* name;
    DWORD createdAt;
    std::vector<std::pair<DWORD, int>> updates;   // tick, percent
    std::vector<bool> visible;                    // after each update
};

// Elapsed time has to be an unsigned difference of ticks. From 0xFFFFFC00 to 0x00000100 it is
// 0x500, or 1280 ms, and the dialog shows. In the last case only 16 ms pass, but a precomputed
// deadline of 0xFFFFFF00 + 1000 would wrap to 744 and seem long past.
TEST_F(Progress, ShowsOnlyATaskThatLastsOverASecondBelowEightyPercent)
{
    const ShowCase cases[] = {
        {"half a second", 1000, {{1500, 50}}, {false}},
        {"over a second", 1000, {{1500, 50}, {2100, 50}}, {false, true}},
        {"85 % after two seconds", 1000, {{3000, 85}}, {false}},
        {"across the wrap", 0xFFFFFC00, {{0xFFFFFE00, 50}, {0x00000100, 50}}, {false, true}},
        {"just before the wrap", 0xFFFFFF00, {{0xFFFFFF10, 50}}, {false}},
    };
    for (const auto& c : cases) {
        // Set before the open, since the delay is measured from the dialog's creation.
        g_now = c.createdAt;
        ASSERT_NE(Open(), (HWND)NULL);
        EXPECT_FALSE(IsWindowVisible(m_dialog)) << c.name;
        for (size_t i = 0; i < c.updates.size(); ++i) {
            g_now = c.updates[i].first;
            TPD_Update(m_dialog, c.updates[i].second);
            EXPECT_EQ(IsWindowVisible(m_dialog) != FALSE, c.visible[i]) << c.name << ", update " << i;
        }
        TPD_Close(m_dialog);
    }
}

// The cursor is put back by whichever comes first, showing the dialog or closing it unshown; the
// two halves take one way each.
TEST_F(Progress, TheWaitCursorLastsFromTheOpenUntilShown)
{
    // A cross differs from the wait cursor and from the usual arrow, so finding it again proves
    // that the earlier cursor was restored and not just some default. System cursors are shared,
    // so their handles can be compared.
    HCURSOR before = LoadCursor(NULL, IDC_CROSS);
    SetCursor(before);
    ASSERT_NE(Open(), (HWND)NULL);
    EXPECT_EQ(GetCursor(), LoadCursor(NULL, IDC_WAIT));
    TPD_Show(m_dialog);
    EXPECT_EQ(GetCursor(), before);
    SetCursor(before);
    ASSERT_NE(Open(), (HWND)NULL);
    TPD_Close(m_dialog);
    EXPECT_EQ(GetCursor(), before);
}

TEST_F(Progress, DisablingTheParentAndItsOwnerLastsWhileVisible)
{
    // Owned by the fixture's window, which gives the dialog a parent that has an owner above it.
    TestWindow child(WS_POPUP | WS_CAPTION | WS_VISIBLE, 80, 80, 200, 120, m_parent);
    m_dialog = TPD_OpenEx(child, Self(), 0, "Working", "", TPD_DISABLE_PARENT);
    ASSERT_NE(m_dialog, (HWND)NULL);
    // The flag alone disables nothing: while the dialog is still hidden, the user can go on
    // working in both windows.
    EXPECT_TRUE(IsWindowEnabled(child));
    EXPECT_TRUE(IsWindowEnabled(m_parent));
    TPD_Show(m_dialog);
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_FALSE(IsWindowEnabled(m_parent));
    TPD_Close(m_dialog);
    EXPECT_TRUE(IsWindowEnabled(child));
    EXPECT_TRUE(IsWindowEnabled(m_parent));
}

TEST_F(Progress, TheCancelButtonFollowsItsFlagAndItsExport)
{
    ASSERT_NE(Open(), (HWND)NULL);
    HWND cancel = GetDlgItem(m_dialog, IDCANCEL);
    // The dialog is hidden here, so IsWindowVisible is false for its children whatever their own
    // state. The button's own WS_VISIBLE bit is what tells.
    EXPECT_FALSE(IsWindowVisible(cancel) || (GetWindowLongA(cancel, GWL_STYLE) & WS_VISIBLE));
    TPD_Close(m_dialog);

    ASSERT_NE(Open(TPD_SHOW_CANCEL), (HWND)NULL);
    cancel = GetDlgItem(m_dialog, IDCANCEL);
    EXPECT_TRUE(GetWindowLongA(cancel, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(IsWindowEnabled(cancel));
    EXPECT_TRUE(TPD_ShowCancelButton(m_dialog, FALSE));
    EXPECT_FALSE(GetWindowLongA(cancel, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(IsWindowEnabled(cancel));
    EXPECT_TRUE(TPD_ShowCancelButton(m_dialog, TRUE));
    EXPECT_TRUE(GetWindowLongA(cancel, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(IsWindowEnabled(cancel));
}

// A window that records the cancel notifications it gets, and can close the dialog from there.
struct CancelReceiver {
    std::vector<std::pair<WPARAM, LPARAM>> got;
    bool closeFromHandler = false;
    // The handler captures `this`, so a receiver must stay where it was built. The window is
    // declared last because members are initialized in order, and the handler's data must exist
    // before messages can arrive.
    TestWindow window{WS_OVERLAPPED, 0, 0, 10, 10, NULL,
                      [this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) {
                          // A registered message gets its number at run time; the same name gives
                          // the same number to sender and receiver.
                          if (message != RegisterWindowMessageA(TPD_CANCEL_MESSAGE_NAME))
                              return false;
                          got.push_back({wParam, lParam});
                          // The notification is recorded first, then the dialog is closed while it
                          // is still inside its own send.
                          if (closeFromHandler)
                              TPD_Close((HWND)lParam);
                          return true;
                      }};
};

// Sends what a click on the button would send. The tests look at the receiver right after this
// returns, without pumping, so the notification has to arrive within the call.
void PressCancel(HWND dialog)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 (LPARAM)GetDlgItem(dialog, IDCANCEL));
}

// Cancel is only a request: it sets the cancelled state and makes TPD_Update return FALSE, but the
// dialog stays until the caller closes it. A second press notifies again, now the notify window
// instead of the parent.
TEST_F(Progress, CancelNotifiesTheParentOrTheNotifyWindowAndLeavesTheDialog)
{
    CancelReceiver parent;
    m_dialog = TPD_OpenEx(parent.window, Self(), 0, "Working", "", TPD_SHOW_CANCEL);
    ASSERT_NE(m_dialog, (HWND)NULL);
    TPD_Show(m_dialog);
    EXPECT_FALSE(TPD_HasCancelled(m_dialog));
    PressCancel(m_dialog);
    ASSERT_EQ(parent.got.size(), 1u);
    EXPECT_EQ(parent.got[0], std::make_pair((WPARAM)1, (LPARAM)m_dialog));
    EXPECT_TRUE(TPD_HasCancelled(m_dialog));
    EXPECT_FALSE(TPD_Update(m_dialog, 10));
    EXPECT_TRUE(IsWindow(m_dialog));

    CancelReceiver notify;
    EXPECT_TRUE(TPD_SetNotifyWnd(m_dialog, notify.window));
    PressCancel(m_dialog);
    EXPECT_EQ(parent.got.size(), 1u);
    ASSERT_EQ(notify.got.size(), 1u);
    EXPECT_EQ(notify.got[0].second, (LPARAM)m_dialog);
}

// The dialog is destroyed in the middle of handling its own command. The later update returns
// TRUE, since no cancelled dialog is left to report.
TEST_F(Progress, AReceiverThatClosesTheDialogFromItsNotificationEndsIt)
{
    CancelReceiver parent;
    parent.closeFromHandler = true;
    m_dialog = TPD_OpenEx(parent.window, Self(), 0, "Working", "", TPD_SHOW_CANCEL);
    ASSERT_NE(m_dialog, (HWND)NULL);
    TPD_Show(m_dialog);
    PressCancel(m_dialog);
    EXPECT_EQ(parent.got.size(), 1u);
    EXPECT_FALSE(IsWindow(m_dialog));
    EXPECT_TRUE(TPD_Update(m_dialog, 10));
}

TEST_F(Progress, APathTextIsCompactedToTheControl)
{
    std::string path = "C:\\";
    // Grows from 3 characters by 11 a pass to exactly 300, and the file name makes 308, too wide
    // for the control.
    while (path.size() < 300)
        path += "recordings\\";
    path += "cell.dat";
    ASSERT_NE(Open(TPD_PATH_TEXT, "Saving", path.c_str()), (HWND)NULL);
    TPD_Show(m_dialog);
    TPD_Update(m_dialog, 10);   // the control's own updates keep the path
    HWND text = GetDlgItem(m_dialog, 102);
    const std::string shown = WindowText(text);
    EXPECT_NE(shown.find("\\..."), std::string::npos) << shown;
    EXPECT_NE(shown.find("cell.dat"), std::string::npos) << shown;
    RECT client;
    GetClientRect(text, &client);
    HDC dc = GetDC(text);
    // The text must be measured in the control's own font; a fresh device context would measure it
    // in another one.
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(text, WM_GETFONT, 0, 0));
    SIZE extent;
    GetTextExtentPoint32A(dc, shown.c_str(), (int)shown.size(), &extent);
    SelectObject(dc, old);
    ReleaseDC(text, dc);
    EXPECT_LE(extent.cx, client.right);
}

TEST_F(Progress, TitlesAndTextsComeFromTheResourceModuleOrAsGiven)
{
    ASSERT_NE(Open(0, MAKEINTRESOURCEA(IDS_TEST_TITLE), MAKEINTRESOURCEA(IDS_TEST_TEXT)), (HWND)NULL);
    EXPECT_EQ(WindowText(m_dialog), "Copying files");
    EXPECT_EQ(ItemText(m_dialog, 102), "Copying ");
    // Until item 0 is set its place in the text is empty, hence the bare "Copying " above. Items
    // 10 and -1 are out of range and refused.
    EXPECT_TRUE(TPD_SetStaticTextItem(m_dialog, 0, MAKEINTRESOURCEA(IDS_TEST_ITEM)));
    EXPECT_EQ(ItemText(m_dialog, 102), "Copying settings.ccf");
    EXPECT_FALSE(TPD_SetStaticTextItem(m_dialog, 10, "x"));
    EXPECT_FALSE(TPD_SetStaticTextItem(m_dialog, -1, "x"));
    EXPECT_TRUE(TPD_SetTitle(m_dialog, "Renamed"));
    EXPECT_EQ(WindowText(m_dialog), "Renamed");
    EXPECT_FALSE(TPD_SetTitle(m_dialog, MAKEINTRESOURCEA(IDS_TEST_MISSING)));
    EXPECT_EQ(WindowText(m_dialog), "Renamed");
    TPD_Close(m_dialog);

    // A title that cannot be resolved leaves the caption and the text as the template has them.
    const struct {
        HINSTANCE module;
        LPCSTR title;
    } unresolved[] = {{Self(), MAKEINTRESOURCEA(IDS_TEST_MISSING)},
                      {NULL, MAKEINTRESOURCEA(IDS_TEST_TITLE)},
                      {Self(), NULL}};
    for (const auto& c : unresolved) {
        m_dialog = TPD_OpenEx(m_parent, c.module, 0, c.title, "Text", 0);
        ASSERT_NE(m_dialog, (HWND)NULL);
        EXPECT_EQ(WindowText(m_dialog), "Progress");
        // Even the valid text "Text" is not applied when the title fails.
        EXPECT_EQ(ItemText(m_dialog, 102), "");
        TPD_Close(m_dialog);
    }
}

TEST_F(Progress, ALongTextShowsItsFirst511Characters)
{
    std::string text;
    // The repeating alphabet makes a dropped or shifted character show up in the comparison, which
    // a run of one letter would hide.
    for (int i = 0; text.size() < 2000; ++i)
        text += (char)('a' + i % 26);
    ASSERT_NE(Open(0, "Working", text.c_str()), (HWND)NULL);
    EXPECT_EQ(ItemText(m_dialog, 102), text.substr(0, 511));
}

TEST_F(Progress, OpenFillsItsFormatFromTheFurtherArguments)
{
    m_dialog = TPD_Open(m_parent, Self(), "Working", "%0 of %1", 0, "3", "8");
    ASSERT_NE(m_dialog, (HWND)NULL);
    TPD_Show(m_dialog);
    TPD_Update(m_dialog, 10);   // the control's own updates keep the filled-in text
    EXPECT_EQ(ItemText(m_dialog, 102), "3 of 8");
    TPD_Close(m_dialog);
    // An argument can be a string or a resource id, so the id is passed at pointer width to fill
    // the same place as a string.
    m_dialog = TPD_Open(m_parent, Self(), "Working", "Copying %0", 0, (UINT_PTR)IDS_TEST_ITEM);
    ASSERT_NE(m_dialog, (HWND)NULL);
    EXPECT_EQ(ItemText(m_dialog, 102), "Copying settings.ccf");
}

TEST_F(Progress, TheCallersOwnTemplateServes)
{
    m_dialog = TPD_OpenEx(m_parent, Self(), IDD_TEST_PROGRESS, "Working", "Step 1", TPD_SHOW_CANCEL);
    ASSERT_NE(m_dialog, (HWND)NULL);
    EXPECT_EQ(ItemText(m_dialog, 102), "Step 1");
    EXPECT_EQ(ItemText(m_dialog, IDC_TEST_EXTRA), "Please wait");
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(m_dialog, IDCANCEL), GWL_STYLE) & WS_VISIBLE);
    BarRecorder bar(m_dialog);
    TPD_Update(m_dialog, 20);
    EXPECT_EQ(bar.sent, std::vector<int>{20});
    // An id with no template gives NULL. The result is not stored, so m_dialog still names the
    // open dialog for TearDown.
    EXPECT_EQ(TPD_OpenEx(m_parent, Self(), 999, "Working", "", 0), (HWND)NULL);
}

TEST_F(Progress, UpdateRunsTheCallersOtherWindowsAndLeavesAQuitQueued)
{
    ASSERT_NE(Open(), (HWND)NULL);
    TPD_Show(m_dialog);
    int handled = 0;
    TestWindow other(WS_OVERLAPPED, 0, 0, 10, 10, NULL,
                     [&](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
                         if (message != WM_APP + 7)
                             return false;
                         ++handled;
                         return true;
                     });
    // Only posted, and the test has no loop of its own: the message is handled because TPD_Update
    // pumps the thread's queue.
    PostMessageA(other, WM_APP + 7, 0, 0);
    EXPECT_TRUE(TPD_Update(m_dialog, 10));
    EXPECT_EQ(handled, 1);

    PostQuitMessage(42);
    EXPECT_TRUE(TPD_Update(m_dialog, 20));
    MSG msg;
    // The quit must still be there with its code for the caller's own loop. Taking it out here
    // also keeps it from later tests.
    ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 42u);
}

// TPD_Update answers TRUE, meaning carry on, so a working loop is not stopped by a missing dialog;
// the other calls answer FALSE.
TEST_F(Progress, EveryCallOnAWindowWithoutAProgressDialogDoesNothing)
{
    ASSERT_NE(Open(), (HWND)NULL);
    HWND closed = m_dialog;
    TPD_Close(closed);
    TestWindow plain(WS_OVERLAPPED, 0, 0, 10, 10);
    const std::string plainText = WindowText(plain);
    const char* names[] = {"plain window", "NULL", "closed dialog"};
    HWND windows[] = {plain, NULL, closed};
    for (int i = 0; i < 3; ++i) {
        HWND w = windows[i];
        SCOPED_TRACE(names[i]);
        EXPECT_FALSE(TPD_Close(w));
        EXPECT_TRUE(TPD_Update(w, 50));
        EXPECT_FALSE(TPD_SetStaticText(w, "x"));
        EXPECT_FALSE(TPD_SetStaticTextItem(w, 0, "x"));
        EXPECT_FALSE(TPD_SetTitle(w, "x"));
        EXPECT_FALSE(TPD_HasCancelled(w));
        EXPECT_FALSE(TPD_PumpMessage(w));
        EXPECT_FALSE(TPD_ShowCancelButton(w, TRUE));
        EXPECT_FALSE(TPD_SetNotifyWnd(w, plain));
        EXPECT_FALSE(TPD_Show(w));
    }
    EXPECT_EQ(WindowText(plain), plainText);
}

TEST_F(Progress, AThousandOpensAndClosesLeaveNoWindowsOrObjects)
{
    // One cycle first, so that what is made once per process is made.
    ASSERT_NE(Open(TPD_SHOW_CANCEL | TPD_DISABLE_PARENT), (HWND)NULL);
    TPD_Show(m_dialog);
    TPD_Close(m_dialog);
    PumpMessages();
    const int windows = CountThreadWindows();
    const int objects = CountGdiObjects();
    // With a count of zero the comparison at the end would prove nothing.
    ASSERT_GT(objects, 0);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_NE(Open(TPD_SHOW_CANCEL | TPD_DISABLE_PARENT), (HWND)NULL);
        // Half of the dialogs are closed without ever being shown, so both ways of closing are
        // repeated.
        if (i % 2)
            TPD_Show(m_dialog);
        TPD_Update(m_dialog, i % 100);
        TPD_Close(m_dialog);
    }
    PumpMessages();
    EXPECT_EQ(CountThreadWindows(), windows);
    EXPECT_EQ(CountGdiObjects(), objects);
    EXPECT_TRUE(IsWindowEnabled(m_parent));
}

}  // namespace
