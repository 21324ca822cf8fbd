/*
 * Sends key messages to a real EDIT control and checks what its subclass procedure asks of the
 * parent, reports to it and passes on. The parent answers from fields that a test sets, and
 * records the questions and the arrow-key commands for comparison. A global tick value stands in
 * for the clock, so the gap between arrow steps is tested without waiting. The later tests watch
 * the edit during its destruction, to see that its own procedure is back, and check the
 * character-set helper directly.
 */
#include "ControlSubclass.h"
#include "EditSubclass.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int kEditId = 1234;

// The arrow-key filter reads this through TestTicks while that is installed, so a test must set it
// before it sends the message.
DWORD g_now = 1000;
DWORD WINAPI TestTicks() { return g_now; }

// A parent that refuses the characters of a set and records the edit's commands.
class EditParent {
public:
    EditParent()
        : m_window(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL,
                   [this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
                       return Handle(message, wParam, lParam, result);
                   })
    {
        m_edit = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24,
                               m_window, (HMENU)(INT_PTR)kEditId, NULL, NULL);
        // Read before the subclassing on the next line, since afterwards the window would report
        // the subclass procedure instead.
        m_ownProc = (WNDPROC)GetWindowLongPtrA(m_edit, GWLP_WNDPROC);
        TDM_SubclassControl(m_edit, TDM_EditSubclassProc);
    }

    HWND Edit() const { return m_edit; }
    WNDPROC OwnProc() const { return m_ownProc; }
    std::string Text() const
    {
        char text[256];
        GetWindowTextA(m_edit, text, sizeof text);
        return text;
    }

    std::string refused;
    LRESULT dlgCode = DLGC_WANTALLKEYS;
    std::vector<int> commands;
    std::vector<LPARAM> askedIds;

private:
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
    {
        if (message == WM_TDM_ISCHARALLOWED) {
            askedIds.push_back(lParam);
            *result = refused.find((char)wParam) == std::string::npos;
            return true;
        }
        if (message == WM_TDM_GETDLGCODE) {
            *result = dlgCode;
            return true;
        }
        // Edit notifications with a code below TDM_EN_ARROWRELEASED are left out, so typing does
        // not fill the command list.
        if (message == WM_COMMAND && LOWORD(wParam) == kEditId && (HWND)lParam == m_edit &&
            HIWORD(wParam) >= TDM_EN_ARROWRELEASED) {
            commands.push_back(HIWORD(wParam));
            return true;
        }
        return false;
    }

    TestWindow m_window;
    HWND m_edit;
    WNDPROC m_ownProc;
};

// Changes the key state table of the calling thread, where the high bit 0x80 means "down". No real
// key is pressed, so the test must clear Shift again itself.
void SetShift(bool down)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

TEST(EditSubclass, ParentApprovesEveryCharacter)
{
    EditParent parent;
    parent.refused = "x";
    for (char c : std::string("axb\b"))
        PostMessageA(parent.Edit(), WM_CHAR, (BYTE)c, 1);
    PumpMessages();
    EXPECT_EQ("a", parent.Text());   // x dropped, Backspace took the b
    // Backspace is asked about too, so four messages give four questions, with the control ID as
    // lParam.
    EXPECT_EQ(4u, parent.askedIds.size());
    EXPECT_EQ(kEditId, parent.askedIds[0]);
}

TEST(EditSubclass, DialogCodeComesFromTheParent)
{
    EditParent parent;
    EXPECT_EQ(DLGC_WANTALLKEYS, SendMessageA(parent.Edit(), WM_GETDLGCODE, 0, 0));
    parent.dlgCode = DLGC_HASSETSEL;
    EXPECT_EQ(DLGC_HASSETSEL, SendMessageA(parent.Edit(), WM_GETDLGCODE, 0, 0));
}

TEST(EditSubclass, ArrowKeysAtMostOneStepPerGap)
{
    EditParent parent;
    // The tick source outlives this test, so the previous one is kept and put back at the end.
    TDM_TickSource previous = TDM_SetArrowKeyTickSource(TestTicks);
    // The rows build on each other and must stay in order. A step 19 ms after the first is
    // dropped, while one exactly 20 ms after an accepted step (1039 to 1059) passes.
    const struct {
        DWORD tick;
        UINT message;
        WPARAM key;
        bool shift;
        std::vector<int> expected;   // commands added
    } steps[] = {
        {1000, WM_KEYDOWN, VK_UP, false, {TDM_EN_ARROWUP}},
        {1019, WM_KEYDOWN, VK_UP, false, {}},   // 19 ms later: dropped
        {1039, WM_KEYDOWN, VK_DOWN, false, {TDM_EN_ARROWDOWN}},
        {1059, WM_KEYDOWN, VK_UP, true, {TDM_EN_SHIFTARROWUP}},
        {1079, WM_KEYDOWN, VK_DOWN, true, {TDM_EN_SHIFTARROWDOWN}},
        {1080, WM_KEYUP, VK_DOWN, false, {TDM_EN_ARROWRELEASED}},
        {1081, WM_KEYDOWN, VK_UP, false, {TDM_EN_ARROWUP}},   // a release restarts the gap
        {1082, WM_KEYDOWN, VK_LEFT, false, {}},   // other keys go to the edit
    };
    for (const auto& step : steps) {
        g_now = step.tick;
        SetShift(step.shift);
        parent.commands.clear();
        LRESULT answer = SendMessageA(parent.Edit(), step.message, step.key, 1);
        // An up or down key is answered with 0 by the subclass. The left key gets the edit's own
        // answer, which is not checked.
        if (step.key != VK_LEFT) {
            EXPECT_EQ(0, answer);
        }
        EXPECT_EQ(step.expected, parent.commands) << "tick " << step.tick;
    }
    SetShift(false);
    // Wrapping tick count: the unsigned difference still counts.
    g_now = 0xFFFFFFF0;
    // The release lets the next key-down pass at once, which sets the last step to 0xFFFFFFF0.
    // Then 0x0000000A - 0xFFFFFFF0 is 0x1A, or 26 ms, in unsigned arithmetic.
    SendMessageA(parent.Edit(), WM_KEYUP, VK_UP, 1);
    SendMessageA(parent.Edit(), WM_KEYDOWN, VK_UP, 1);
    g_now = 0x0000000A;   // 26 ms later
    parent.commands.clear();
    SendMessageA(parent.Edit(), WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(std::vector<int>{TDM_EN_ARROWUP}, parent.commands);
    TDM_SetArrowKeyTickSource(previous);
}

// Runs in front of the subclass procedure, to look at the edit while it is destroyed.
WNDPROC g_inner = NULL;
WNDPROC g_seenAfterDestroy = NULL;
// Starts as true, so the test fails if Observer does not get to see WM_DESTROY.
bool g_propertyAfterDestroy = true;
LRESULT CALLBACK Observer(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The inner procedure runs first, so the checks below see the window after the subclass has
    // cleaned up.
    LRESULT result = CallWindowProcA(g_inner, window, message, wParam, lParam);
    if (message == WM_DESTROY) {
        g_seenAfterDestroy = (WNDPROC)GetWindowLongPtrA(window, GWLP_WNDPROC);
        g_propertyAfterDestroy = TDM_GetOldWndProc(window) != NULL;
    }
    return result;
}

TEST(EditSubclass, DestroyRestoresTheOwnProcedure)
{
    EditParent parent;
    ASSERT_EQ(parent.OwnProc(), TDM_GetOldWndProc(parent.Edit()));
    // Observer is now outermost and g_inner holds the subclass procedure. Restoring the own
    // procedure therefore takes Observer off the window as well.
    g_inner = (WNDPROC)SetWindowLongPtrA(parent.Edit(), GWLP_WNDPROC, (LONG_PTR)Observer);
    DestroyWindow(parent.Edit());
    EXPECT_EQ(parent.OwnProc(), g_seenAfterDestroy);
    EXPECT_FALSE(g_propertyAfterDestroy);
}

TEST(EditSubclass, CharacterSets)
{
    EXPECT_TRUE(TDM_IsCharInSet('5', "0123456789"));
    EXPECT_FALSE(TDM_IsCharInSet('a', "0123456789"));
    // Control characters pass although the set does not hold them, while a null set refuses an
    // ordinary letter.
    EXPECT_TRUE(TDM_IsCharInSet('\b', ""));
    EXPECT_TRUE(TDM_IsCharInSet('\x01', "0"));
    EXPECT_FALSE(TDM_IsCharInSet('a', nullptr));
}

}  // namespace
