#pragma once
// A sweep display of 640 x 400 pixels for the painting tests: two int16 traces interleaved in a
// ring of ramps, event display mode 3 on trace 0 with the threshold and pretrigger in range,
// display colours 0-19 all different (and none black, white or red, which the frame, the
// activity indicator and a selected cursor's label use), and a font drawn without smoothing, so
// that the same text gives the same pixels on every DC. Pixels come from the window after a
// paint (Window), from SCOPE_RenderScope at 1:1 (Render) or from the main bitmap (Bitmap).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "BufferRing.h"
#include "DibCanvas.h"
#include "display/DisplayModes.h"
#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"

const COLORREF PAINT_COLOURS[SCOPE_COLOR_COUNT] = {
    RGB(250, 250, 235), RGB(190, 200, 210), RGB(210, 225, 240), RGB(150, 180, 220), RGB(40, 90, 40),
    RGB(30, 30, 110),   RGB(200, 120, 0),   RGB(160, 0, 160),   RGB(0, 140, 140),   RGB(170, 170, 120),
    RGB(120, 120, 0),   RGB(0, 90, 200),    RGB(0, 160, 60),    RGB(120, 60, 0),    RGB(90, 0, 150),
    RGB(0, 120, 120),   RGB(200, 0, 100),   RGB(100, 100, 100), RGB(60, 140, 200),  RGB(230, 150, 30),
};
const COLORREF PAINT_TRACE_COLOURS[2] = {RGB(200, 30, 30), RGB(20, 100, 20)};
const COLORREF PAINT_BACKDROP = RGB(1, 2, 3);   // a canvas colour that the display never paints

struct PaintRig {
    enum { WIDTH = 640, HEIGHT = 400, SWEEP = 1024, BUFFERS = 4 };
    CScopeHost host;
    CShortBufferRing ring;
    HWND scope;

    PaintRig() : host(CScopeHost::Made::CreateScope, (void*)1, WIDTH, HEIGHT), scope(host.Scope())
    {
        LOGFONTA font = {};
        EXPECT_TRUE(SCOPE_GetFont(scope, &font));
        font.lfQuality = NONANTIALIASED_QUALITY;
        EXPECT_TRUE(SCOPE_SetFont(scope, &font, TRUE));
        for (UINT i = 0; i < SCOPE_COLOR_COUNT; ++i)
            EXPECT_TRUE(SCOPE_SetColor(scope, i, PAINT_COLOURS[i]));
        std::vector<SCOPE_Trace> traces = MakeTraces(2);
        traces[0].yMax = traces[0].fullScaleMax = 4096.0f;
        traces[0].yMin = traces[0].fullScaleMin = 0.0f;
        traces[1].yMax = traces[1].fullScaleMax = 2048.0f;
        traces[1].yMin = traces[1].fullScaleMin = -2048.0f;
        for (int i = 0; i < 2; ++i)
            traces[i].color = PAINT_TRACE_COLOURS[i];
        EXPECT_TRUE(SCOPE_SetTraces(scope, traces.data(), 2));
        const SCOPE_Timebase timebase = {0.1, SWEEP};
        EXPECT_TRUE(SCOPE_SetTimebases(scope, &timebase, 1));
        EXPECT_TRUE(SCOPE_FullScaleXAxis(scope));
        SCOPE_SetFullScreenThreshold(scope, 0.0f);
        EXPECT_TRUE(ring.Build(BUFFERS, 2 * SWEEP));
        for (unsigned i = 0; i < ring.GetSampleCount(); ++i) {
            const int k = (int)(i / 2);
            ring.GetSamples()[i] = (short)(i % 2 == 0 ? k % 4096 : (k * 3) % 4096 - 2048);
        }
        EXPECT_TRUE(SCOPE_SetDataBuffers(scope, ring.GetDescriptors(), NULL, NULL, NULL, BUFFERS));
        EXPECT_TRUE(SCOPE_SetEventDisplay(scope, 3, 0));
        EXPECT_TRUE(SCOPE_SetThreshold(scope, 3000.0f));
        EXPECT_TRUE(SCOPE_SetPretrigger(scope, 200));
        EXPECT_TRUE(SCOPE_DrawData(scope, SWEEP + 300));
        host.ClearNotifications();
    }

    CScopeDisplay* Display() const { return DisplayOf(scope); }
    CTracePane* Pane(UINT i) const { return Display()->Panes().GetPane(i); }
    const RECT& Data() const { return Display()->GetDataRect(); }
    RECT Client() const
    {
        RECT client;
        GetClientRect(scope, &client);
        return client;
    }
    int StripHeight() const { return 3 * Display()->GetAverageCharWidth() - 1; }

    // The window's pixels after the whole client area was painted again.
    std::unique_ptr<CDibCanvas> Window() const
    {
        InvalidateRect(scope, NULL, FALSE);
        UpdateWindow(scope);
        return GrabClient(scope);
    }
    // SCOPE_RenderScope at 1:1 into a 32-bpp DIB.
    std::unique_ptr<CDibCanvas> Render() const
    {
        const RECT client = Client();
        auto canvas = std::make_unique<CDibCanvas>(client.right, client.bottom, PAINT_BACKDROP);
        EXPECT_TRUE(SCOPE_RenderScope(scope, canvas->DC(), &client, 0));
        return canvas;
    }
    // The main bitmap in client coordinates.
    std::unique_ptr<CDibCanvas> Bitmap() const
    {
        const RECT client = Client();
        auto canvas = std::make_unique<CDibCanvas>(client.right, client.bottom, PAINT_BACKDROP);
        const RECT& d = Data();
        BitBlt(canvas->DC(), d.left, d.top, d.right - d.left, d.bottom - d.top, Display()->Bitmap().GetDC(), d.left,
               d.top, SRCCOPY);
        return canvas;
    }
    // The visible child controls' rectangles in client coordinates: the window's pixels there
    // are theirs.
    std::vector<RECT> Children() const
    {
        std::vector<RECT> rects;
        for (HWND child = GetWindow(scope, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!IsWindowVisible(child))
                continue;
            RECT r;
            GetWindowRect(child, &r);
            MapWindowPoints(NULL, scope, (POINT*)&r, 2);
            rects.push_back(r);
        }
        return rects;
    }
};

using ColourTally = std::map<COLORREF, int>;

inline bool Inside(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// How often each colour occurs in a rectangle of the canvas, leaving out the skipped rectangles.
inline ColourTally Tally(const CDibCanvas& canvas, const RECT& r, const std::vector<RECT>& skip = {})
{
    ColourTally tally;
    for (int y = std::max(0L, r.top); y < std::min((LONG)canvas.Height(), r.bottom); ++y)
        for (int x = std::max(0L, r.left); x < std::min((LONG)canvas.Width(), r.right); ++x) {
            bool skipped = false;
            for (const RECT& s : skip)
                skipped = skipped || Inside(s, x, y);
            if (!skipped)
                ++tally[canvas.At(x, y)];
        }
    return tally;
}

inline int Count(const ColourTally& tally, COLORREF colour)
{
    auto found = tally.find(colour);
    return found == tally.end() ? 0 : found->second;
}

// Every pixel counted has the colour.
inline bool Only(const ColourTally& tally, COLORREF colour)
{
    return tally.size() == 1 && tally.begin()->first == colour;
}

inline COLORREF MostCommon(const ColourTally& tally)
{
    auto best = std::max_element(tally.begin(), tally.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    return best == tally.end() ? PAINT_BACKDROP : best->first;
}

inline int Area(const RECT& r)
{
    return r.right > r.left && r.bottom > r.top ? (r.right - r.left) * (r.bottom - r.top) : 0;
}
