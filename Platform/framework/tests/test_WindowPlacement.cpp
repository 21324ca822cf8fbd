/*
 * Checks dialog centring on the desktop and the conversion of a point size to a font height.
 */
#include "TestSupport.h"
#include "test_ids.h"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace {

TEST(WindowPlacement, CenterWindowCentresOnTheDesktop)
{
    CDialog dlg(IDD_PLAIN);
    ASSERT_TRUE(dlg.Create(IDD_PLAIN));
    dlg.CenterWindow(CWnd::FromHandle(GetDesktopWindow()));
    CRect window, desktop;
    dlg.GetWindowRect(&window);
    GetWindowRect(GetDesktopWindow(), &desktop);
    // Halving odd sizes rounds: a dialog 201 wide on a 1920 desktop may start at 859, giving
    // centre 959 against 960.
    EXPECT_LE(abs(window.CenterPoint().x - desktop.CenterPoint().x), 1);
    EXPECT_LE(abs(window.CenterPoint().y - desktop.CenterPoint().y), 1);
    dlg.DestroyWindow();
}

TEST(Font, PointFontHeightFollowsTheScreenResolution)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(160, "MS Sans Serif"));
    LOGFONTA log = {};
    ASSERT_NE(0, font.GetLogFont(&log));
    HDC screen = GetDC(NULL);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(NULL, screen);
    // The size is in tenths of a point, 720 to the inch, and a negative height means character
    // height: 160 at 96 dpi is 21.33, so -21.
    EXPECT_EQ(-MulDiv(160, dpi, 720), log.lfHeight);
    if (dpi == 96) {
        EXPECT_EQ(-21, log.lfHeight);
    }
    EXPECT_STREQ("MS Sans Serif", log.lfFaceName);
    EXPECT_FALSE(font.CreatePointFont(100, "Arial"));   // one font per object
}

}  // namespace
