/*
 * Exercises the base control wrapper against a live STATIC window. For each test the fixture
 * creates a parent and a child with the text "abc", then puts a counting window procedure in front
 * of the child's own, so a test can see how many WM_SETTEXT messages a call really sends.
 * Recording controls log what reaches them, either as the object under test or as the listener of
 * another control. The message box test captures boxes on screen and compares their content.
 */
#include "Control.h"

#include "BoxCapture.h"
#include "DialogLibraryFixture.h"
#include "MessageBox.h"
#include "RecordingControl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int g_setTextCount = 0;
WNDPROC g_staticProc = NULL;

// Counts and then forwards to the saved procedure. Without the forwarding the window text would
// not change, and SetText would compare the next text with a stale one.
LRESULT CALLBACK CountSetText(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT)
        ++g_setTextCount;
    return CallWindowProcA(g_staticProc, window, message, wParam, lParam);
}

class ControlTest : public ::testing::Test {
protected:
    ControlTest() : parent(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200)
    {
        StartDialogLibrary();
        window = CreateWindowExA(0, "STATIC", "abc", WS_CHILD | WS_VISIBLE, 5, 5, 100, 20, parent,
                                 (HMENU)42, GetModuleHandleA(NULL), NULL);
        // The swap returns the STATIC class's procedure, which CountSetText needs for every
        // message it passes on, so it is stored before anything else is sent to the window.
        g_staticProc = (WNDPROC)SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)CountSetText);
        g_setTextCount = 0;
    }
    TestWindow parent;
    HWND window;
};

TEST_F(ControlTest, SetTextSkipsTheTextAlreadyShown)
{
    TDM_Control control(window);
    EXPECT_EQ(42, control.GetID());
    // The window was created with "abc", so this sends nothing. "abd" then differs and sends one
    // message, and its repeat leaves the count at 1.
    control.SetText("abc");
    EXPECT_EQ(0, g_setTextCount);
    control.SetText("abd");
    EXPECT_EQ(1, g_setTextCount);
    control.SetText("abd");
    EXPECT_EQ(1, g_setTextCount);

    // A window text of 255 characters or more is not compared.
    for (size_t length : {254u, 255u, 300u}) {
        const std::string text(length, 'x');
        SetWindowTextA(window, text.c_str());
        // SetWindowTextA passes through the counter as well, so the count is cleared after it and
        // covers SetText alone: 0 for 254 characters, 1 for 255 and for 300.
        g_setTextCount = 0;
        control.SetText(text.c_str());
        EXPECT_EQ(length >= 255 ? 1 : 0, g_setTextCount) << length;
    }
}

TEST_F(ControlTest, ModifiedOnlyWhileTrackingChanges)
{
    TDM_Control control(window);
    EXPECT_FALSE(control.IsModified());
    control.SetModified(TRUE);
    EXPECT_TRUE(control.IsModified());
    // The flag set above no longer shows once tracking is off.
    control.SetTrackChanges(FALSE);
    EXPECT_FALSE(control.IsModified());
}

TEST_F(ControlTest, AttachAndDetachShowTheValue)
{
    RecordingControl control;
    control.Attach(window);
    control.Attach(NULL);
    // Attaching a window and attaching NULL each update the control once, and each update sees the
    // window that is current by then.
    EXPECT_EQ(2, control.updateControlCalls);
    ASSERT_EQ(2u, control.updateWindows.size());
    EXPECT_EQ(window, control.updateWindows[0]);
    EXPECT_TRUE(control.updateWindows[1] == NULL);
    EXPECT_TRUE(control.GetWindow() == NULL);
    // Unbound: every window operation does nothing.
    char text[8] = "zz";
    EXPECT_EQ(0, control.GetText(text, sizeof text));
    EXPECT_STREQ("", text);
    EXPECT_FALSE(control.IsEnabled());
    EXPECT_FALSE(control.Move(0, 0, 5, 5));
    EXPECT_TRUE(control.GetFont() == NULL);
}

TEST_F(ControlTest, CommonNotificationsReachTheListener)
{
    TDM_Control control(window);
    RecordingControl listener;
    control.SetListener(&listener);
    // The order matters: the code at index i must arrive as event 201 + i, so NM_CLICK at index 2
    // becomes 203.
    const UINT codes[] = {NM_SETFOCUS, NM_KILLFOCUS, NM_CLICK,  NM_DBLCLK,
                          NM_OUTOFMEMORY, NM_RETURN, NM_RCLICK, NM_RDBLCLK};
    NMHDR headers[8];
    for (int i = 0; i < 8; ++i) {
        headers[i] = {window, 42, codes[i]};
        EXPECT_EQ(0, control.OnNotify(parent, 42, &headers[i]));
    }
    // A tab control's notification is not one of the common ones. It must add no event, which
    // keeps the count below at 8.
    NMHDR other = {window, 42, (UINT)TCN_SELCHANGE};
    control.OnNotify(parent, 42, &other);
    ASSERT_EQ(8u, listener.events.size());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(&control, listener.events[i].source);
        EXPECT_EQ(42, listener.events[i].itemId);
        EXPECT_EQ(201 + i, listener.events[i].event);
        EXPECT_EQ((LPARAM)&headers[i], listener.events[i].data);
    }
}

TEST_F(ControlTest, NameIsAnOwnCopy)
{
    TDM_Control control;
    char name[] = "Gain";
    EXPECT_TRUE(control.SetName(name));
    // Changing the caller's buffer after SetName shows whether the control kept the pointer or the
    // characters.
    name[0] = 'X';
    EXPECT_STREQ("Gain", control.GetName());
    EXPECT_TRUE(control.SetName(NULL));
    EXPECT_TRUE(control.GetName() == NULL);
}

TEST_F(ControlTest, ValidationErrorBox)
{
    TDM_Control control(window);
    const BoxCapture shown = CaptureBox([&] { return control.ShowValidationError("Gain too high"); });
    // The reference box is built directly from the full text, so equal pixels prove both the added
    // prefix and the error icon.
    const BoxCapture expected = CaptureBox([] {
        return TDM_ShowMessageBox(NULL, (HINSTANCE)NULL, "Validation Error:\r\n\r\nGain too high",
                                  MB_ICONERROR);
    });
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ("Error", shown.caption);
    ASSERT_EQ(1u, shown.buttons.size());
    EXPECT_EQ("OK", shown.buttons[0].label);
    EXPECT_EQ(IDOK, shown.result);
    EXPECT_TRUE(shown.pixels == expected.pixels);

    // ShowMessage shows its text as it is.
    std::string text = "run%3.dat";
    // The extra lines make a long message, whose text is read back from the box's edit field. The
    // "%3" must come through as typed, not as a placeholder.
    for (int i = 0; i < 60; ++i)
        text += "\r\nline";
    const BoxCapture message =
        CaptureBox([&] { return control.ShowMessage(text.c_str(), "Heading", MB_ICONWARNING); });
    EXPECT_EQ("Heading\r\n\r\n" + text, message.editText);
}

}  // namespace
