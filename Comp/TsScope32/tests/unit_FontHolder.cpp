// The font holder and the "Auto" label.
#include <gtest/gtest.h>

#include "display/AutoTriggerLabel.h"
#include "drawing/FontHolder.h"
#include "DrawUtil.h"
#include "ScopeTestKit.h"

TEST(FontHolder, MeasuresAndNeverDeletes)
{
    CFontHolder holder;
    int h = 0, w = 0;
    // With no font set, the holder must report the same sizes as a direct measurement with a null
    // font.
    TSU_GetFontMetrics(NULL, NULL, &h, &w);
    EXPECT_EQ(nullptr, holder.GetFont());
    EXPECT_EQ(h, holder.GetHeight());
    EXPECT_EQ(w, holder.GetAverageCharWidth());

    // A negative height asks GDI for a character height of 40 pixels without internal leading, so
    // the bound of 30 below leaves a wide margin.
    HFONT font = CreateFontA(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    EXPECT_EQ(nullptr, holder.SetFont(font));
    TSU_GetFontMetrics(NULL, font, &h, &w);
    EXPECT_EQ(h, holder.GetHeight());
    EXPECT_GT(holder.GetHeight(), 30);
    // SetFont hands back the font it replaces, and the caller still owns it: GetObject would
    // return 0 for a deleted handle, and the test deletes the font itself.
    EXPECT_EQ(font, holder.SetFont(NULL));
    LOGFONTA still = {};
    EXPECT_NE(0, GetObjectA(font, sizeof(still), &still));   // the holder left it alive
    DeleteObject(font);
}

TEST(AutoTriggerLabel, SameVisibilityTwiceInvalidatesNothing)
{
    CScopeHost host;
    HWND window = host.Window();
    CAutoTriggerLabel label;
    EXPECT_STREQ("Auto", label.GetText());
    label.SetWindow(window);
    label.Layout(2, 5);
    RECT r = label.GetRect();
    EXPECT_EQ(2, r.left);
    EXPECT_GT(r.right, r.left);
    EXPECT_GT(r.bottom, r.top);

    // Empties the update region, so that GetUpdateRect afterwards reports only what the next
    // SetVisible invalidated.
    ValidateRect(window, NULL);
    label.SetVisible(TRUE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    ValidateRect(window, NULL);
    label.SetVisible(TRUE);
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    label.SetVisible(FALSE);
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
}

TEST(AutoTriggerLabel, WithoutAWindowItRepaintsNothing)
{
    CScopeHost host;
    ValidateRect(host.Window(), NULL);
    CAutoTriggerLabel label;
    label.Layout(0, 0);
    label.SetVisible(TRUE);
    // The visible state is kept even without a window to repaint.
    EXPECT_TRUE(label.IsVisible());
    label.SetVisible(FALSE);
    EXPECT_FALSE(label.IsVisible());
    RECT update;
    EXPECT_FALSE(GetUpdateRect(host.Window(), &update, FALSE));
}
