/*
 * Tests the edit control wrapper in real dialogs: which typed characters get in, how arrow keys
 * turn into step events, what Tab and focus do, and how the window procedure is replaced and
 * restored. Keys are posted so that they take the same path through the message loop as real
 * typing, and each result is read after that loop has run. The arrow key test puts its own clock
 * in place of the system's and gives it back afterwards.
 */
#include "Edit.h"

#include "ControlSubclass.h"
#include "DialogLibraryFixture.h"
#include "DialogTestKit.h"
#include "FieldDialogs.h"
#include "FieldHost.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// An edit that takes only the characters of a set, and answers a chosen dialog code.
class FilteredEdit : public TDM_Edit {
public:
    const char* allowed = "abc";
    std::vector<UINT> asked;
    LRESULT dialogCode = -1;   // -1: the edit's own answer

    // Logs the character before judging it, so dropped characters appear in the list too.
    BOOL IsCharAllowed(HWND, UINT c) override
    {
        asked.push_back(c);
        return TDM_IsCharInSet((char)c, allowed);
    }
    LRESULT GetDlgCode(HWND window, LRESULT code) override
    {
        return dialogCode == -1 ? TDM_Edit::GetDlgCode(window, code) : dialogCode;
    }
};

// A clock moved by hand, so that a gap of exactly 19 or 20 ms can be tested without waiting.
DWORD g_ticks = 1000;
DWORD WINAPI TestTicks() { return g_ticks; }

class EditTest : public ::testing::Test {
protected:
    void SetUp() override { StartDialogLibrary(); }
};

TEST_F(EditTest, TypedCharactersPassTheDialogsModalLoop)
{
    FilteredEdit edit;
    TDM_Dialog dialog;
    dialog.AddControl(IDC_PLAIN, &edit);
    std::string shown;
    // The first delay gives the dialog time to open and bind the edit. The second lets the posted
    // characters be handled before the text is read.
    ActAfter(50, [&] {
        // The cast to BYTE keeps a character above 127 from being sign-extended in wParam. The
        // text grows to "abc", then Backspace leaves "ab".
        for (char c : std::string("axbyc\b"))
            PostMessageA(edit.GetWindow(), WM_CHAR, (BYTE)c, 1);
        ActAfter(50, [&] {
            char text[64];
            GetWindowTextA(edit.GetWindow(), text, sizeof text);
            // Copied out before EndDialog, since the edit window goes away with the dialog.
            shown = text;
            dialog.EndDialog(IDCANCEL);
        });
    });
    EXPECT_EQ(IDCANCEL, dialog.RunModal(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_FIELDS), NULL));
    EXPECT_EQ("ab", shown);   // x and y dropped, Backspace took the c
    EXPECT_EQ(6u, edit.asked.size());
    EXPECT_EQ((UINT)'\b', edit.asked.back());
}

TEST_F(EditTest, ArrowKeysBecomeStepEvents)
{
    TDM_Edit edit;
    FieldHost host(IDD_FIELDS);
    host.Bind(IDC_PLAIN, edit);
    TDM_TickSource previous = TDM_SetArrowKeyTickSource(TestTicks);
    auto key = [&](UINT message, WPARAM vk, DWORD tick, bool shift) {
        g_ticks = tick;
        BYTE keys[256];
        GetKeyboardState(keys);
        // A key message does not carry Shift, so it is set in the thread's key state, where the
        // high bit 0x80 means down.
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        PostMessageA(host.Item(IDC_PLAIN), message, vk, 1);
        // Pumped for each key, so that the handler sees the tick and Shift state meant for that
        // key.
        host.Pump();
    };
    key(WM_KEYDOWN, VK_UP, 1000, false);
    key(WM_KEYDOWN, VK_UP, 1019, false);   // under 20 ms: no step
    // Only 1 ms after the dropped key but 20 ms after the last step at 1000, so the gap is
    // measured from the last step and not from the last key.
    key(WM_KEYDOWN, VK_UP, 1020, false);
    key(WM_KEYDOWN, VK_DOWN, 1040, false);
    key(WM_KEYDOWN, VK_UP, 1060, true);
    key(WM_KEYDOWN, VK_DOWN, 1080, true);
    // The release comes 1 ms after a step and is still reported, so the minimum gap does not apply
    // to it.
    key(WM_KEYUP, VK_DOWN, 1081, false);
    TDM_SetArrowKeyTickSource(previous);
    std::vector<int> steps;
    for (int code : host.EventCodes()) {
        // The host logs other events as well, so only the range of arrow codes is kept.
        if (code >= TDM_EV_EDIT_ARROW_RELEASED && code <= TDM_EV_EDIT_SHIFT_DOWN)
            steps.push_back(code);
    }
    EXPECT_EQ((std::vector<int>{TDM_EV_EDIT_UP, TDM_EV_EDIT_UP, TDM_EV_EDIT_DOWN,
                                TDM_EV_EDIT_SHIFT_UP, TDM_EV_EDIT_SHIFT_DOWN,
                                TDM_EV_EDIT_ARROW_RELEASED}),
              steps);
    EXPECT_EQ(&edit, host.events.back().source);
    EXPECT_EQ(IDC_PLAIN, host.events.back().id);
}

TEST_F(EditTest, TabFollowsTheDialogCode)
{
    FilteredEdit edit;
    FieldHost host(IDD_FIELDS);
    host.Bind(IDC_PLAIN, edit);
    SetFocus(host.Item(IDC_PLAIN));
    // The edit's own answer: Tab moves on.
    PostMessageA(host.Item(IDC_PLAIN), WM_KEYDOWN, VK_TAB, 1);
    host.Pump();
    EXPECT_EQ(host.Item(IDC_NEXT), GetFocus());
    // An edit that wants every key keeps the focus.
    edit.dialogCode = DLGC_WANTALLKEYS;
    SetFocus(host.Item(IDC_PLAIN));
    PostMessageA(host.Item(IDC_PLAIN), WM_KEYDOWN, VK_TAB, 1);
    host.Pump();
    EXPECT_EQ(host.Item(IDC_PLAIN), GetFocus());
}

TEST_F(EditTest, FocusSelectsTheWholeText)
{
    TDM_Edit selecting, plain;
    plain.SetSelectOnFocus(FALSE);
    FieldHost host(IDD_FIELDS);
    host.Bind(IDC_PLAIN, selecting);
    host.Bind(IDC_NEXT, plain);
    SetWindowTextA(host.Item(IDC_PLAIN), "12.5");
    SetWindowTextA(host.Item(IDC_NEXT), "7");
    // An empty selection in the middle, so that 0 to 4 afterwards can't be left over from before.
    selecting.SetSel(1, 1);
    // Tabbing in (from the last control round to the first) selects everything.
    SetFocus(host.Item(IDCANCEL));
    PostMessageA(host.Item(IDCANCEL), WM_KEYDOWN, VK_TAB, 1);
    host.Pump();
    ASSERT_EQ(host.Item(IDC_PLAIN), GetFocus());
    int start = -1, end = -1;
    selecting.GetSel(&start, &end);
    EXPECT_EQ(0, start);
    EXPECT_EQ(4, end);
    // Focus set by the program: only the field that asks for it selects.
    selecting.SetSel(2, 2);
    // The first field still has the focus from tabbing. Moving it away makes the next call a real
    // focus change.
    plain.SetFocus();
    selecting.SetFocus();
    // The queue runs before the selection is read, so a selection made by a posted message is
    // counted too.
    host.Pump();
    selecting.GetSel(&start, &end);
    EXPECT_EQ(4, end - start);
    plain.SetSel(1, 1);
    plain.SetFocus();
    host.Pump();
    plain.GetSel(&start, &end);
    EXPECT_EQ(start, end);
}

TEST_F(EditTest, SubclassedOncePerBinding)
{
    FieldHost host(IDD_FIELDS);
    HWND window = host.Item(IDC_PLAIN);
    // Taken before binding, as the value that every later restore is compared with.
    WNDPROC own = (WNDPROC)GetWindowLongPtrA(window, GWLP_WNDPROC);
    TDM_Edit edit;
    host.Bind(IDC_PLAIN, edit);
    // Repeated updates must not subclass again. Otherwise the saved procedure would be the
    // subclass procedure, which would then forward messages to itself without end.
    edit.UpdateControl();
    edit.UpdateControl();
    EXPECT_EQ((WNDPROC)TDM_EditSubclassProc, (WNDPROC)GetWindowLongPtrA(window, GWLP_WNDPROC));
    EXPECT_EQ(own, TDM_GetOldWndProc(window));   // not the subclass procedure itself

    // Unbound, the window is restored at its destruction; a new window is subclassed again.
    edit.Attach(NULL);
    // Sent by hand, so the clean-up runs while the window still exists and its procedure can be
    // read afterwards.
    SendMessageA(window, WM_DESTROY, 0, 0);
    EXPECT_EQ(own, (WNDPROC)GetWindowLongPtrA(window, GWLP_WNDPROC));
    EXPECT_EQ(NULL, TDM_GetOldWndProc(window));
    edit.Attach(host.Item(IDC_NEXT));
    EXPECT_EQ((WNDPROC)TDM_EditSubclassProc,
              (WNDPROC)GetWindowLongPtrA(host.Item(IDC_NEXT), GWLP_WNDPROC));

    TDM_Edit unfiltered;
    // Set before attaching, because binding is when the procedure would be replaced.
    unfiltered.EnableSubclass(FALSE);
    unfiltered.Attach(window);
    EXPECT_EQ(own, (WNDPROC)GetWindowLongPtrA(window, GWLP_WNDPROC));
    unfiltered.Attach(NULL);
    edit.Attach(NULL);
}

TEST_F(EditTest, GetLineStaysInsideTheBuffer)
{
    TDM_Edit edit;
    FieldHost host(IDD_FIELDS);
    host.Bind(IDC_PLAIN, edit);
    SetWindowTextA(host.Item(IDC_PLAIN), "abcdef");
    char buffer[16];
    // The filler shows which bytes were written: a 'G' at index 3 proves that GetLine stopped
    // after three characters and added no terminator.
    memset(buffer, 'G', sizeof buffer);
    EXPECT_EQ(0, edit.GetLine(0, buffer, 1));   // no room for the size word
    EXPECT_EQ('G', buffer[0]);
    EXPECT_EQ(3, edit.GetLine(0, buffer, 3));   // three characters, no terminator
    EXPECT_EQ(0, memcmp(buffer, "abc", 3));
    EXPECT_EQ('G', buffer[3]);
    // The edit message takes its size as a 16-bit word, which 70000 does not fit: cut to 16 bits
    // it would be 4464. The whole line must still come back.
    std::vector<char> large(70000, 'G');
    EXPECT_EQ(6, edit.GetLine(0, large.data(), (int)large.size()));
    EXPECT_EQ(0, memcmp(large.data(), "abcdef", 6));

    TDM_Edit unbound;
    EXPECT_EQ(0, unbound.GetLine(0, buffer, sizeof buffer));
    EXPECT_EQ(0, unbound.LimitText(5));
    int start = 42;
    // Without a window the start value stays as the caller set it, and a null pointer for the end
    // is accepted.
    unbound.GetSel(&start, nullptr);
    EXPECT_EQ(42, start);
}

}  // namespace
