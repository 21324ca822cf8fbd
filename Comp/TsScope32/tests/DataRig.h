#pragma once
// A continuous display fed from the host's own rings: one int16 trace over 0..4096 whose samples
// are a ramp (sample k holds k modulo 4096), so a drawn Y names its sample. Pixels of the main
// bitmap come out through BitmapPixels; expected pixels from the pane's mapper and Y mapping.
#include <gtest/gtest.h>

#include <memory>

#include "BufferRing.h"
#include "DibCanvas.h"
#include "display/DisplayModes.h"
#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"

struct DataRig {
    CScopeHost host;
    CShortBufferRing ring;
    HWND scope;

    // `span` sequences per screen; `flags` ORed into the display's before the rings are set.
    explicit DataRig(unsigned buffers = 4, int perBuffer = 1024, UINT span = 1000, UINT flags = 0,
                     int width = 600, int height = 400)
        : host(CScopeHost::Made::CreateScope, NULL, width, height), scope(host.Scope())
    {
        SCOPE_Trace t = MakeTrace("ramp", 4096.0f);
        t.yMin = t.fullScaleMin = 0.0f;
        t.color = RGB(200, 0, 0);
        EXPECT_TRUE(SCOPE_SetTraces(scope, &t, 1));
        if (flags)
            SCOPE_SetFlags(scope, SCOPE_OP_OR, flags);
        EXPECT_TRUE(SCOPE_SetDisplayLimits(scope, 0.0f, (float)(span - 1), NULL));
        // Whole screens at a time only where a test asks for them.
        SCOPE_SetFullScreenThreshold(scope, 0.0f);
        EXPECT_TRUE(ring.Build(buffers, perBuffer));
        FillRamp();
        EXPECT_TRUE(SCOPE_SetDataBuffers(scope, ring.GetDescriptors(), NULL, NULL, NULL, (int)buffers));
        host.ClearNotifications();
    }
    // Makes the data area `width` pixels wide.
    void SetDataWidth(int width) const
    {
        RECT frame;
        GetWindowRect(scope, &frame);
        const RECT data = Display()->GetDataRect();
        MoveWindow(scope, 0, 0, frame.right - frame.left + width - (data.right - data.left), frame.bottom - frame.top,
                   TRUE);
    }
    void FillRamp()
    {
        for (unsigned i = 0; i < ring.GetSampleCount(); ++i)
            ring.GetSamples()[i] = (short)(i % 4096);
    }
    CScopeDisplay* Display() const { return DisplayOf(scope); }
    CTracePane* Pane(UINT i = 0) const { return Display()->Panes().GetPane(i); }
    SCOPE_Trace Trace(UINT i = 0) const { return Pane(i)->GetTrace(); }
    void SetTrace(const SCOPE_Trace& t, UINT i = 0) const { ASSERT_TRUE(SCOPE_UpdateTrace(scope, i, &t)); }
    // The sample at the read position.
    int SampleAtPosition() const
    {
        const SCOPE_ShortBuffer* b = Display()->GetShortBuffer();
        return b->data[Display()->GetPosition()];
    }
    // The pixel of screen sample k holding `value`, as the pane's mapper places it.
    POINT Expected(UINT k, int value) const
    {
        std::unique_ptr<CSampleMapper> m(Pane()->Mapper()->Clone());
        m->SetSampleCount(k);
        POINT points[2] = {};
        const short v = (short)value;
        m->MapShortSamples(points, 2, &v, 1, FALSE);
        return points[1];
    }
    // A trace-coloured pixel in columns x0..x1 and rows y0..y1 of the canvas.
    bool TraceIn(const CDibCanvas& c, int x0, int x1, int y0, int y1) const
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (c.At(x, y) == Trace().color)
                    return true;
        return false;
    }
    // The main bitmap in client coordinates.
    std::unique_ptr<CDibCanvas> BitmapPixels() const
    {
        RECT client;
        GetClientRect(scope, &client);
        auto canvas = std::make_unique<CDibCanvas>(client.right, client.bottom, RGB(1, 2, 3));
        const RECT& d = Display()->GetDataRect();
        BitBlt(canvas->DC(), d.left, d.top, d.right - d.left, d.bottom - d.top, Display()->Bitmap().GetDC(), d.left,
               d.top, SRCCOPY);
        return canvas;
    }
};
