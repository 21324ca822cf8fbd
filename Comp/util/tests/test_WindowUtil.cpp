/*
 * Runs the window helpers on real windows and compares the outcome with what Windows itself
 * reports, next to table checks of the rectangle, float and operation mode helpers. The centring
 * cases run in a fixture that swaps the work area of the whole session, so their expected
 * positions hold only inside it. The keyboard test works on the calling thread's message queue,
 * and the mode test on an environment variable of the process, which it deletes at the end.
 */
#include "WindowUtil.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A work area of our own (the whole virtual screen otherwise), put back afterwards: the
// helpers must read it rather than the screen.
class WorkAreaTest : public ::testing::Test {
protected:
    static constexpr RECT kArea = {40, 30, 1000, 700};
    void SetUp() override
    {
        // Saved before anything can fail: googletest runs TearDown even after a fatal failure in
        // SetUp, and it writes m_saved back.
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &m_saved, 0);
        RECT area = kArea;
        ASSERT_TRUE(SystemParametersInfoA(SPI_SETWORKAREA, 0, &area, 0));
        // Read back because the expected positions are worked out for exactly this area.
        RECT check;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &check, 0);
        ASSERT_TRUE(EqualRect(&check, &area));
    }
    // With 0 as the last argument the change is neither written to the user profile nor broadcast.
    void TearDown() override { SystemParametersInfoA(SPI_SETWORKAREA, 0, &m_saved, 0); }
    RECT m_saved;
};

POINT TopLeft(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return {rect.left, rect.top};
}

enum class OwnerState { Visible, Minimised, Hidden, None };

struct CenterCase {
    const char* name;
    OwnerState owner;
    int ownerX, ownerY;   // owner 800 x 600
    int width, height;    // the window centred
    // Over the owner, x = 100 + (800 - 400) / 2 = 300; in the work area, x = 40 + (960 - 400) / 2
    // = 320. An owner at 700 would give 900, whose right edge 1300 passes 1000, so x becomes 1000
    // - 400 = 600. Each axis is settled alone: a width of 1100 gives x = 40 + (960 - 1100) / 2 =
    // -30, while y still follows the owner.
    int x, y;             // expected position
};

// Work area (40, 30)-(1000, 700): 960 x 670.
const CenterCase kCenterCases[] = {
    {"over a visible owner", OwnerState::Visible, 100, 100, 400, 300, 300, 250},
    {"over a minimised owner: the work area", OwnerState::Minimised, 100, 100, 400, 300, 320, 215},
    {"over a hidden owner: the work area", OwnerState::Hidden, 100, 100, 400, 300, 320, 215},
    {"without an owner: the work area", OwnerState::None, 0, 0, 400, 300, 320, 215},
    {"wider than the work area: centred on it, not clamped", OwnerState::Visible, 100, 100, 1100,
     300, -30, 250},
    {"higher than the work area: centred on it", OwnerState::Visible, 100, 100, 400, 800, 300,
     -35},
    {"past the right edge: pulled back", OwnerState::Visible, 700, 100, 400, 300, 600, 250},
    {"past the left and top edges: pushed in", OwnerState::Visible, -500, -400, 400, 300, 40, 30},
    {"past the bottom edge: pulled up", OwnerState::Visible, 100, 500, 400, 300, 300, 400},
};

TEST_F(WorkAreaTest, CenterWindowOverOwnerInsideTheWorkArea)
{
    for (const CenterCase& c : kCenterCases) {
        SCOPED_TRACE(c.name);
        // Created without WS_VISIBLE, so the Hidden row needs no call of its own below.
        TestWindow owner(WS_OVERLAPPEDWINDOW, c.ownerX, c.ownerY, 800, 600);
        if (c.owner == OwnerState::Visible)
            ShowWindow(owner, SW_SHOWNOACTIVATE);
        else if (c.owner == OwnerState::Minimised)
            ShowWindow(owner, SW_SHOWMINNOACTIVE);
        TestWindow window(WS_POPUP, 0, 0, c.width, c.height,
                          c.owner == OwnerState::None ? NULL : owner.Get());
        ASSERT_NE(nullptr, window.Get());
        TSU_CenterWindow(window);
        POINT at = TopLeft(window);
        EXPECT_EQ(c.x, at.x);
        EXPECT_EQ(c.y, at.y);
    }
}

TEST(WindowUtil, MoveWindowToScreenRectPlacesAChildByScreenCoordinates)
{
    // A popup without border or caption has its client origin at (150, 120), so the child has to
    // end at (50, 50) in the parent's coordinates.
    TestWindow parent(WS_POPUP | WS_VISIBLE, 150, 120, 500, 400);
    TestWindow child(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent);
    RECT target = {200, 170, 330, 230};
    ASSERT_TRUE(TSU_MoveWindowToScreenRect(child, &target));
    RECT rect;
    GetWindowRect(child, &rect);
    EXPECT_TRUE(EqualRect(&target, &rect));
}

TEST(WindowUtil, RectWidthAndHeight)
{
    // The bottom lies above the top: 4 - 10 = -6 keeps its sign.
    RECT rect = {-5, 10, 20, 4};
    EXPECT_EQ(25, TSU_RectWidth(&rect));
    EXPECT_EQ(-6, TSU_RectHeight(&rect));
}

TEST(WindowUtil, CompareFloatTolerant)
{
    // At 100 a difference of 0.0005 counts as equal and 0.002 does not. Yet 1e-30 is greater than
    // 0, so a fixed absolute tolerance would fail the last row.
    struct {
        float x, y;
        int expected;
    } cases[] = {
        {100.0005f, 100.0f, 0},  {100.002f, 100.0f, 1},   {99.998f, 100.0f, -1},
        {-100.0005f, -100.0f, 0}, {-100.002f, -100.0f, -1}, {0.0f, 0.0f, 0},
        {1e-30f, 0.0f, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, TSU_CompareFloatTolerant(c.x, c.y)) << c.x << " vs " << c.y;
}

TEST(WindowUtil, ModuleOfAnAddressAndOfAWindow)
{
    EXPECT_EQ(GetModuleHandleA(NULL), TSU_GetModuleFromAddress((const void*)&TSU_RectWidth));
    EXPECT_EQ(GetModuleHandleA("kernel32.dll"),
              TSU_GetModuleFromAddress((const void*)&GetTickCount));

    TestWindow window(WS_POPUP, 0, 0, 10, 10);
    char expected[MAX_PATH], got[MAX_PATH];
    GetModuleFileNameA(NULL, expected, sizeof expected);
    // Fatal on 0, since got is uninitialised until the call fills it.
    ASSERT_GT(TSU_GetWindowModuleFileName(window, got, sizeof got), 0u);
    EXPECT_STREQ(expected, got);
}

TEST(WindowUtil, FlushKeyboardMessagesRemovesOnlyKeyMessages)
{
    TestWindow window(WS_POPUP, 0, 0, 10, 10);
    PumpMessages();
    const UINT keyMessages[] = {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR, 0x108};
    for (UINT message : keyMessages)
        PostMessageA(window, message, 'A', 0);
    // Lies outside the key range, so it has to survive the flush.
    PostMessageA(window, WM_USER + 1, 0, 0);
    // The result is 0 although six key messages were queued, so it is no count of those removed.
    EXPECT_EQ(0, TSU_FlushKeyboardMessages());
    MSG msg;
    // The filter includes both ends, so it also covers 0x108, the last message posted above.
    EXPECT_FALSE(PeekMessageA(&msg, NULL, WM_KEYDOWN, 0x108, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessageA(&msg, NULL, WM_USER + 1, WM_USER + 1, PM_REMOVE));
}

TEST(WindowUtil, OperationModeFlag)
{
    struct {
        const char* value;   // NULL: unset
        BOOL demo;
    } cases[] = {{NULL, FALSE}, {"Demo", TRUE}, {"demo", FALSE}, {"Real", FALSE},
                 {"Demo ", FALSE}, {"", FALSE}};
    // Only the exact text "Demo" means demo; other case, a trailing space, an empty value or no
    // variable all mean real. Both results are compared with 0 or 1, so another nonzero value
    // would fail.
    for (const auto& c : cases) {
        SetEnvironmentVariableA("TesselAppOperationMode", c.value);
        EXPECT_EQ(c.demo, TSU_IsDemoOperationMode()) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(!c.demo, TSU_IsRealOperationMode()) << (c.value ? c.value : "(unset)");
    }
    char value[32];
    ASSERT_TRUE(TSU_SetDemoOperationMode(TRUE));
    GetEnvironmentVariableA("TesselAppOperationMode", value, sizeof value);
    EXPECT_STREQ("Demo", value);
    EXPECT_TRUE(TSU_IsDemoOperationMode());
    ASSERT_TRUE(TSU_SetDemoOperationMode(FALSE));
    GetEnvironmentVariableA("TesselAppOperationMode", value, sizeof value);
    EXPECT_STREQ("Real", value);
    SetEnvironmentVariableA("TesselAppOperationMode", NULL);
}

}  // namespace
