/*
 * Drives dialogs made from test templates and checks what they report, apply and remember. Most
 * tests add their control objects first, because opening the dialog is what binds them to its
 * windows, then send or post messages and read the counters kept by the dialog and its recording
 * controls. Work that the dialog defers shows only after the message queue has been pumped. A
 * modal run blocks its caller, so its steps are scheduled with ActAfter before it starts.
 */
#include "Dialog.h"

#include "AppCommand.h"
#include "BoxCapture.h"
#include "DialogFixtures.h"
#include "DialogTestKit.h"
#include "DlgLibrary.h"
#include "Profile.h"

#include <gtest/gtest.h>

#include <string>
#include "TestProcess.h"

namespace {

using DialogBase = DialogTest;

TEST_F(DialogBase, CommandsAndScrollsReachTheOwningControl)
{
    TestDialog dialog;
    RecordingControl listed, scroll, listener;
    // Added while no window exists yet. Opening the dialog binds each object to the item with its
    // ID, as the GetWindow check below confirms.
    dialog.AddControl(IDC_BASE_LISTED, &listed);
    dialog.AddControl(IDC_BASE_SCROLL, &scroll);
    dialog.SetListener(&listener);
    HWND window = Open(dialog);
    ASSERT_TRUE(window != NULL);
    EXPECT_EQ(GetDlgItem(window, IDC_BASE_LISTED), listed.GetWindow());

    // A button not in the list: 600 from no source.
    SendCommand(window, IDC_BASE_UNLISTED);
    ASSERT_EQ(1u, listener.events.size());
    EXPECT_TRUE(listener.events[0].source == NULL);
    EXPECT_EQ(IDC_BASE_UNLISTED, listener.events[0].itemId);
    EXPECT_EQ(600, listener.events[0].event);

    HWND bar = GetDlgItem(window, IDC_BASE_SCROLL);
    const struct {
        int code;
        int event;   // 0: nothing
        LPARAM data;
    } rows[] = {
        {SB_BOTTOM, 701, 0},    {SB_TOP, 702, 0},        {SB_LINEUP, 703, 0},
        {SB_LINEDOWN, 704, 0},  {SB_PAGEUP, 705, 0},     {SB_PAGEDOWN, 706, 0},
        {SB_THUMBPOSITION, 707, -5}, {SB_ENDSCROLL, 708, 0}, {SB_THUMBTRACK, 0, 0},
    };
    for (const auto& row : rows) {
        scroll.events.clear();
        // The position travels in the high 16 bits of wParam. For -5 that is 0xFFFB, or 65531 when
        // read as unsigned, so the dialog has to sign-extend it for the listener to get -5 back.
        SendMessageA(window, WM_HSCROLL, MAKEWPARAM(row.code, (WORD)(short)row.data), (LPARAM)bar);
        // Thumb tracking reports nothing while the thumb is dragged. The row ends here because
        // there is no first event to look at.
        if (row.event == 0) {
            EXPECT_TRUE(scroll.events.empty());
            continue;
        }
        ASSERT_EQ(1u, scroll.events.size()) << row.code;
        EXPECT_EQ(row.event, scroll.events[0].event);
        EXPECT_EQ(row.data, scroll.events[0].data);
        EXPECT_EQ(&scroll, scroll.events[0].source);
    }
    DestroyWindow(window);
}

TEST_F(DialogBase, UnlistedOkStillEndsAndUpdatesCoalesce)
{
    TestDialog dialog;
    // With no default buttons attached, OK has no control object. It must still run the dialog's
    // OK handling, and its event carries a NULL source.
    dialog.SetAttachDefaultButtons(FALSE, FALSE);
    RecordingControl listener;
    dialog.SetListener(&listener);
    HWND window = Open(dialog);
    ASSERT_TRUE(window != NULL);
    // Opening may already have caused updates, so the test compares with the count at this point.
    const int before = dialog.updates;
    SendCommand(window, IDC_BASE_UNLISTED);
    SendCommand(window, IDC_BASE_UNLISTED);
    // Both commands arrive before the queue runs, and together they cause a single update, not
    // two.
    PumpMessages();
    EXPECT_EQ(before + 1, dialog.updates);

    SendCommand(window, IDOK);
    EXPECT_EQ(1, dialog.okCalls);
    // Calling back() on an empty vector is undefined, so the test stops here if no event came.
    ASSERT_FALSE(listener.events.empty());
    EXPECT_TRUE(listener.events.back().source == NULL);
    EXPECT_EQ(IDOK, listener.events.back().itemId);
    DestroyWindow(window);
}

TEST_F(DialogBase, ValueSetDuringInitIsNotAChange)
{
    TestDialog dialog;
    TDM_CheckBox check;
    dialog.AddControl(IDC_BASE_CHECK, &check);
    // Runs while the dialog initialises. The value set here becomes the starting point for
    // IsModified, so a checked box is not a change but clearing it later is.
    dialog.onInit = [&] { check.SetCheckState(BST_CHECKED); };
    HWND window = Open(dialog);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(window, IDC_BASE_CHECK));
    EXPECT_FALSE(dialog.IsModified());
    // The change is made on the window and not through the check object, and it still has to
    // count.
    CheckDlgButton(window, IDC_BASE_CHECK, BST_UNCHECKED);
    EXPECT_TRUE(dialog.IsModified());
    DestroyWindow(window);
}

TEST_F(DialogBase, AddControlRefusesDuplicates)
{
    TestDialog dialog;
    RecordingControl a, b;
    TDM_RadioGroup g1, g2;
    EXPECT_TRUE(dialog.AddControl(IDC_BASE_EDIT, &a));
    EXPECT_FALSE(dialog.AddControl(IDC_BASE_EDIT2, &a));   // the same object
    EXPECT_FALSE(dialog.AddControl(IDC_BASE_EDIT, &b));    // the same ID
    EXPECT_TRUE(dialog.AddControl(TDM_NO_ITEM_ID, &g1));
    EXPECT_TRUE(dialog.AddControl(TDM_NO_ITEM_ID, &g2));   // -3 may repeat
    // Groups without an item ID share one placeholder value, so a search for it must not return
    // either of them.
    EXPECT_TRUE(dialog.FindControlByID(TDM_NO_ITEM_ID) == NULL);
    // Adding the control made the dialog its listener, and the two refused calls did not undo
    // that.
    EXPECT_EQ(&dialog, a.GetListener());
}

// Runs the poster program beside this one with the arguments; its exit code.
DWORD RunPoster(const std::string& arguments)
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    std::string program = path;
    // Keeps the folder including its last backslash and replaces the file name, so "C:\t\a.exe"
    // gives "C:\t\dialogs_poster.exe".
    program = program.substr(0, program.find_last_of('\\') + 1) + "dialogs_poster.exe";
    // The quotes keep a folder name with spaces together as the first argument.
    std::string line = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup = {sizeof startup};
    PROCESS_INFORMATION process = {};
    if (!CreateTestProcess(program.c_str(), &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                        &process))
        return (DWORD)-1;
    WaitForSingleObject(process.hThread, INFINITE);
    // The exit code is final only once the process has ended. Before that, GetExitCodeProcess
    // would report STILL_ACTIVE.
    WaitForSingleObject(process.hProcess, INFINITE);
    // Stays at this value if the exit code can't be read, so the caller does not mistake the
    // failure for the 0 it expects.
    DWORD code = (DWORD)-1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

TEST_F(DialogBase, ApplyRequestsActOnlyWhenRecorded)
{
    TestDialog dialog;
    TDM_CheckBox check;
    RecordingControl other;
    dialog.AddControl(IDC_BASE_CHECK, &check);
    dialog.AddControl(IDC_BASE_EDIT, &other);
    HWND window = Open(dialog);
    // With automatic apply switched on, a count of 0 below means the request was ignored, not that
    // the feature was off.
    dialog.EnableAutoApply(TRUE, 3000);
    // Posted as another program could: a real control's address, and junk.
    PostMessageA(window, WM_TDM_APPLYNOW, (WPARAM)&check, 600);
    PostMessageA(window, WM_TDM_APPLYNOW, 12345, 600);
    PostMessageA(window, WM_TDM_FOCUSCONTROL, 0, (LPARAM)&other);
    PumpMessages();
    EXPECT_EQ(0, dialog.applies);
    // Posted by another process: control addresses, and the first request numbers this dialog
    // would give out.
    std::string posts = std::to_string((UINT_PTR)window);
    for (UINT_PTR key : {(UINT_PTR)&check, (UINT_PTR)&other, (UINT_PTR)0, (UINT_PTR)1, (UINT_PTR)2}) {
        // Each key goes where the message carries its control or number: in wParam for an apply
        // request, in lParam for a focus request. Key 1 therefore adds an apply with 1 and 600,
        // then a focus request with 0 and 1.
        posts += " " + std::to_string(WM_TDM_APPLYNOW) + " " + std::to_string(key) + " 600";
        posts += " " + std::to_string(WM_TDM_FOCUSCONTROL) + " 0 " + std::to_string(key);
    }
    ASSERT_EQ(0u, RunPoster(posts));   // every post queued before the poster ended
    PumpMessages();
    EXPECT_EQ(0, dialog.applies);
    // A request for a control removed after the post.
    dialog.PostApplyRequest(&other, WM_TDM_APPLYNOW, 600);
    dialog.RemoveControl(&other);
    PumpMessages();
    EXPECT_EQ(0, dialog.applies);
    // A click's own request applies once.
    SendCommand(window, IDC_BASE_CHECK);
    PumpMessages();
    EXPECT_EQ(1, dialog.applies);
    // A second pump shows that the request was used up by the first and was not posted again.
    PumpMessages();
    EXPECT_EQ(1, dialog.applies);
    DestroyWindow(window);
}

TEST_F(DialogBase, FilterHookFollowsTheActiveOfTwoNestedDialogs)
{
    // Shift+Tab as the dialog manager's loop shows it to the filter hook: swallowed while a
    // hook is in.
    auto swallowed = [](HWND window) {
        // The message itself says nothing about Shift. The filter has to take that from the key
        // state, which the test holds down from before the first dialog opens until the end.
        // CallMsgFilterA returns nonzero when a hook has claimed the message.
        MSG msg = {window, WM_KEYDOWN, VK_TAB, 0};
        return CallMsgFilterA(&msg, MSGF_DIALOGBOX) != FALSE;
    };
    TestDialog outer, inner, plain;
    // This dialog takes no part in filtering, so it can show at the end whether a hook was left
    // behind by the other two.
    plain.SetUseMessageFilter(FALSE);
    SetShiftState(true);
    HWND outerWindow = Open(outer);
    SetForegroundWindow(outerWindow);
    // Activation messages have to be handled before the hook is tried, here and after each later
    // change of foreground window.
    PumpMessages();
    EXPECT_TRUE(swallowed(outerWindow));
    // The second dialog over the first: the first lets its reference go, the second takes one.
    HWND innerWindow =
        inner.CreateModeless(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_BASE), outerWindow);
    SetForegroundWindow(innerWindow);
    PumpMessages();
    EXPECT_TRUE(swallowed(innerWindow));
    DestroyWindow(innerWindow);
    SetForegroundWindow(outerWindow);   // the first is active again
    PumpMessages();
    EXPECT_TRUE(swallowed(outerWindow));
    DestroyWindow(outerWindow);
    PumpMessages();
    // A dialog that holds no reference: no hook is left to ask it.
    HWND plainWindow = Open(plain);
    SetForegroundWindow(plainWindow);
    PumpMessages();
    // Had either earlier dialog kept its reference, the hook would still be in.
    EXPECT_FALSE(swallowed(plainWindow));
    SetShiftState(false);
    DestroyWindow(plainWindow);
}

TEST_F(DialogBase, OkValidatesThenAppliesWhenModified)
{
    // Each pass uses a new dialog, and the passes differ only in whether a value is changed before
    // the second OK.
    for (bool modified : {false, true}) {
        TestDialog dialog;
        TestField field, second;
        dialog.AddControl(IDC_BASE_EDIT, &field);
        dialog.AddControl(IDC_BASE_EDIT2, &second);
        second.fail = true;
        HWND window = Open(dialog);
        // Failing and enabled: focus to it, box shown, the dialog stays.
        bool boxShown = false;
        // The OK command does not return until the error box closes, so it runs inside the
        // capture. The 0 is only there to give the callback a result.
        BoxCapture box = CaptureBox([&] {
            SendCommand(window, IDOK);
            return 0;
        });
        boxShown = box.shown;
        EXPECT_TRUE(boxShown);
        EXPECT_TRUE(IsWindow(window));
        EXPECT_EQ(GetDlgItem(window, IDC_BASE_EDIT2), GetFocus());
        EXPECT_EQ(0, dialog.applies);
        EXPECT_GT(field.valueReads, 0);   // values were read first
        // A disabled failing control takes no part.
        EnableWindow(GetDlgItem(window, IDC_BASE_EDIT2), FALSE);
        // A new value in the first field makes the dialog modified, so OK applies once. Without
        // it, OK passes validation but applies nothing.
        if (modified)
            field.value = 5;
        SendCommand(window, IDOK);
        EXPECT_EQ(modified ? 1 : 0, dialog.applies);
        DestroyWindow(window);
    }
}

TEST_F(DialogBase, ModalResultsAndMissingTemplate)
{
    TestDialog dialog;
    // Scheduled first because DoModal returns only when the dialog has ended. The active window is
    // looked up when the action runs, as the dialog does not exist yet.
    ActAfter(100, [] { SendCommand(GetActiveWindow(), IDCANCEL); });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    ActAfter(100, [] { SendCommand(GetActiveWindow(), IDOK); });
    EXPECT_EQ(IDOK, dialog.DoModal());   // the same object runs again

    TDM_Dialog empty;
    // With no template set there is nothing to run, and the result 0 differs from both IDOK and
    // IDCANCEL. The calls below leave out the module or the template in turn and must fail too.
    EXPECT_EQ(0, empty.DoModal());
    EXPECT_FALSE(empty.Create());
    EXPECT_EQ(0, empty.RunModal(NULL, MAKEINTRESOURCEA(IDD_BASE), NULL));
    EXPECT_EQ(0, empty.RunModal(GetModuleHandleA(NULL), NULL, NULL));
    EXPECT_TRUE(empty.CreateModeless(NULL, MAKEINTRESOURCEA(IDD_BASE), NULL) == NULL);
}

// A host window answering "TessAppCommand".
struct Host {
    int helpAnswer = 1;
    std::vector<TSU_AppHelpRecord> helps;
    std::vector<WPARAM> codes;
    // Declared last on purpose: members are built in order, so the answer and both lists exist
    // before the window can receive its first message.
    TestWindow window{WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL,
                      [this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
                          if (message != TDM_GetAppCommandMessage())
                              return false;
                          // Every application command is logged, including the question whether
                          // help is available, while only real help requests go into helps.
                          codes.push_back(wParam);
                          if (wParam == TSU_APPCMD_HELP_AVAILABLE)
                              *result = helpAnswer;
                          else if (wParam == TSU_APPCMD_HELP) {
                              // Copies the record, because the pointer in lParam belongs to the
                              // sender and need not outlive the call.
                              helps.push_back(*(TSU_AppHelpRecord*)lParam);
                              *result = 1;
                          } else
                              *result = 42;
                          return true;
                      }};
};

TEST_F(DialogBase, HelpButtonAsksTheHost)
{
    // Longer than a help record holds: of the 80 characters, 63 must arrive.
    const std::string topic(80, 't');
    for (int answer : {1, 0}) {
        Host host;
        host.helpAnswer = answer;
        TestDialog dialog;
        dialog.SetHelp(IDC_BASE_HELP, host.window, topic.c_str(), 77);
        HWND window = Open(dialog);
        EXPECT_EQ(answer, IsWindowEnabled(GetDlgItem(window, IDC_BASE_HELP))) << answer;
        // The command is sent straight to the dialog, so it reaches the host even on the pass
        // where the answer 0 has left the button disabled.
        SendCommand(window, IDC_BASE_HELP);
        ASSERT_EQ(1u, host.helps.size());
        EXPECT_EQ(std::string(63, 't'), host.helps[0].topic);
        EXPECT_EQ(77, host.helps[0].contextId);
        EXPECT_EQ(2, host.helps[0].kind);
        // WM_HELP with a Help button: the same request.
        HELPINFO info = {sizeof info};
        SendMessageA(window, WM_HELP, 0, (LPARAM)&info);
        EXPECT_EQ(2u, host.helps.size());
        DestroyWindow(window);
    }
}

TEST_F(DialogBase, HelpWithoutButtonGoesToTheOwner)
{
    int helpCount = 0;
    TestWindow owner(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL,
                     [&](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
                         // The comparison yields 0 or 1, so only WM_HELP raises the count.
                         helpCount += message == WM_HELP;
                         return false;
                     });
    TestDialog dialog;
    // No help button is set in this test, which leaves the owner as the place for WM_HELP.
    dialog.SetOwnerWindow(owner);
    HWND window = Open(dialog);
    HELPINFO info = {sizeof info};
    SendMessageA(window, WM_HELP, 0, (LPARAM)&info);
    EXPECT_EQ(1, helpCount);
    DestroyWindow(window);
}

TEST_F(DialogBase, AppCommandGoesToTheHost)
{
    Host host;
    TestDialog dialog;
    HWND window = dialog.CreateModeless(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_BASE), host.window);
    // The host answers 42 to a code it does not know. Getting 42 from the dialog shows that it
    // passes on the host's result, and the logged 9 shows that the code went through unchanged.
    EXPECT_EQ(42, SendMessageA(window, TDM_GetAppCommandMessage(), 9, 0));
    ASSERT_EQ(1u, host.codes.size());
    EXPECT_EQ(9u, host.codes[0]);
    DestroyWindow(window);
}

TEST_F(DialogBase, ShiftTabIsSwallowedInAModalDialog)
{
    TestDialog dialog;
    HWND focusAfterShiftTab = NULL, focusAfterTab = NULL, start = NULL;
    // The steps are nested because a posted key acts only when the modal loop has run. Each result
    // is therefore read by a later action, not right after the post.
    ActAfter(150, [&] {
        HWND window = GetActiveWindow();
        start = GetDlgItem(window, IDC_BASE_EDIT2);
        SetFocus(start);
        SetShiftState(true);
        PostKey(window, VK_TAB);
        // The window handle is copied, as this callback's local is gone by the time the next one
        // runs. The test's own locals can be referenced because DoModal keeps them alive.
        ActAfter(100, [&, window] {
            focusAfterShiftTab = GetFocus();
            SetShiftState(false);
            // Plain Tab starts from the same control. Since it does move the focus, the unchanged
            // focus after Shift+Tab can't be blamed on keys that never arrived.
            SetFocus(start);
            PostKey(window, VK_TAB);
            ActAfter(100, [&, window] {
                focusAfterTab = GetFocus();
                SendCommand(window, IDCANCEL);
            });
        });
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(start, focusAfterShiftTab);
    EXPECT_NE(start, focusAfterTab);
}

TEST_F(DialogBase, OwnerChainComesBackAsItWas)
{
    TestWindow top(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    TestWindow middle(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, top);
    TestWindow inner(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, middle);
    // The chain of owners is inner, middle, top, and middle is disabled before the dialog does
    // anything.
    EnableWindow(middle, FALSE);
    TestDialog dialog;
    HWND window = dialog.CreateModeless(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_BASE), inner);
    dialog.EnableOwnerChain(FALSE);
    EXPECT_FALSE(IsWindowEnabled(inner));
    EXPECT_FALSE(IsWindowEnabled(middle));
    // The window above the already disabled one is left alone, so inner is the only window this
    // call changes.
    EXPECT_TRUE(IsWindowEnabled(top));
    dialog.EnableOwnerChain(TRUE);
    EXPECT_TRUE(IsWindowEnabled(inner));
    // Enabling the chain must restore, not enable everything: middle was disabled beforehand and
    // stays so.
    EXPECT_FALSE(IsWindowEnabled(middle));
    EXPECT_TRUE(IsWindowEnabled(top));
    DestroyWindow(window);
}

TEST_F(DialogBase, PositionIsRememberedInTheProfile)
{
    const char* file = "DialogsTestPosition";
    TSU_WriteProfileString(NULL, NULL, NULL, file);   // nothing left from an earlier run
    TSU_WriteProfileString("Base", NULL, NULL, file);
    {
        TDM_DialogPosition memory;
        memory.Load("Base", file);
        EXPECT_FALSE(memory.IsInitialized());
        TestDialog dialog;
        dialog.SetPositionMemory(&memory);
        HWND window = Open(dialog);
        SetWindowPos(window, NULL, 123, 87, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // The place is saved by the end of this block, so the profile is read only after it.
        DestroyWindow(window);
    }
    char text[32];
    TSU_GetProfileString("Base", "Initialized", "", text, sizeof text, file);
    EXPECT_STREQ("TRUE", text);
    int x = 0, y = 0;
    TSU_GetProfileInt("Base", "XPosition", 0, &x, file);
    TSU_GetProfileInt("Base", "YPosition", 0, &y, file);
    EXPECT_EQ(123, x);
    EXPECT_EQ(87, y);
    {
        // A new object holds no earlier position, so 123 and 87 can come only from the profile.
        TDM_DialogPosition memory;
        memory.Load("Base", file);
        TestDialog dialog;
        dialog.SetPositionMemory(&memory);
        HWND window = Open(dialog);
        RECT rect;
        GetWindowRect(window, &rect);
        EXPECT_EQ(123, rect.left);
        EXPECT_EQ(87, rect.top);
        DestroyWindow(window);
    }
    // A place on no monitor: left where it is, not centred.
    TSU_WriteProfileInt("Base", "XPosition", 5000, file);
    TSU_WriteProfileInt("Base", "YPosition", 5000, file);
    TDM_DialogPosition memory;
    memory.Load("Base", file);
    // The odd start position tells the outcomes apart: centring or a move to 5000 would both
    // change 7 and 9. Restore still returns TRUE although it moves nothing.
    TestWindow probe(WS_POPUP | WS_CAPTION, 7, 9, 200, 100);
    EXPECT_TRUE(memory.Restore(probe));
    RECT rect;
    GetWindowRect(probe, &rect);
    EXPECT_EQ(7, rect.left);
    EXPECT_EQ(9, rect.top);
    TSU_WriteProfileString("Base", NULL, NULL, file);
}

}  // namespace
