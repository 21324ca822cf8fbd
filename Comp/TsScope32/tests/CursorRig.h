#pragma once
// A 640 x 400 sweep display with two int16 traces, sweeps of 1000 sequences of 0.1 ms shown from
// 0 to 999, and the event display on trace 0 in the given mode (3: the measurement cursors
// exist). Cursor state is read from the display object; pixels from the event pane's mapper.
#include <gtest/gtest.h>

#include <vector>

#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"

struct CursorRig {
    enum { SWEEP = 1000 };
    int sweepMode = 1;
    CScopeHost host;
    HWND scope;

    explicit CursorRig(int eventMode = 3, int eventTrace = 0)
        : host(CScopeHost::Made::CreateScope, &sweepMode, 640, 400), scope(host.Scope())
    {
        const std::vector<SCOPE_Trace> traces = MakeTraces(2);
        EXPECT_TRUE(SCOPE_SetTraces(scope, traces.data(), (int)traces.size()));
        const SCOPE_Timebase timebase = {0.1, SWEEP};
        EXPECT_TRUE(SCOPE_SetTimebases(scope, &timebase, 1));
        EXPECT_TRUE(SCOPE_SetDisplayLimits(scope, 0.0f, SWEEP - 1.0f, NULL));
        EXPECT_TRUE(SCOPE_SetEventDisplay(scope, eventMode, eventTrace));
        host.ClearNotifications();
    }
    CScopeDisplay* Display() const { return DisplayOf(scope); }
    CScopeCursorSet& Cursors() const { return Display()->Cursors(); }
    const RECT& Data() const { return Display()->GetDataRect(); }
    int Pixel(int position) const
    {
        return Display()->Panes().GetPane(0)->Mapper()->SampleToPixel((float)position);
    }
    // The positions of the cursor-moved notifications of cursor i, in order.
    std::vector<LPARAM> Moves(int i) const
    {
        std::vector<LPARAM> moves;
        for (const ScopeNotification& n : host.Notifications())
            if (n.code == SCOPE_NOTIFY_CURSOR_MOVED + i)
                moves.push_back(n.value);
        return moves;
    }
    // What waits to be repainted, after a ValidateRect of the whole window.
    bool Pending(int x, int y) const
    {
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(scope, region, FALSE);
        const bool inside = PtInRegion(region, x, y) != FALSE;
        DeleteObject(region);
        return inside;
    }
};
