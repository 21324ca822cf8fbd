#pragma once
// The pointer tests' display: a sweep display of 1000 sequences per sweep (0.1 ms each) with
// three interleaved int16 traces on the host's ring, event display mode 3 on the first trace
// (threshold and pretrigger markers shown), cursors 2-5 enabled and pair 1 (cursors 2 and 3)
// locked. Points of the window come from its own layout.
#include <gtest/gtest.h>

#include "BufferRing.h"
#include "CursorLinks.h"
#include "DisplayModes.h"
#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"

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
        EXPECT_TRUE(Display()->Panes().GetPane(0)->GetThresholdMarkerRect(Display()->GetThreshold(), &r));
        return r;
    }
    RECT CursorFlag(int i) const
    {
        RECT r = {};
        EXPECT_TRUE(CursorFlagRect(*Display(), Display()->Cursors().Get(i).position, &r));
        return r;
    }
    RECT CursorLine(int i) const
    {
        RECT r = {};
        EXPECT_TRUE(CursorLineRect(*Display(), i, &r));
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
};
