// The library-wide functions: version check, error texts, making displays, handle checks.
#include <gtest/gtest.h>

#include <string.h>

#include "ScopeInternals.h"
#include "ScopeTestKit.h"

#include "BufferRing.h"   // after the display's header: the ring types stay one

// Calls the display library's exports and compares return values, output buffers and window state
// with expected literals. The version and error-text tests need no display; the others take one
// from a CScopeHost built inside the test, so no test depends on another having run. Displays made
// by the create call and by a dialog template have their mode read back, and the last test hands a
// run of exports three handles that are not displays.
TEST(ScopeLibrary, VersionCheckAcceptsTheSameFirstTwoNumbers)
{
    const struct {
        const char* version;
        BOOL accepted;
    } cases[] = {
        {"1.0.7.99", TRUE}, {"1.0.0.1", TRUE}, {"1.0.0.43", TRUE}, {"1.1.0.43", FALSE}, {"2.0.0.43", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.accepted, SCOPE_CheckAPIVersion(c.version)) << c.version;
}

TEST(ScopeLibrary, VersionCheckRefusesAnUnreadablePointer)
{
    // The page is committed with no access, so any read of it faults; the call must still come
    // back with FALSE.
    char* page = (char*)VirtualAlloc(NULL, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(SCOPE_CheckAPIVersion(page + 16));
    EXPECT_FALSE(SCOPE_CheckAPIVersion(NULL));
    VirtualFree(page, 0, MEM_RELEASE);
}

TEST(ScopeLibrary, ErrorTextsAreTheLibrarysOwn)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {1000, "Out of memory.\r\nPlease close one or more applications and try again."},
        {1001, "INTERNAL ERROR: Bad handle.\r\nThe passed handle was not a SCOPE handle."},
        {1002, "You are trying to zoom in too far on the X axis."},
        {1003, "You are trying to zoom out too far on the X axis."},
        {1004, "You are trying to zoom in too far on the Y axis."},
        {1005, "You are trying to zoom out too far on the Y axis."},
    };
    for (const auto& c : cases) {
        char buffer[256];
        EXPECT_TRUE(SCOPE_BuildErrorText(c.code, buffer, sizeof(buffer)));
        EXPECT_STREQ(c.text, buffer);
    }
}

TEST(ScopeLibrary, ErrorTextOfNoRoomLeavesTheBuffer)
{
    char buffer[8] = "XYZ";
    // One byte has room for the terminator alone, and zero for nothing. Both sizes are refused
    // without touching the buffer, so not even an empty string replaces XYZ.
    EXPECT_FALSE(SCOPE_BuildErrorText(1003, buffer, 1));
    EXPECT_FALSE(SCOPE_BuildErrorText(1003, buffer, 0));
    EXPECT_STREQ("XYZ", buffer);
}

TEST(ScopeLibrary, ErrorTextOfAnUnknownCodeNamesIt)
{
    char buffer[256];
    // FALSE does not mean an untouched buffer here: a code without a text still writes the
    // fallback, with the number in it.
    EXPECT_FALSE(SCOPE_BuildErrorText(4711, buffer, sizeof(buffer)));
    EXPECT_STREQ("INTERNAL ERROR: No string resource available for string ID #4711.", buffer);
    // Any text of the table may be asked for; an id beyond 16 bits is none of them.
    EXPECT_TRUE(SCOPE_BuildErrorText(17, buffer, sizeof(buffer)));
    EXPECT_STREQ("Auto", buffer);
    // 0x10000 + 1000 has 1000 in its low 16 bits, so an id cut to 16 bits would find the
    // out-of-memory text and return TRUE.
    EXPECT_FALSE(SCOPE_BuildErrorText(0x10000 + 1000, buffer, sizeof(buffer)));
}

TEST(ScopeLibrary, ErrorTextIsCutToTheBuffer)
{
    char buffer[12];
    // The filling shows up a write past the size passed in: with 10 bytes allowed, index 10 is the
    // first that must stay x.
    memset(buffer, 'x', sizeof(buffer));
    // Ten bytes give nine characters and the terminator, and a cut text still counts as success.
    EXPECT_TRUE(SCOPE_BuildErrorText(1002, buffer, 10));
    EXPECT_STREQ("You are t", buffer);
    EXPECT_EQ('x', buffer[10]);
    // The fallback is cut by the same rule, yet the result stays FALSE.
    EXPECT_FALSE(SCOPE_BuildErrorText(4711, buffer, 10));
    EXPECT_STREQ("INTERNAL ", buffer);
    EXPECT_EQ('x', buffer[10]);
}

TEST(ScopeLibrary, CreateScopeFillsTheParentAndAddsItsStyles)
{
    CScopeHost host;
    ASSERT_NE(nullptr, host.Scope());
    RECT client, scope;
    GetClientRect(host.Window(), &client);
    GetWindowRect(host.Scope(), &scope);
    // GetWindowRect gives screen coordinates; passing the RECT as two points moves it into the
    // parent's client area, where the two can be compared.
    MapWindowPoints(NULL, host.Window(), (POINT*)&scope, 2);
    EXPECT_TRUE(EqualRect(&client, &scope));
    const LONG style = GetWindowLongA(host.Scope(), GWL_STYLE);
    EXPECT_EQ((LONG)(WS_CHILD | WS_CLIPCHILDREN | WS_BORDER), style & (WS_CHILD | WS_CLIPCHILDREN | WS_BORDER));
    EXPECT_EQ(SCOPE_MODE_CONTINUOUS, SCOPE_GetMode(host.Scope()));
    EXPECT_EQ(IDC_SCOPE, GetDlgCtrlID(host.Scope()));
}

TEST(ScopeLibrary, CreateScopeNormalisesTheRectangle)
{
    CScopeHost host;
    const RECT flipped = {300, 250, 20, 10};
    HWND scope = SCOPE_CreateScope(host.Window(), 0, &flipped, 7, NULL);
    ASSERT_NE(nullptr, scope);
    RECT r;
    GetWindowRect(scope, &r);
    MapWindowPoints(NULL, host.Window(), (POINT*)&r, 2);
    const RECT expected = {20, 10, 300, 250};
    EXPECT_TRUE(EqualRect(&expected, &r));
    DestroyWindow(scope);
}

TEST(ScopeLibrary, ACreationParameterMakesASweepDisplay)
{
    int parameter = 1;
    CScopeHost host(CScopeHost::Made::CreateScope, &parameter);
    // The mode from the export and the class of the object behind the window have to agree.
    EXPECT_EQ(SCOPE_MODE_SWEEP, SCOPE_GetMode(host.Scope()));
    EXPECT_EQ(DisplayClass::Sweep, DisplayOf(host.Scope())->Class());
}

TEST(ScopeLibrary, ADialogTemplateMakesADisplayControl)
{
    CScopeHost host(CScopeHost::Made::DialogTemplate);
    ASSERT_NE(nullptr, host.Scope());
    EXPECT_EQ(SCOPE_MODE_CONTINUOUS, SCOPE_GetMode(host.Scope()));
    // The call returns the notify window now in force, so getting the handle back means it was
    // accepted.
    EXPECT_EQ(host.Window(), SCOPE_SetHWNDNotify(host.Scope(), host.Window()));
    EXPECT_EQ(0x00FFFFFFu, SCOPE_GetColor(host.Scope(), SCOPE_COLOR_PANE_BACKGROUND));
    // With this answer the dialog manager leaves the arrow keys to the display instead of moving
    // the focus.
    EXPECT_EQ(DLGC_WANTARROWS, SendMessageA(host.Scope(), WM_GETDLGCODE, 0, 0));
}

TEST(ScopeLibrary, OtherWindowsAreNoDisplays)
{
    CScopeHost host;
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, host.Window(), NULL, NULL, NULL);
    HWND dead = SCOPE_CreateScope(host.Window(), 0, NULL, 9, NULL);
    DestroyWindow(dead);
    // A live window of another class, no window at all, and the handle of a display already
    // destroyed.
    for (HWND window : {edit, (HWND)NULL, dead}) {
        EXPECT_EQ(0, SCOPE_GetMode(window));
        EXPECT_EQ(0u, SCOPE_GetFlags(window));
        EXPECT_EQ(0u, SCOPE_SetFlags(window, SCOPE_OP_SET, SCOPE_FLAG_OVERLAP));
        EXPECT_FALSE(SCOPE_ChangeMode(window, 1));
        EXPECT_FALSE(SCOPE_SetColor(window, 0, 0));
        EXPECT_EQ(0u, SCOPE_GetColor(window, 0));
        EXPECT_FALSE(SCOPE_SetFont(window, NULL, TRUE));
        EXPECT_EQ(0, SCOPE_SendNotification(window, SCOPE_NOTIFY_LAYOUT_CHANGED, 0));
        EXPECT_EQ(nullptr, SCOPE_GetDlgParent(window));
        EXPECT_EQ(0, SCOPE_GetYAxisWidth(window));
        EXPECT_EQ(0, SCOPE_ShowAllComponents(window, TRUE));
        SCOPE_Properties props;
        int error = 0;
        EXPECT_FALSE(SCOPE_GetProperties(window, &props, NULL, 0, &error));
        EXPECT_EQ(SCOPE_ERROR_BAD_HANDLE, error);
        // Set back so that the next check cannot pass on the code left by the call before.
        error = 0;
        // The source is a real display here, so the refusal has to come from the target handle.
        EXPECT_FALSE(SCOPE_CloneProperties(host.Scope(), window, &error));
        EXPECT_EQ(SCOPE_ERROR_BAD_HANDLE, error);
        EXPECT_FALSE(SCOPE_GetProperties(window, &props, NULL, 0, NULL));
    }
    DestroyWindow(edit);
}
