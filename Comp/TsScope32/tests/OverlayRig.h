#pragma once
// Displays for the overlay tests: a continuous or a sweep display with two int16 traces (channel
// offsets 0 and 3, the first sampled twice per sequence of 4 values) and one float trace (offset
// 3), on empty panes of one background colour with no grids, and colours of their own for the
// events (7) and the nine cursor pairs (11-19). Expected pixels come from the pane's mapping:
// sequence x samples per sequence -> sample index -> the mapper's pixel; values through the
// mapper's Y mappings. The picture is read in one of three looks: the main bitmap, the window
// after UpdateWindow, or SCOPE_RenderScope at 1:1.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "BufferRing.h"
#include "DialogTestKit.h"
#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"

using Pixel = std::pair<int, int>;   // x, y
using PixelSet = std::set<Pixel>;

enum class Look { Bitmap, Window, Render };

inline const char* LookName(Look look)
{
    switch (look) {
    case Look::Bitmap: return "Bitmap";
    case Look::Window: return "Window";
    case Look::Render: return "Render";
    }
    return "?";
}

const COLORREF OVERLAY_BACKGROUND = RGB(255, 255, 255);
const COLORREF OVERLAY_SEPARATORS = RGB(90, 90, 90);
const COLORREF OVERLAY_EVENTS = RGB(230, 30, 30);
// Cursor pair k (0-8, display colour 11 + k).
inline COLORREF PairColour(int k)
{
    return RGB(10 + 5 * k, 60 + 20 * k, 250 - 20 * k);
}

// The traces by what the overlays name them by.
struct OverlayTrace {
    int offset;
    bool isFloat;
    int samplesPerSequence;
};
const OverlayTrace TRACE_A = {0, false, 2};
const OverlayTrace TRACE_B = {3, false, 1};
const OverlayTrace TRACE_F = {3, true, 1};

struct OverlayRig {
    static constexpr double INTERVAL_MS = 0.5;
    static const UINT SPAN = 200;   // sequences on the screen or in the sweep

    CScopeHost host;
    HWND scope;
    CShortBufferRing shorts;
    CFloatBufferRing floats;

    explicit OverlayRig(bool sweep, UINT flags = 0)
        : host(CScopeHost::Made::CreateScope, sweep ? (void*)1 : NULL), scope(host.Scope())
    {
        SCOPE_Trace t[3] = {MakeTrace("a", 1000.0f, 2, 0), MakeTrace("b", 1000.0f, 4, 3),
                            MakeTrace("f", 10.0f, 4, 3)};
        t[2].floatData = 1;
        const COLORREF traceColours[3] = {RGB(0, 160, 0), RGB(0, 128, 128), RGB(128, 0, 128)};
        for (int i = 0; i < 3; ++i) {
            t[i].color = traceColours[i];
            t[i].position = i;
        }
        EXPECT_TRUE(SCOPE_SetTraces(scope, t, 3));
        SCOPE_SetColor(scope, SCOPE_COLOR_PANE_BACKGROUND, OVERLAY_BACKGROUND);
        SCOPE_SetColor(scope, SCOPE_COLOR_PANE_SEPARATORS, OVERLAY_SEPARATORS);
        SCOPE_SetColor(scope, SCOPE_COLOR_EVENTS, OVERLAY_EVENTS);
        for (int k = 0; k < 9; ++k)
            SCOPE_SetColor(scope, SCOPE_COLOR_CURSOR0 + k, PairColour(k));
        const SCOPE_Timebase tb = {INTERVAL_MS, SPAN};
        EXPECT_TRUE(SCOPE_SetTimebases(scope, &tb, 1));
        EXPECT_TRUE(SCOPE_SetDisplayLimits(scope, 0.0f, SPAN - 1.0f, NULL));
        SCOPE_SetFlags(scope, SCOPE_OP_OR, SCOPE_FLAG_NO_HGRID | SCOPE_FLAG_NO_VGRID | flags);
        SCOPE_SetFullScreenThreshold(scope, 0.0f);
        // Rings of zeros, so that the drawing calls have sequences to draw.
        EXPECT_TRUE(shorts.Build(4, 4 * SPAN));
        EXPECT_TRUE(floats.Build(4, 4 * SPAN));
        std::fill(shorts.GetSamples(), shorts.GetSamples() + shorts.GetSampleCount(), (short)0);
        std::fill(floats.GetSamples(), floats.GetSamples() + floats.GetSampleCount(), 0.0f);
        EXPECT_TRUE(SCOPE_SetDataBuffers(scope, shorts.GetDescriptors(), NULL, floats.GetDescriptors(), NULL, 4));
        SCOPE_RedrawDisplay(scope);
    }

    CScopeDisplay* Display() const { return DisplayOf(scope); }
    RECT Data() const { return Display()->GetDataRect(); }
    const CTracePane& Pane(const OverlayTrace& t) const
    {
        const CTracePane* pane = Display()->Panes().FindPane((UINT)t.offset, t.isFloat);
        if (!pane)
            throw std::runtime_error("no pane for the trace");
        return *pane;
    }
    // The pixel of (sequences, value) in the trace's pane.
    POINT At(const OverlayTrace& t, double sequences, double value) const
    {
        const CSampleMapper* m = Pane(t).Mapper();
        const int y = t.isFloat ? m->FloatToPixelY((float)value) : m->ShortToPixelY((int)value);
        return {m->SampleToPixel((float)(sequences * t.samplesPerSequence)), y};
    }
    // The average character width of a font, measured here.
    static int AverageWidth(HFONT font)
    {
        HDC dc = GetDC(NULL);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(NULL, dc);
        return tm.tmAveCharWidth;
    }
    // The symbols' size and the vertical lines' tick: the axis font's average width less one.
    int TickSize(const OverlayTrace& t) const { return AverageWidth(Pane(t).Axis().GetFont()) - 1; }
    // Where an item may draw without SCOPE_FLAG_CLIP: the data area below the cursor strip.
    RECT FreeClip() const
    {
        RECT clip = Data();
        clip.top = std::max<LONG>(clip.top, 3 * AverageWidth(Display()->GetNormalFont()) - 1);
        return clip;
    }

    // The client area in the look; NULL when the look cannot be had.
    std::unique_ptr<CDibCanvas> Capture(Look look) const
    {
        RECT client;
        GetClientRect(scope, &client);
        switch (look) {
        case Look::Bitmap: {
            auto canvas = std::make_unique<CDibCanvas>(client.right, client.bottom, RGB(1, 2, 3));
            const RECT d = Data();
            BitBlt(canvas->DC(), d.left, d.top, d.right - d.left, d.bottom - d.top, Display()->Bitmap().GetDC(),
                   d.left, d.top, SRCCOPY);
            return canvas;
        }
        case Look::Window:
            UpdateWindow(scope);
            return GrabClient(scope);
        case Look::Render: {
            auto canvas = std::make_unique<CDibCanvas>(client.right, client.bottom, RGB(1, 2, 3));
            if (!SCOPE_RenderScope(scope, canvas->DC(), &client, 0))
                return nullptr;
            return canvas;
        }
        }
        return nullptr;
    }
    // Why the look cannot be read yet, or NULL when it can.
    const char* Unavailable(Look look)
    {
        if (look == Look::Render && !Capture(Look::Render))
            return "SCOPE_RenderScope does not render yet: the export look is not checked";
        if (look == Look::Window && !PaintsFromBitmap())
            return "the window is not painted from the bitmap yet: the window look is not checked";
        return NULL;
    }
    // The pixels of the colour inside the data area.
    PixelSet Lit(Look look, COLORREF colour) const
    {
        std::unique_ptr<CDibCanvas> c = Capture(look);
        PixelSet lit;
        const RECT d = Data();
        for (int y = d.top; c && y < d.bottom; ++y)
            for (int x = d.left; x < d.right; ++x)
                if (c->At(x, y) == colour)
                    lit.insert({x, y});
        return lit;
    }

private:
    // An erased bitmap of a probe colour shows in the window only when painting copies it.
    bool PaintsFromBitmap()
    {
        const COLORREF probe = RGB(1, 254, 3);
        SCOPE_SetColor(scope, SCOPE_COLOR_PANE_BACKGROUND, probe);
        SCOPE_RedrawDisplay(scope);
        const RECT d = Data();
        const bool painted = Capture(Look::Window)->At((d.left + d.right) / 2, (d.top + d.bottom) / 2) == probe;
        SCOPE_SetColor(scope, SCOPE_COLOR_PANE_BACKGROUND, OVERLAY_BACKGROUND);
        SCOPE_RedrawDisplay(scope);
        return painted;
    }
};

// Pixels of a one-pixel stroke along an axis or a diagonal, the end point left out (as LineTo).
inline void AddStroke(PixelSet& set, POINT from, POINT to)
{
    const int dx = (to.x > from.x) - (to.x < from.x);
    const int dy = (to.y > from.y) - (to.y < from.y);
    const int steps = std::max(abs(to.x - from.x), abs(to.y - from.y));
    for (int i = 0; i < steps; ++i)
        set.insert({from.x + i * dx, from.y + i * dy});
}

inline PixelSet Within(const PixelSet& set, const RECT& r)
{
    PixelSet inside;
    for (const Pixel& p : set)
        if (p.first >= r.left && p.first < r.right && p.second >= r.top && p.second < r.bottom)
            inside.insert(p);
    return inside;
}

// The marker symbols by kind, centred on c with size s: the cross's two strokes with their
// half-lengths, and the diamond around it for kind 3.
inline PixelSet SymbolPixels(int kind, POINT c, int s)
{
    struct Figure {
        int kind, across, down;
        bool diamond;
    };
    const Figure figures[] = {{0, s, s, false}, {1, 1, s, false}, {2, s, 1, false}, {3, s, s, true},
                              {4, 2, 2, false}};
    const Figure& f = figures[kind];
    PixelSet set;
    AddStroke(set, {c.x - f.across, c.y}, {c.x + f.across + 1, c.y});
    AddStroke(set, {c.x, c.y - f.down}, {c.x, c.y + f.down + 1});
    if (f.diamond) {
        const POINT corners[] = {{c.x - s + 1, c.y}, {c.x, c.y + s - 1}, {c.x + s - 1, c.y}, {c.x, c.y - s + 1}};
        for (int i = 0; i < 4; ++i)
            AddStroke(set, corners[i], corners[(i + 1) % 4]);
    }
    return set;
}
