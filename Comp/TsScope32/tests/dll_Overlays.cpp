// The overlay exports through the DLL: each adds its item, and an empty polyline or a window
// that is no display is refused.
#include <gtest/gtest.h>

#include "ScopeTestKit.h"
#include "TraceRecords.h"

// Runs the same overlay calls against a display and against a NULL window, expecting success from
// the first and refusal from the second, then redraws and clears the display with the items on it.
TEST(DllOverlays, TheExportsAddItemsAndRefuseWhatTheyCannotDraw)
{
    CScopeHost host;
    HWND scope = host.Scope();
    // An int16 and a float trace, both taking value 3, the last of a four-value sequence.
    SCOPE_Trace traces[2] = {MakeTrace("i", 1000.0f, 4, 3), MakeTrace("f", 10.0f, 4, 3)};
    traces[1].floatData = 1;
    traces[1].position = 1;
    ASSERT_TRUE(SCOPE_SetTraces(scope, traces, 2));
    const short shorts[] = {1, 2, 3};
    const float floats[] = {1.0f, 2.0f, 3.0f};
    for (HWND window : {scope, (HWND)NULL}) {
        SCOPED_TRACE(window ? "display" : "no window");
        // The comparisons below are exact, so an export must return TRUE itself and not just some
        // nonzero value.
        const BOOL added = window != NULL;
        EXPECT_EQ(added, SCOPE_DrawSymbol(window, 3, 3, 100, 1.0f, -1, 0));
        EXPECT_EQ(added, SCOPE_DrawSymbolUU(window, 3, 3, 1.0f, 1.0f, 2, 0.5f));
        EXPECT_EQ(added, SCOPE_OverlayData(window, 3, 0, shorts, 5, 3));
        EXPECT_EQ(added, SCOPE_OverlayDataUU(window, 3, 0, floats, 5, 3, 0.0f));
        EXPECT_EQ(added, SCOPE_DrawHLine(window, 3, 100, 5, 50, 0, 0));
        EXPECT_EQ(added, SCOPE_DrawHLineUU(window, 3, 1.0f, 0.5f, 5.0f, 0, 0.0f));
        EXPECT_EQ(added, SCOPE_DrawVLine(window, 0, 3, 0, 20));
        EXPECT_EQ(added, SCOPE_DrawDiagonalLine(window, 3, 5, 100, 50, -100, 9, 0));
        EXPECT_EQ(added, SCOPE_DrawDiagonalLineUU(window, 3, 1.0f, -1.0f, 0.5f, 5.0f, 9, 0.0f));
        // No points, or no data pointer, is refused on the display as well.
        EXPECT_FALSE(SCOPE_OverlayData(window, 3, 0, shorts, 5, 0));
        EXPECT_FALSE(SCOPE_OverlayDataUU(window, 3, 0, NULL, 5, 3, 0.0f));
    }
    EXPECT_TRUE(SCOPE_RedrawDisplay(scope));
    EXPECT_TRUE(SCOPE_ClearDisplay(scope));
}
