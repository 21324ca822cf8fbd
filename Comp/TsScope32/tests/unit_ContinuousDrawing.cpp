// The continuous and rolling displays' pixels: lines, dots, the wrap, the erase strip, clipping,
// event bars, notification 108, wide traces, the point buffer and the activity indicator.
#include <math.h>

#include <vector>

#include "DataRig.h"
#include "drawing/SpanRaster.h"

namespace {

// The reference: the mapper's points for screen samples 0..n-1 of the ramp ring from `first`,
// drawn by GDI's Polyline into a DIB of the client's size.
std::unique_ptr<CDibCanvas> ReferencePolyline(const DataRig& rig, UINT first, UINT n)
{
    // The mapper keeps state between blocks, so a clone is reset and mapped here; the pane's own
    // mapper stays where the draw under test left it.
    std::unique_ptr<CSampleMapper> mapper(rig.Pane()->Mapper()->Clone());
    mapper->Reset();
    std::vector<POINT> points(n + 1);
    std::vector<short> values(n);
    for (UINT i = 0; i < n; ++i)
        values[i] = rig.ring.GetSamples()[(first + i) % rig.ring.GetSampleCount()];
    // There is room for one point more than there are samples. Entry 0 of the result is not part
    // of the line, so the polyline starts at point 1 and takes k - 1 points.
    const UINT k = mapper->MapShortBlock(points.data(), n + 1, values.data(), n, FALSE);
    RECT client;
    GetClientRect(rig.scope, &client);
    auto canvas = std::make_unique<CDibCanvas>(client.right, client.bottom, RGB(255, 255, 255));
    HPEN pen = CreatePen(PS_SOLID, 1, rig.Trace().color);
    HGDIOBJ old = SelectObject(canvas->DC(), pen);
    Polyline(canvas->DC(), points.data() + 1, (int)k - 1);
    // The old pen goes back first, since GDI does not delete a pen that is still selected into a
    // device context.
    SelectObject(canvas->DC(), old);
    DeleteObject(pen);
    return canvas;
}

// Counts the pixels of the data rectangle that are trace in one picture and not in the other.
// Grid, background and other colours count alike as "not trace", so the reference need not draw
// them. Both canvases must have the same width, because the row offset of either is taken from
// `drawn`.
int CountDifferences(const DataRig& rig, const CDibCanvas& drawn, const CDibCanvas& reference)
{
    const RECT& d = rig.Display()->GetDataRect();
    const std::vector<DWORD> a = drawn.Pixels(), b = reference.Pixels();
    const DWORD trace = DibPixel(rig.Trace().color);
    int differences = 0;
    for (int y = d.top; y < d.bottom; ++y)
        for (int x = d.left; x < d.right; ++x)
            differences += (a[y * drawn.Width() + x] == trace) != (b[y * drawn.Width() + x] == trace);
    return differences;
}

}  // namespace

TEST(ScopeContinuousDrawing, WidthOneIsThePolylineOfTheMappersPoints)
{
    // Every case draws fewer samples than its span holds (4000 of 5000, say), so the screen never
    // wraps and the plain polyline of the reference is enough.
    struct Case {
        const char* name;
        UINT span;
        UINT drawn;
        int multiplier;   // sample k holds k * multiplier mod 4096
        UINT lineWidth;
    } const cases[] = {
        {"fewer samples than pixels", 200, 150, 37, 1},
        {"about two samples a pixel", 1000, 900, 97, 1},
        {"min and max columns", 5000, 4000, 13, 1},
        {"width 0", 1000, 900, 97, 0},
        // Beyond int's range the width is one pixel, as for dots; GDI would take the magnitude
        // of the negative int for a pen and spend minutes on each line.
        {"width above INT_MAX", 1000, 900, 97, 0xB40436D8u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataRig rig(4, 2048, c.span, SCOPE_FLAG_NO_HGRID | SCOPE_FLAG_NO_VGRID);
        SCOPE_Trace t = rig.Trace();
        t.lineWidth = c.lineWidth;
        rig.SetTrace(t);
        // The product is taken modulo 4096, giving a sawtooth within 0..4095: with multiplier 37,
        // sample 110 holds 4070 and sample 111 holds 4107 - 4096 = 11. The steep falls exercise
        // long vertical lines besides the short rising ones.
        for (unsigned i = 0; i < rig.ring.GetSampleCount(); ++i)
            rig.ring.GetSamples()[i] = (short)((i * c.multiplier) % 4096);
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, c.drawn));
        // The reference pen is one pixel wide whatever the case's line width, so width 0 and the
        // huge width have to give that same picture.
        EXPECT_EQ(0, CountDifferences(rig, *rig.BitmapPixels(), *ReferencePolyline(rig, 0, c.drawn)));
    }
}

TEST(ScopeContinuousDrawing, DotsAreSquaresOfTheLineWidth)
{
    for (UINT width : {1u, 3u, 4u}) {
        SCOPED_TRACE(width);
        DataRig rig(4, 1024, 200);
        SCOPE_Trace t = rig.Trace();
        t.drawDots = 1;
        t.lineWidth = width;
        rig.SetTrace(t);
        // Neighbours alternate between 2000 and 2600, which puts every dot far above or below the
        // next and leaves clear room between them for the last check.
        for (unsigned i = 0; i < rig.ring.GetSampleCount(); ++i)
            rig.ring.GetSamples()[i] = (short)(2000 + (i % 2) * 600);
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 100));
        auto pixels = rig.BitmapPixels();
        // The square reaches from p + h - width to p + h - 1. Width 3 gives h = 2 and offsets
        // -1..1; width 4 gives h = 2 too but offsets -2..1, so an even width has its extra pixel
        // on the left and at the top.
        const int h = (int)(width + 1) / 2;
        // Sample 3 is an odd one at 2600, samples 50 and 90 are even ones at 2000, so dots of both
        // levels are looked at.
        for (UINT k : {3u, 50u, 90u}) {
            const POINT p = rig.Expected(k, 2000 + (int)(k % 2) * 600);
            for (int y = p.y + h - (int)width; y < p.y + h; ++y)
                for (int x = p.x + h - (int)width; x < p.x + h; ++x)
                    EXPECT_EQ(t.color, pixels->At(x, y)) << k << " at " << x << "," << y;
        }
        // Between two dots far apart no line is drawn.
        const POINT a = rig.Expected(10, 2000), b = rig.Expected(11, 2600);
        EXPECT_NE(t.color, pixels->At((a.x + b.x) / 2, (a.y + b.y) / 2));
    }
}

TEST(ScopeContinuousDrawing, WideTracesCoverTheSquareOfEveryPoint)
{
    for (UINT width = 2; width <= 5; ++width) {
        SCOPED_TRACE(width);
        DataRig rig(4, 1024, 1000);
        SCOPE_Trace t = rig.Trace();
        t.lineWidth = width;
        rig.SetTrace(t);
        std::vector<short> values(rig.ring.GetSampleCount());
        // A sine with a repeatable jitter of -200..200 stays within 248..3848, so no value leaves
        // 0..4095, while neighbouring samples still jump enough to give steep segments. The values
        // are kept apart from the ring for the lookup below.
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = rig.ring.GetSamples()[i] = (short)(2048 + 1600 * sin(i * 0.02) + (i * 7919 % 401) - 200);
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 900));
        const std::vector<DWORD> pixels = rig.BitmapPixels()->Pixels();
        RECT client;
        GetClientRect(rig.scope, &client);
        const RECT& d = rig.Display()->GetDataRect();
        const int h = (int)(width + 1) / 2;
        // Samples 0 to 898 are checked; the last one drawn, 899, is left out.
        for (UINT k = 0; k < 899; ++k) {
            const POINT p = rig.Expected(k, values[k]);
            // A square at the border is checked only as far as it lies in the data rectangle. The
            // casts are needed because std::max and std::min want both arguments of one type, and
            // POINT and RECT hold LONG.
            for (int y = std::max((int)p.y + h - (int)width, (int)d.top); y < std::min((int)p.y + h, (int)d.bottom); ++y)
                for (int x = std::max((int)p.x + h - (int)width, (int)d.left); x < std::min((int)p.x + h, (int)d.right); ++x)
                    ASSERT_EQ(DibPixel(t.color), pixels[y * client.right + x]) << k << " at " << x << "," << y;
        }
    }
}

TEST(ScopeContinuousDrawing, TheWrapRepeatsTheLastSampleAtTheLeftEdge)
{
    DataRig rig(4, 1024, 1000);
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1000));
    // The full screen leaves its last sample pending, to be drawn again as the first of the next
    // screen so that the trace continues across the wrap.
    EXPECT_EQ(1u, rig.Display()->GetPending());
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 40));
    // The repeated sample is not counted twice: 1000 + 40 gives 1040, though the second screen
    // shows 41 samples.
    EXPECT_EQ(1040u, SCOPE_GetSequencesDrawn(rig.scope));
    // Screen sample 0 with the value 999: on the ramp, sample k holds k, so this point can only
    // come from the repeated sample.
    const POINT p = rig.Expected(0, 999);
    EXPECT_EQ(rig.Trace().color, rig.BitmapPixels()->At(p.x, p.y));
}

TEST(ScopeContinuousDrawing, TheEraseStripRunsAheadOfTheNewDataWithItsGrid)
{
    DataRig rig(4, 1024, 1000);
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1000));
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 299));   // with the repeated one: screen samples 0..299
    auto pixels = rig.BitmapPixels();
    const RECT& pane = rig.Pane()->GetRect();
    // Only the column matters here, so the value passed for the sample is arbitrary.
    const int newest = rig.Expected(299, 0).x;
    const COLORREF background = rig.Display()->GetColor(SCOPE_COLOR_PANE_BACKGROUND);
    const COLORREF grid = rig.Display()->GetColor(SCOPE_COLOR_GRIDS);
    // Without this flag a strip wiped to plain background would pass as well; at least one grid
    // pixel must turn up in the five columns.
    bool gridSeen = false;
    for (int x = newest + 1; x <= newest + 5; ++x) {
        for (int y = pane.top; y < pane.bottom; ++y) {
            const COLORREF c = pixels->At(x, y);
            EXPECT_TRUE(c == background || c == grid) << x << "," << y;
            gridSeen = gridSeen || c == grid;
        }
    }
    EXPECT_TRUE(gridSeen);
    // Beyond the strip the old screen is still there.
    EXPECT_TRUE(rig.TraceIn(*pixels, newest + 7, newest + 7, pane.top, pane.bottom - 1));
}

// Every column a draw changes in the bitmap reaches the window, the erase strip's last one too:
// after a draw that ends inside the screen the window shows the bitmap there, not a pixel of the
// old screen. (Elsewhere the window also shows what is drawn onto it only, as the cursors.)
TEST(ScopeContinuousDrawing, TheWindowTakesEveryColumnTheDrawChanged)
{
    DataRig rig(4, 1024, 1000);
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1000));
    const RECT& d = rig.Display()->GetDataRect();
    UINT newest = 0;   // the screen sample drawn last (the wrap repeats the one before as 0)
    for (UINT count : {299u, 150u, 1u}) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, count));
        // The three draws end at screen samples 299, 449 and 450, all inside the second screen.
        // The last one adds a single sample, the smallest update there can be.
        newest += count;
        const int x0 = rig.Expected(newest, 0).x;
        const auto window = GrabClient(rig.scope);
        const auto bitmap = rig.BitmapPixels();
        POINT first = {-1, -1};
        // The scan runs from one column before the newest sample to six after it, past the five
        // columns of the erase strip. Both loops stop at the first difference, so a failure
        // reports one place instead of a whole column.
        for (int x = x0 - 1; x <= x0 + 6 && first.x < 0; ++x)
            for (int y = d.top; y < d.bottom && first.x < 0; ++y)
                if (window->At(x, y) != bitmap->At(x, y))
                    first = {x, y};
        EXPECT_EQ(-1, first.x) << "the window differs from the bitmap at " << first.x << "," << first.y;
    }
}

TEST(ScopeContinuousDrawing, ClippingHoldsAFarSampleOnThePanesTopRow)
{
    for (bool clip : {false, true}) {
        SCOPED_TRACE(clip);
        DataRig rig(4, 1024, 200, clip ? SCOPE_FLAG_CLIP : 0);
        // One sample far above its neighbours, which follow the ramp around 50.
        rig.ring.GetSamples()[50] = 30000;
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 100));
        const RECT& pane = rig.Pane()->GetRect();
        const int x = rig.Expected(50, 0).x;
        // With the flag the point is held at the pane's edge and marks the top row in its own
        // column; without it the point lies beyond the pane and that pixel stays free of trace.
        EXPECT_EQ(clip, rig.TraceIn(*rig.BitmapPixels(), x, x, pane.top, pane.top));
    }
}

TEST(ScopeContinuousDrawing, AnEventAcrossTheWrapGivesTwoBars)
{
    DataRig rig(4, 1024, 1000);
    ASSERT_TRUE(SCOPE_SetEventDisplay(rig.scope, 1, 0));
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1000));
    // The event starts at sample 950 of the first screen and lasts 100 samples, so it ends 50
    // samples into the second one.
    const SCOPE_Event event = {950, 100, 0};
    ASSERT_TRUE(SCOPE_DrawEventData(rig.scope, 100, &event, 1));
    auto pixels = rig.BitmapPixels();
    const RECT& pane = rig.Pane()->GetRect();
    const COLORREF events = rig.Display()->GetColor(SCOPE_COLOR_EVENTS);
    // Samples 999.. are on this screen: the event's end (1049) is screen sample 50.
    const int end = rig.Expected(50, 0).x;
    // Both of the pane's two top rows must carry the bars: one from the left edge to the event's
    // end, one from its start to the right edge. The middle of the screen, sample 500, belongs to
    // neither.
    for (int row : {pane.top, pane.top + 1}) {
        EXPECT_EQ(events, pixels->At(pane.left + 1, row));
        EXPECT_EQ(events, pixels->At(end - 1, row));
        EXPECT_NE(events, pixels->At(end + 3, row));
        EXPECT_NE(events, pixels->At(rig.Expected(500, 0).x, row));
        EXPECT_EQ(events, pixels->At(pane.right - 1, row));
        EXPECT_EQ(events, pixels->At(rig.Expected(960, 0).x, row));
    }
    // Sample 940 lies ten before the event's start, so the right-hand bar must not reach it.
    EXPECT_NE(events, pixels->At(rig.Expected(940, 0).x, pane.top));
}

TEST(ScopeContinuousDrawing, ScreenFilledIsToldOncePerScreen)
{
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        DataRig rig(4, 1024, 1000, flag ? SCOPE_FLAG_PRINT_WHEN_FILLED : 0);
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1000));
        EXPECT_EQ(flag ? 1 : 0, rig.host.Count(SCOPE_NOTIFY_SCREEN_FILLED));
        // The second screen begins with the repeated sample, so these 500 bring it to 501 of 1000
        // and no notification is due yet.
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 500));
        EXPECT_EQ(flag ? 1 : 0, rig.host.Count(SCOPE_NOTIFY_SCREEN_FILLED));
        // 501 + 499 = 1000 fills the second screen: after the first one, 999 new samples are
        // enough.
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 499));
        EXPECT_EQ(flag ? 2 : 0, rig.host.Count(SCOPE_NOTIFY_SCREEN_FILLED));
    }
}

TEST(ScopeContinuousDrawing, DotsKeepToThePointBufferAndDrawEverySample)
{
    DataRig rig(4, 4096, 4000, 0, 1400, 400);
    SCOPE_Trace t = rig.Trace();
    t.drawDots = 1;
    rig.SetTrace(t);
    const UINT capacity = 64;
    const POINT guard = {0x5A5A5A5A, 0x5A5A5A5A};
    // Eight points past the capacity hold a pattern no mapped point would have, so a write beyond
    // the 64 announced points shows up below.
    std::vector<POINT> points(capacity + 8, guard);
    // DrawShort is called directly to pass a small buffer; the reset makes its first sample screen
    // sample 0, which the expected points below rely on.
    rig.Pane()->ResetMapper();
    rig.Pane()->DrawShort(rig.Display()->Bitmap().Surface(), rig.ring.GetSamples(), 4000, points.data(), capacity);
    // The 4000 samples are more than 62 times the buffer's capacity, so they have to go through it
    // in pieces, and none may be lost between two of them.
    EXPECT_EQ(4000u, rig.Pane()->Mapper()->GetSampleCount());
    for (UINT i = capacity; i < points.size(); ++i)
        EXPECT_TRUE(points[i].x == guard.x && points[i].y == guard.y) << i;
    // Read from the bitmap: the window DC sees nothing beyond the desktop.
    auto pixels = rig.BitmapPixels();
    // One dot near the beginning, one in the middle and one near the end, each at the ramp's value
    // for its sample.
    for (UINT k : {0u, 1999u, 3990u}) {
        const POINT p = rig.Expected(k, (int)k);
        EXPECT_EQ(t.color, pixels->At(p.x, p.y)) << k;
    }
}

TEST(ScopeContinuousDrawing, TheIndicatorTurnsOnSkipsOnly)
{
    DataRig rig(4, 1024, 1000);
    RECT client;
    GetClientRect(rig.scope, &client);
    // The radius of 7 below holds for a scroll bar 17 pixels wide; on a system with another width
    // the test stops here instead of reporting a wrong radius.
    ASSERT_EQ(17, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(7, rig.Display()->Pie().GetRadius());
    EXPECT_EQ(client.right - 7, rig.Display()->Pie().GetCentre().x);

    CActivityPie& pie = rig.Display()->Pie();
    CDibCanvas canvas(client.right, client.bottom);
    const POINT centre = pie.GetCentre();
    // Stepping on a canvas of its own moves the indicator without a draw of the display.
    for (int i = 0; i < 48; ++i)
        pie.Step(canvas.DC());
    EXPECT_EQ(48, pie.GetStep());
    // The step after 48 is 1, not 49 or 0, and at step 1 the hand points straight up: its end is
    // one radius above the centre.
    pie.Step(canvas.DC());
    EXPECT_EQ(1, pie.GetStep());
    EXPECT_EQ(centre.x, pie.HandEnd().x);
    EXPECT_EQ(centre.y - 7, pie.HandEnd().y);

    // 3500 samples at once are more than three screens of 1000, so part of them is skipped. The
    // flag keeps the indicator at step 0 even then.
    DataRig quiet(4, 1024, 1000, SCOPE_FLAG_NO_ACTIVITY_PIE);
    ASSERT_TRUE(SCOPE_DrawData(quiet.scope, 3500));
    EXPECT_EQ(2499u + 1000u, SCOPE_GetSequencesDrawn(quiet.scope));
    EXPECT_EQ(0, quiet.Display()->Pie().GetStep());
}

TEST(ScopeRollingDrawing, BatchesWrapAndComposeWithTheNewestAtTheRightEdge)
{
    DataRig rig(4, 1024, 1000, SCOPE_FLAG_ROLLING);
    rig.SetDataWidth(500);
    ASSERT_TRUE(SCOPE_SetDisplayLimits(rig.scope, 0.0f, 999.0f, NULL));
    // The cast shows that the flag really chose the rolling display, and gives access to its
    // samples per column.
    CRollingDisplay* rolling = dynamic_cast<CRollingDisplay*>(rig.Display());
    ASSERT_NE(nullptr, rolling);
    ASSERT_EQ(3u, rolling->GetSequencesPerColumn());
    // A column needs three samples, so the first two single calls only collect and return FALSE;
    // the third completes the column and draws it.
    EXPECT_FALSE(SCOPE_DrawData(rig.scope, 1));
    EXPECT_FALSE(SCOPE_DrawData(rig.scope, 1));
    EXPECT_TRUE(SCOPE_DrawData(rig.scope, 1));
    EXPECT_EQ(3u, SCOPE_GetSequencesDrawn(rig.scope));

    // Up to one short of a screen, then a whole screen: two chunks, the wrap between them.
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 996));
    EXPECT_EQ(999u, rig.Display()->GetScreenFill());
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1000));
    // 1000 is no multiple of three: 333 columns take 999 samples and one stays over, so the total
    // is 999 + 999 = 1998 and not 1999. The fill stays at 999, the most that whole columns allow
    // on this screen.
    EXPECT_EQ(999u, rig.Display()->GetScreenFill());
    EXPECT_EQ(1998u, SCOPE_GetSequencesDrawn(rig.scope));

    // The newest sample (1997) at the right edge of the main bitmap.
    const RECT& d = rig.Display()->GetDataRect();
    const int y = rig.Pane()->Mapper()->ShortToPixelY(1997);
    EXPECT_TRUE(rig.TraceIn(*rig.BitmapPixels(), d.right - 3, d.right - 1, y - 1, y + 1));
    // and the oldest shown one (999) at the left edge.
    const int yOld = rig.Pane()->Mapper()->ShortToPixelY(1000);
    // The oldest column shown holds samples 999 to 1001; its middle value is looked up, with two
    // rows of tolerance.
    EXPECT_TRUE(rig.TraceIn(*rig.BitmapPixels(), d.left, d.left + 2, yOld - 2, yOld + 2));
}

TEST(ScopeWideLines, SquaresAtEveryPointAndNothingFarFromTheLine)
{
    const int W = 300, H = 200;
    struct Shape {
        const char* name;
        std::vector<POINT> points;
    };
    std::vector<Shape> shapes(3);
    shapes[0].name = "noise";
    shapes[1].name = "sine";
    shapes[2].name = "far out";
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise on
    // every run.
    unsigned seed = 12345;
    for (int i = 0; i < 280; ++i) {
        seed = seed * 1103515245u + 12345u;
        shapes[0].points.push_back({10 + i, (int)((seed >> 16) % H)});
        shapes[1].points.push_back({10 + i, (int)(100 + 80 * sin(i * 0.05))});
    }
    // Differences between these points reach 4000000000, more than a 32-bit int holds, and walking
    // along such a line pixel by pixel would take far too long.
    shapes[2].points = {{-2000000000, 50}, {20, 2000000000}, {40, -2000000000}, {2000000000, 10}, {250, 100}};
    for (const Shape& s : shapes) {
        for (int w = 2; w <= 5; ++w) {
            SCOPED_TRACE(std::string(s.name) + " width " + std::to_string(w));
            const DWORD guard = 0xA5A5A5A5;
            // One guard row lies before the bitmap and one after it, so a write just outside
            // either end is noticed.
            std::vector<DWORD> memory(W * H + 2 * W, guard);
            DWORD* bits = memory.data() + W;
            std::fill(bits, bits + W * H, 0u);
            // The surface's origin is (100, 50): pixel (0, 0) of the bitmap is client point (100,
            // 50), which the index (y - 50) * W + x - 100 below undoes.
            const DrawSurface surface = {NULL, bits, W, H, {100, 50}};
            std::vector<POINT> client = s.points;
            for (POINT& p : client) {
                // Only the ordinary coordinates move with the origin; the far ones lie way outside
                // with or without the shift.
                if (p.x > -1000000 && p.x < 1000000)
                    p.x += 100;
                if (p.y > -1000000 && p.y < 1000000)
                    p.y += 50;
            }
            RasterWideLine(surface, client.data(), (UINT)client.size(), w, RGB(1, 2, 3));
            const DWORD trace = DibPixel(RGB(1, 2, 3));
            for (int i = 0; i < W; ++i)
                ASSERT_TRUE(memory[i] == guard && memory[W + W * H + i] == guard);
            const int h = (w + 1) / 2;
            // Squares are checked where they overlap the bitmap; a point far out simply
            // contributes nothing.
            for (const POINT& p : client) {
                for (int y = p.y + h - w; y < p.y + h; ++y)
                    for (int x = p.x + h - w; x < p.x + h; ++x)
                        if (x >= 100 && x < 100 + W && y >= 50 && y < 50 + H)
                            ASSERT_EQ(trace, bits[(y - 50) * W + x - 100]) << x << "," << y;
            }
            // Every trace pixel within w / 2 + 1 of the polyline.
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    if (bits[y * W + x] != trace)
                        continue;
                    const double px = x + 100, py = y + 50;
                    double best = 1e300;
                    for (size_t i = 1; i < client.size(); ++i) {
                        // Doubles are needed here: the squared length of a far segment is around
                        // 1.6e19, beyond a signed 64-bit integer.
                        const double ax = client[i - 1].x, ay = client[i - 1].y;
                        const double dx = client[i].x - ax, dy = client[i].y - ay;
                        const double len = dx * dx + dy * dy;
                        // The pixel is projected onto the segment and t held to 0..1, so beyond an
                        // end the distance is taken to the end point. A segment of length zero
                        // counts as its single point.
                        double t = len > 0 ? ((px - ax) * dx + (py - ay) * dy) / len : 0.0;
                        t = t < 0 ? 0 : t > 1 ? 1 : t;
                        best = std::min(best, hypot(px - (ax + t * dx), py - (ay + t * dy)));
                    }
                    // w / 2 is an integer division: widths 2 and 3 allow a distance of 2, widths 4
                    // and 5 one of 3. The 1e-6 absorbs rounding.
                    ASSERT_LE(best, w / 2 + 1 + 1e-6) << x + 100 << "," << y + 50;
                }
            }
        }
    }
}

TEST(ScopeContinuousDrawing, EventBarsReachTheWindowOnlyWhileUpdating)
{
    for (BOOL updating : {FALSE, TRUE}) {
        SCOPED_TRACE(updating);
        DataRig rig(4, 1024, 1000);
        ASSERT_TRUE(SCOPE_SetEventDisplay(rig.scope, 1, 0));
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 100));
        // The switch is set after the first draw, so only the second one, which brings the event,
        // is affected.
        ASSERT_TRUE(SCOPE_SetDisplayUpdating(rig.scope, updating));
        const SCOPE_Event event = {120, 50, 0};
        ASSERT_TRUE(SCOPE_DrawEventData(rig.scope, 100, &event, 1));
        const COLORREF events = rig.Display()->GetColor(SCOPE_COLOR_EVENTS);
        // Sample 140 lies inside the event, which covers 120 to 170.
        const int x = rig.Expected(140, 0).x;
        const int top = rig.Pane()->GetRect().top;
        // The bitmap takes the bar in both cases, so nothing is lost while updating is off; only
        // the copy to the window depends on the switch.
        EXPECT_EQ(events, rig.BitmapPixels()->At(x, top));
        EXPECT_EQ(updating != FALSE, GrabClient(rig.scope)->At(x, top) == events);
    }
}
