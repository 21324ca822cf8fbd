#pragma once
// The pointer tests' display: a sweep display of 1000 sequences per sweep (0.1 ms each) with
// three interleaved int16 traces on the host's ring, event display mode 3 on the first trace
// (threshold and pretrigger markers shown), cursors 2-5 enabled and pair 1 (cursors 2 and 3)
// locked. Points of the window come from its own layout.
#include <gtest/gtest.h>

#include "BufferRing.h"
#include "display/DisplayModes.h"
#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"

// A point of the window and what the hit test makes of it.
struct HitCase {
    const char* name;
    POINT point;
    int code;
    int index;   // the cursor's or pane's index; -1 for none
};

struct PointerRig {
    static int* SweepParameter()
    {
        static int sweep = 1;
        return &sweep;
    }

    CScopeHost host;
    CShortBufferRing ring;
    HWND scope;

    // `withRing` FALSE: no ring attached (then cursor lines take no hits).
    explicit PointerRig(UINT flags = 0, bool withRing = true, int width = 800, int height = 700)
        : host(CScopeHost::Made::CreateScope, SweepParameter(), width, height), scope(host.Scope())
    {
        std::vector<SCOPE_Trace> traces = MakeTraces(3);
        EXPECT_TRUE(SCOPE_SetTraces(scope, traces.data(), 3));
        const SCOPE_Timebase tb = {0.1, 1000};
        EXPECT_TRUE(SCOPE_SetTimebases(scope, &tb, 1));
        SCOPE_FullScaleXAxis(scope);
        if (flags)
            SCOPE_SetFlags(scope, SCOPE_OP_OR, flags);
        SCOPE_SetEventDisplay(scope, 3, 0);
        SCOPE_SetThreshold(scope, 2.5f);
        SCOPE_SetPretrigger(scope, 100);
        CScopeCursorSet& cursors = Display()->Cursors();
        cursors.SetEnabledMask(0x3C);
        const int positions[] = {200, 350, 600, 800};
        for (int i = 0; i < 4; ++i)
            cursors.SetPosition(2 + i, positions[i]);
        cursors.Lock(2, TRUE);
        if (withRing) {
            EXPECT_TRUE(ring.Build(4, 3 * 1000));
            for (unsigned i = 0; i < ring.GetSampleCount(); ++i)
                ring.GetSamples()[i] = (short)((i % 3000) - 1500);
            EXPECT_TRUE(SCOPE_SetDataBuffers(scope, ring.GetDescriptors(), NULL, NULL, NULL, 4));
        }
        PumpMessages();
        host.ClearNotifications();
    }

    CScopeDisplay* Display() const { return DisplayOf(scope); }
    const RECT& Data() const { return Display()->GetDataRect(); }
    RECT PaneRect(UINT i) const { return Display()->Panes().GetPane(i)->GetRect(); }
    RECT Client() const
    {
        RECT r;
        GetClientRect(scope, &r);
        return r;
    }
    int PixelOf(int sequence) const { return Display()->Panes().GetPane(0)->Mapper()->SampleToPixel((float)sequence); }
    int CursorPixel(int i) const { return PixelOf(Display()->Cursors().Get(i).position); }
    // Centres of the markers and of a cursor's flag and line.
    static POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    RECT PretriggerMarker() const
    {
        RECT r = {};
        EXPECT_TRUE(Display()->GetPretriggerMarkerRect(&r));
        return r;
    }
    RECT ThresholdMarker() const
    {
        RECT r = {};
        const CTracePane* pane = Display()->Panes().GetPane((UINT)Display()->GetEventTrace());
        EXPECT_TRUE(pane && pane->GetThresholdMarkerRect(Display()->GetThreshold(), &r));
        return r;
    }
    RECT CursorFlag(int i) const
    {
        RECT r = {};
        EXPECT_TRUE(Display()->GetCursorFlagRect(Display()->Cursors().Get(i).position, &r));
        return r;
    }
    RECT CursorLine(int i) const
    {
        RECT r = {};
        EXPECT_TRUE(Display()->GetCursorLineRect(i, &r));
        return r;
    }
    int Hit(POINT p, int* index = NULL) const
    {
        int i = -7;
        const int code = Display()->HitTest(p.x, p.y, &i);
        if (index)
            *index = i;
        return code;
    }
    // A point of every region of the window, from the layout and the marker rectangles.
    std::vector<HitCase> HitTable() const
    {
        const RECT& data = Data();
        const RECT client = Client();
        const RECT pre = PretriggerMarker();
        const RECT thr = ThresholdMarker();
        const RECT flag = CursorFlag(4);
        const RECT line = CursorLine(5);
        const RECT p0 = PaneRect(0), p1 = PaneRect(1), p2 = PaneRect(2);
        const int w = Display()->GetYAxisWidth();
        const int names = Display()->Panes().GetNameStripWidth();
        const int midY = (p1.top + p1.bottom) / 2;
        const int quiet = PixelOf(450);   // no marker or cursor at this x
        const int axisY = data.bottom + Display()->GetCharHeight();
        return {
            {"cursor flag", Centre(flag), CScopeDisplay::HIT_CURSOR, 4},
            {"cursor flag edge", {flag.right, flag.top}, CScopeDisplay::HIT_CURSOR, 4},
            {"locked cursor flag", Centre(CursorFlag(2)), CScopeDisplay::HIT_CURSOR, 2},
            {"cursor line", {(line.left + line.right) / 2, midY}, CScopeDisplay::HIT_CURSOR, 5},
            {"cursor line edge", {line.left - 1, midY}, CScopeDisplay::HIT_CURSOR, 5},
            {"pretrigger marker", Centre(pre), CScopeDisplay::HIT_PRETRIGGER, -1},
            {"pretrigger marker -2", {pre.left - 2, pre.top}, CScopeDisplay::HIT_PRETRIGGER, -1},
            {"pretrigger marker +2", {pre.right + 1, pre.top}, CScopeDisplay::HIT_PRETRIGGER, -1},
            {"beside the pretrigger marker", {pre.right + 2, pre.top}, CScopeDisplay::HIT_XAXIS, -1},
            {"x axis", {quiet, axisY}, CScopeDisplay::HIT_XAXIS, -1},
            {"splitter w-2", {w - 2, midY}, CScopeDisplay::HIT_YAXIS_WIDTH, -1},
            {"splitter w+1", {w + 1, midY}, CScopeDisplay::HIT_YAXIS_WIDTH, -1},
            {"left of the splitter", {w - 3, midY}, CScopeDisplay::HIT_YAXIS, 1},
            {"right of the splitter", {w + 2, midY}, CScopeDisplay::HIT_DATA, -1},
            {"separator in the axis area", {names + 2, p0.bottom}, CScopeDisplay::HIT_SEPARATOR, 0},
            {"data", {quiet, midY}, CScopeDisplay::HIT_DATA, -1},
            {"threshold marker", Centre(thr), CScopeDisplay::HIT_THRESHOLD, -1},
            // Above the active pane's Y zoom spinner, which sits in the middle of the axis area.
            {"y axis", {names + 2, p1.top + 12}, CScopeDisplay::HIT_YAXIS, 1},
            {"name strip", {1, (p2.top + p2.bottom) / 2}, CScopeDisplay::HIT_TRACE_NAME, 2},
            {"right of the data", {data.right + 1, midY}, CScopeDisplay::HIT_NOTHING, -1},
            {"above the data", {quiet, data.top - 1}, CScopeDisplay::HIT_NOTHING, -1},
            {"left of the data below it", {names, axisY}, CScopeDisplay::HIT_NOTHING, -1},
            {"sweep scroll bar", {quiet, client.bottom - 2}, CScopeDisplay::HIT_NOTHING, -1},
        };
    }
};
