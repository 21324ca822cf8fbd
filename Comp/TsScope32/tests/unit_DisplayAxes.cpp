// The display's X axis: its kind follows the mode, it takes the display's font and the strip
// below the data area, and a replacement carries its units.
#include <gtest/gtest.h>

#include "ScopeInternals.h"
#include "ScopeTestKit.h"

TEST(DisplayAxes, XAxisFollowsModeFontAndStrip)
{
    CScopeHost host;
    HWND scope = host.Scope();
    CScopeDisplay* display = DisplayOf(scope);
    ASSERT_TRUE(display && display->XAxis());
    EXPECT_NE(nullptr, dynamic_cast<CContinuousTimeAxis*>(display->XAxis()));
    display->XAxis()->SetUnits("s");

    ASSERT_TRUE(SCOPE_ChangeMode(scope, SCOPE_MODE_SWEEP));
    display = DisplayOf(scope);
    CTimeAxis* axis = display->XAxis();
    ASSERT_TRUE(axis);
    EXPECT_EQ(nullptr, dynamic_cast<CContinuousTimeAxis*>(axis));
    EXPECT_STREQ("s", axis->GetUnits());
    EXPECT_FLOAT_EQ(1000.0f, axis->GetUnitsFactor());
    EXPECT_EQ(display->GetNormalFont(), axis->GetFont());

    // The strip below the data area, as wide as it.
    const RECT data = display->GetDataRect();
    const RECT strip = axis->GetRect();
    EXPECT_EQ(data.left, strip.left);
    EXPECT_EQ(data.bottom + 1, strip.top);
    EXPECT_GT(strip.bottom, strip.top);
    int n = 0;
    axis->GetTicks(&n);
    EXPECT_GT(n, 1);

    // A new font reaches the axis; the old one is deleted by the display.
    LOGFONTA font = display->GetLogFont();
    font.lfHeight = -20;
    SCOPE_SetFont(scope, &font, TRUE);
    EXPECT_EQ(display->GetNormalFont(), axis->GetFont());

    ASSERT_TRUE(SCOPE_ChangeMode(scope, SCOPE_MODE_CONTINUOUS));
    display = DisplayOf(scope);
    EXPECT_NE(nullptr, dynamic_cast<CContinuousTimeAxis*>(display->XAxis()));
    EXPECT_STREQ("s", display->XAxis()->GetUnits());
    EXPECT_EQ(display->GetNormalFont(), display->XAxis()->GetFont());
}
