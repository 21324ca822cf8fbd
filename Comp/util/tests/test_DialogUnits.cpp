/*
 * Checks unit conversions, the dialog font and the helpers that work on child windows. The plain
 * tests compare conversions with values worked out from the screen's own metrics. The WindowTest
 * cases run on a parent window and font made anew for each test, add children to it, call one
 * helper and read the result back from the system. Control order is judged by listing the
 * children's ids from the top of the z-order down.
 */
#include "DrawUtil.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// Borrows the screen's DC for one query and gives it back before returning.
int ScreenCaps(int index)
{
    HDC screen = GetDC(NULL);
    int value = GetDeviceCaps(screen, index);
    ReleaseDC(NULL, screen);
    return value;
}

TEST(DialogUnits, PointsAndPixelsAt96Dpi)
{
    // The expected numbers hold at 96 dots per inch only, so the test stops on another setting.
    ASSERT_EQ(96, ScreenCaps(LOGPIXELSY));
    const struct {
        int points, pixels;
    } cases[] = {{9, 12}, {8, 11}, {10, 13}, {0, 0}, {72, 96}, {-9, -12}};
    // Pixels are points * 96 / 72, rounded to the nearest: 8 points give 10.67 and so 11, 10
    // points give 13.33 and so 13.
    for (const auto& c : cases)
        EXPECT_EQ(c.pixels, TSU_PointsToPixels(c.points)) << c.points;
    EXPECT_EQ(9, TSU_PixelsToPoints(12));
    EXPECT_EQ(8, TSU_PixelsToPoints(11));   // 8.25
    EXPECT_EQ(10, TSU_PixelsToPoints(13));  // 9.75
}

TEST(DialogUnits, MillimetresFollowTheScreenSize)
{
    const int res = ScreenCaps(HORZRES), size = ScreenCaps(HORZSIZE);
    ASSERT_GT(size, 0);
    EXPECT_EQ(res, TSU_MillimetresToPixelsX((float)size));
    EXPECT_EQ(0, TSU_MillimetresToPixelsX(0.0f));
    // Adding 0.5 before floor rounds to the nearest pixel, as the function is expected to do.
    EXPECT_EQ((int)floor(res * 10.0 / size + 0.5), TSU_MillimetresToPixelsX(10.0f));
    EXPECT_FLOAT_EQ((float)size, TSU_PixelsToMillimetresX(res));
    EXPECT_FLOAT_EQ((float)size / res, TSU_PixelsToMillimetresX(1));   // not rounded
}

TEST(DialogUnits, DialogFontIsNinePoints)
{
    HFONT font = TSU_CreateDialogFont();
    ASSERT_TRUE(font != NULL);
    LOGFONTA lf;
    ASSERT_EQ((int)sizeof lf, GetObjectA(font, sizeof lf, &lf));
    // Nine points are 12 pixels at 96 dpi. A negative height asks for the character height without
    // the internal leading.
    EXPECT_EQ(-12, lf.lfHeight);
    EXPECT_EQ(FW_NORMAL, lf.lfWeight);
    EXPECT_STREQ("MS Sans Serif", lf.lfFaceName);
    EXPECT_EQ(0, lf.lfWidth);
    EXPECT_EQ(0, lf.lfCharSet);
    DeleteObject(font);
}

// Gives every test its own parent window and a font that differs from the dialog font, so a font
// carried over from one window to another can be recognised.
class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_parent = CreateWindowExA(0, "STATIC", "parent", WS_OVERLAPPEDWINDOW, 10, 10, 400, 300,
                                   NULL, NULL, NULL, NULL);
        ASSERT_TRUE(m_parent != NULL);
        m_font = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    }
    void TearDown() override
    {
        // Destroying the parent destroys its children too, so no window still uses the font when
        // it is deleted.
        DestroyWindow(m_parent);
        DeleteObject(m_font);
    }
    // Makes a visible 80 by 20 static control. For a child window the menu argument carries the
    // control id.
    HWND Child(const char* text, int id, int x, int y, DWORD exStyle = 0)
    {
        return CreateWindowExA(exStyle, "STATIC", text, WS_CHILD | WS_VISIBLE, x, y, 80, 20,
                               m_parent, (HMENU)(INT_PTR)id, NULL, NULL);
    }
    // Walks the children from the top of the z-order to the bottom, which is also the order in
    // which a dialog tabs through them.
    std::vector<int> ChildIdsInZOrder()
    {
        std::vector<int> ids;
        for (HWND w = GetWindow(m_parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            ids.push_back(GetDlgCtrlID(w));
        return ids;
    }

    HWND m_parent = NULL;
    HFONT m_font = NULL;
};

TEST_F(WindowTest, DialogUnitsFromTheWindowsFont)
{
    // The conversion depends on the window's font, so the font is set and confirmed before the
    // expected sizes are measured from it.
    SendMessageA(m_parent, WM_SETFONT, (WPARAM)m_font, FALSE);
    ASSERT_EQ(m_font, (HFONT)SendMessageA(m_parent, WM_GETFONT, 0, 0));
    const DWORD size = TSU_GetAverageCharSize(m_font);
    const int w = LOWORD(size), h = HIWORD(size);
    ASSERT_GT(w, 0);

    // A dialog unit is a quarter of the average character width and an eighth of its height. So 4
    // across gives w, 8 down gives h and 40 across gives 10 * w.
    RECT r = {4, 8, 40, 20};
    EXPECT_EQ(MulDiv(20, h, 8), TSU_DialogUnitsToPixels(m_parent, &r));
    EXPECT_EQ(w, r.left);
    EXPECT_EQ(h, r.top);
    EXPECT_EQ(10 * w, r.right);
    EXPECT_EQ(MulDiv(20, h, 8), r.bottom);

    // Converting the result back must give the starting numbers; the return value is again the
    // converted bottom edge.
    EXPECT_EQ(20, TSU_PixelsToDialogUnits(m_parent, &r));
    EXPECT_EQ(4, r.left);
    EXPECT_EQ(8, r.top);
    EXPECT_EQ(40, r.right);
}

TEST_F(WindowTest, ReplaceDialogItemTakesThePlaceOfTheOldControl)
{
    const std::string longText(100, 'x');
    Child("first", 101, 0, 0);
    HWND old = Child(longText.c_str(), 102, 30, 40, WS_EX_CLIENTEDGE);
    Child("third", 103, 0, 100);
    SendMessageA(old, WM_SETFONT, (WPARAM)m_font, FALSE);
    RECT oldRect;
    GetWindowRect(old, &oldRect);
    // Created last and elsewhere, with another id and text, so that everything found on it later
    // must have come from the old control.
    HWND replacement = Child("new", 999, 200, 200);
    ASSERT_EQ((std::vector<int>{101, 102, 103, 999}), ChildIdsInZOrder());

    // An id that no child has makes the call fail, and the replacement must remain usable for the
    // next call.
    EXPECT_FALSE(TSU_ReplaceDialogItem(m_parent, 555, replacement));
    ASSERT_TRUE(TSU_ReplaceDialogItem(m_parent, 102, replacement));

    // The old control is gone and its id has passed to the new one, which also moved from the end
    // of the order to the old place.
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(replacement, GetDlgItem(m_parent, 102));
    EXPECT_EQ((std::vector<int>{101, 102, 103}), ChildIdsInZOrder());
    char text[200];
    GetWindowTextA(replacement, text, sizeof text);
    EXPECT_EQ(longText.substr(0, 79), text);   // read into 80 characters
    EXPECT_EQ(m_font, (HFONT)SendMessageA(replacement, WM_GETFONT, 0, 0));
    EXPECT_TRUE(GetWindowLongPtrA(replacement, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    RECT newRect;
    GetWindowRect(replacement, &newRect);
    EXPECT_TRUE(EqualRect(&oldRect, &newRect));
    EXPECT_TRUE(IsWindowVisible(replacement) || !IsWindowVisible(m_parent));
}

// The first control has no sibling before it to insert after, so this place is tested separately.
TEST_F(WindowTest, ReplacingTheFirstControlPutsTheNewOneFirst)
{
    Child("first", 101, 0, 0);
    Child("second", 102, 0, 30);
    HWND replacement = Child("new", 999, 200, 200);
    ASSERT_TRUE(TSU_ReplaceDialogItem(m_parent, 101, replacement));
    EXPECT_EQ((std::vector<int>{101, 102}), ChildIdsInZOrder());
    EXPECT_EQ(replacement, GetWindow(m_parent, GW_CHILD));
}

TEST_F(WindowTest, DestroyWindowSafeAndWindowId)
{
    HWND child = Child("c", 7, 0, 0);
    TSU_SetWindowId(child, 4711);
    EXPECT_EQ(4711, GetDlgCtrlID(child));
    // Success means that no such window is left: a live window is destroyed, while a stale handle
    // and NULL also give TRUE.
    EXPECT_TRUE(TSU_DestroyWindowSafe(child));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_TRUE(TSU_DestroyWindowSafe(child));   // no longer a window
    EXPECT_TRUE(TSU_DestroyWindowSafe(NULL));
}

TEST_F(WindowTest, RectsBetweenClientAndScreen)
{
    HWND child = Child("c", 7, 30, 40);
    // The child's client origin in screen coordinates is the offset that both corners must move
    // by, since the size stays the same.
    POINT origin = {0, 0};
    ClientToScreen(child, &origin);
    RECT r = {1, 2, 11, 22};
    TSU_ClientToScreenRect(child, &r);
    EXPECT_EQ(origin.x + 1, r.left);
    EXPECT_EQ(origin.y + 2, r.top);
    EXPECT_EQ(origin.x + 11, r.right);
    EXPECT_EQ(origin.y + 22, r.bottom);
    TSU_ScreenToClientRect(child, &r);
    EXPECT_EQ(1, r.left);
    EXPECT_EQ(22, r.bottom);
}

}  // namespace
