// What the overlays draw, pixel for pixel, in the main bitmap, in the window and in a 1:1
// rendering: the symbols, lines and polylines at the pane's mapping, and the clip at the pane
// borders, the cursor strip and the data area, also after a redraw.
#include <functional>
#include <string>
#include <tuple>

#include "OverlayRig.h"

namespace {

// Draws overlay items through the exports and compares the pixels lit in the item's colour with
// pixels worked out by the test. Figures lists pairs of a draw call and a check, and the first
// fixture runs that list on both display kinds and in three looks. Symbols and straight lines are
// compared pixel by pixel, while polylines and diagonals go through ExpectPolyline. The second
// fixture puts symbols across pane borders and compares them with the part inside the clip. In
// both, the order is clear, update the window, draw, then read the pixels.
const COLORREF ITEM = PairColour(0);   // colour code 0

// A polyline or diagonal: every vertex but the last lit, the last one not (its segment
// leaves it out), nothing outside the points' bounds, and `count` pixels when given.
void ExpectPolyline(const PixelSet& lit, const std::vector<POINT>& points, size_t count = 0)
{
    // Starts from the first point, so the list must not be empty. Right and bottom are exclusive,
    // hence the 1 added to each.
    RECT bounds = {points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    for (size_t i = 0; i < points.size(); ++i) {
        const POINT p = points[i];
        bounds = {std::min(bounds.left, p.x), std::min(bounds.top, p.y), std::max(bounds.right, p.x + 1),
                  std::max(bounds.bottom, p.y + 1)};
        const bool last = i + 1 == points.size();
        EXPECT_EQ(!last, lit.count({p.x, p.y}) == 1) << "vertex " << i << " at " << p.x << "," << p.y;
    }
    // Within keeps the pixels inside the bounds, so the sets are equal only if nothing is lit
    // outside.
    EXPECT_EQ(lit, Within(lit, bounds));
    if (count) {
        EXPECT_EQ(count, lit.size());
    }
}

void ExpectLine(const PixelSet& lit, POINT from, POINT to)
{
    // A straight line lights one pixel per step along its longer axis, with the end left out: 60
    // across and 25 down makes 60 pixels.
    ExpectPolyline(lit, {from, to}, (size_t)std::max(abs(to.x - from.x), abs(to.y - from.y)));
}

// One entry of the list: the draw call, whose result tells whether the item was added, and the
// check, which gets the rig because the expected positions depend on its layout.
struct Figure {
    std::string name;
    std::function<BOOL(HWND)> draw;
    std::function<void(const OverlayRig&, const PixelSet&)> check;
};

// A figure whose pixels are known exactly.
Figure Exact(std::string name, std::function<BOOL(HWND)> draw, std::function<PixelSet(const OverlayRig&)> pixels)
{
    // The expected pixels are worked out when the check runs, not when the list is built, as no
    // rig is at hand before that. The function is captured by value because the figure outlives
    // this call.
    return {std::move(name), std::move(draw),
            [pixels](const OverlayRig& rig, const PixelSet& lit) { EXPECT_EQ(pixels(rig), lit); }};
}

std::vector<Figure> Figures()
{
    std::vector<Figure> figures;
    for (int kind : {0, 1, 2, 3, 4, 7}) {
        const int drawn = kind == 7 ? 3 : kind;   // any other kind draws as 3
        const auto symbol = [drawn](const OverlayRig& rig, const OverlayTrace& t, double seq, double value) {
            // Kind 4 has a fixed size of 2; the others grow with the tick size of the pane.
            return SymbolPixels(drawn, rig.At(t, seq, value), drawn == 4 ? 2 : rig.TickSize(t));
        };
        // Positions in ms: the time base is 0.5 ms per sequence.
        figures.push_back(Exact(
            "symbol " + std::to_string(kind), [=](HWND s) { return SCOPE_DrawSymbol(s, kind, 3, 250, 30.0f, 0, 0); },
            [=](const OverlayRig& rig) { return symbol(rig, TRACE_B, 60, 250); }));
        // Takes a float value and lands on TRACE_F, while the int call above lands on TRACE_B,
        // although both pass offset 3. 40 ms at 0.5 ms per sequence is sequence 80.
        figures.push_back(Exact(
            "symbol UU " + std::to_string(kind),
            [=](HWND s) { return SCOPE_DrawSymbolUU(s, kind, 3, -2.5f, 40.0f, 0, 0.0f); },
            [=](const OverlayRig& rig) { return symbol(rig, TRACE_F, 80, -2.5); }));
    }
    // 20 ms is sequence 40 on this trace too: the position counts sequences, not samples.
    figures.push_back(Exact(
        "symbol on two samples per sequence", [](HWND s) { return SCOPE_DrawSymbol(s, 0, 0, -100, 20.0f, 0, 0); },
        [](const OverlayRig& rig) { return SymbolPixels(0, rig.At(TRACE_A, 40, -100), rig.TickSize(TRACE_A)); }));

    // From sequence 20 to 120, the end left out.
    const auto hline = [](const OverlayTrace& t, double value) {
        // The trace is held by reference, so hline may be given only traces that live longer than
        // the figure list.
        return [&t, value](const OverlayRig& rig) {
            PixelSet set;
            AddStroke(set, rig.At(t, 20, value), rig.At(t, 120, value));
            return set;
        };
    };
    figures.push_back(Exact("hline", [](HWND s) { return SCOPE_DrawHLine(s, 3, 300, 20, 120, 0, 0); },
                            hline(TRACE_B, 300)));
    // 10 to 60 ms is sequence 20 to 120, so the same helper serves for both flavours.
    figures.push_back(Exact("hline UU", [](HWND s) { return SCOPE_DrawHLineUU(s, 3, 2.5f, 10.0f, 60.0f, 0, 0.0f); },
                            hline(TRACE_F, 2.5)));

    // 9 stands for a kind outside the known ones.
    for (int kind : {0, 1, 2, 3, 4, 9}) {
        figures.push_back(Exact(
            "vline " + std::to_string(kind), [=](HWND s) { return SCOPE_DrawVLine(s, kind, 3, 0, 50); },
            [=](const OverlayRig& rig) {
                const RECT pane = rig.Pane(TRACE_B).GetRect();
                const int x = rig.At(TRACE_B, 50, 0).x;
                const int t = rig.TickSize(TRACE_B);
                // MulDiv rounds to the nearest: a tick size of 10 gives 20 / 3, rounded to 7, less
                // 1 is 6. Kinds 1 and 3 are then 20 long, kinds 2 and 4 are 12.
                const int u = MulDiv(t, 2, 3) - 1;
                // Indexed by kind: 0 spans the pane, 1 and 2 hang from the top, 3 and 4 rise from
                // the bottom. The order of each pair matters, since a stroke leaves its end out:
                // turning one round would shift the expected pixels by one.
                const struct {
                    int from, to;
                } ends[] = {{pane.top, pane.bottom},          {pane.top, pane.top + 2 * t},
                            {pane.top, pane.top + 2 * u},     {pane.bottom, pane.bottom - 2 * t},
                            {pane.bottom, pane.bottom - 2 * u}};
                // The unknown kind 9 is drawn as 3, the long line from the bottom.
                const int k = kind == 9 ? 3 : kind;
                PixelSet set;
                AddStroke(set, {x, ends[k].from}, {x, ends[k].to});
                return set;
            }));
    }

    figures.push_back({"polyline", [](HWND s) {
                           // The array is gone once the call returns, so whatever is drawn later
                           // has to come from the item's own copy. The last two values are equal,
                           // which makes the last segment level, and its far end must stay dark.
                           const short values[] = {0, 400, -300, 200, 200};
                           return SCOPE_OverlayData(s, 0, 0, values, 10, 5);
                       },
                       [](const OverlayRig& rig, const PixelSet& lit) {
                           const int values[] = {0, 400, -300, 200, 200};
                           std::vector<POINT> points;
                           // The points lie one sequence apart, from 10 to 14, even on this trace
                           // with two samples per sequence.
                           for (int i = 0; i < 5; ++i)
                               points.push_back(rig.At(TRACE_A, 10 + i, values[i]));
                           // No pixel count is passed here, so the vertices and the bounds are
                           // what is checked.
                           ExpectPolyline(lit, points);
                       }});
    figures.push_back({"polyline UU", [](HWND s) {
                           const float values[] = {1.0f, -4.0f, 6.0f, 2.0f, 2.0f};
                           return SCOPE_OverlayDataUU(s, 3, 0, values, 30, 5, 0.0f);
                       },
                       [](const OverlayRig& rig, const PixelSet& lit) {
                           const double values[] = {1.0, -4.0, 6.0, 2.0, 2.0};
                           std::vector<POINT> points;
                           for (int i = 0; i < 5; ++i)
                               points.push_back(rig.At(TRACE_F, 30 + i, values[i]));
                           ExpectPolyline(lit, points);
                       }});
    // The raw diagonal takes (x1, y1, x2, y2), the UU one (y1, y2, x1, x2).
    figures.push_back({"diagonal", [](HWND s) { return SCOPE_DrawDiagonalLine(s, 3, 30, -400, 90, 500, 0, 0); },
                       [](const OverlayRig& rig, const PixelSet& lit) {
                           ExpectLine(lit, rig.At(TRACE_B, 30, -400), rig.At(TRACE_B, 90, 500));
                       }});
    figures.push_back({"diagonal UU",
                       [](HWND s) { return SCOPE_DrawDiagonalLineUU(s, 3, -5.0f, 6.0f, 15.0f, 45.0f, 0, 0.0f); },
                       [](const OverlayRig& rig, const PixelSet& lit) {
                           // 15 and 45 ms are sequences 30 and 90; the values -5 and 6 belong to
                           // those two in that order.
                           ExpectLine(lit, rig.At(TRACE_F, 30, -5.0), rig.At(TRACE_F, 90, 6.0));
                       }});
    return figures;
}

// Sweep display or continuous one, and the look.
class ScopeOverlayFigures : public ::testing::TestWithParam<std::tuple<bool, Look>> {};

// The test framework accepts only letters, digits and underscores in these names, and they must
// differ from each other.
std::string FigureParamName(const ::testing::TestParamInfo<std::tuple<bool, Look>>& info)
{
    return std::string(std::get<0>(info.param) ? "Sweep" : "Continuous") + LookName(std::get<1>(info.param));
}

}  // namespace

TEST_P(ScopeOverlayFigures, EachItemDrawsItsFigureAtThePanesMapping)
{
    const Look look = std::get<1>(GetParam());
    OverlayRig rig(std::get<0>(GetParam()));
    // A look may not be available on the machine; the rig then gives the reason and the test is
    // skipped, not failed.
    if (const char* why = rig.Unavailable(look))
        GTEST_SKIP() << why;
    for (const Figure& f : Figures()) {
        SCOPED_TRACE(f.name);
        // The rig is shared by the whole list, so the previous figure has to go first or its
        // pixels would be counted with this one's.
        ASSERT_TRUE(SCOPE_ClearDisplay(rig.scope));
        UpdateWindow(rig.scope);   // the window then shows what the item draws into it
        ASSERT_TRUE(f.draw(rig.scope));
        const PixelSet lit = rig.Lit(look, ITEM);
        // Guards against a picture that agrees merely because nothing was drawn and nothing
        // expected.
        ASSERT_FALSE(lit.empty());
        f.check(rig, lit);
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, ScopeOverlayFigures,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(Look::Bitmap, Look::Window, Look::Render)),
                         FigureParamName);

namespace {

// The look, and whether the cursor strip is shown above the data area.
class ScopeOverlayClip : public ::testing::TestWithParam<std::tuple<Look, bool>> {};

std::string ClipParamName(const ::testing::TestParamInfo<std::tuple<Look, bool>>& info)
{
    return std::string(LookName(std::get<0>(info.param))) + (std::get<1>(info.param) ? "CursorStrip" : "NoStrip");
}

}  // namespace

TEST_P(ScopeOverlayClip, ItemsStayInTheirPaneOrBelowTheStripInsideTheDataArea)
{
    const Look look = std::get<0>(GetParam());
    OverlayRig rig(false);
    if (const char* why = rig.Unavailable(look))
        GTEST_SKIP() << why;
    if (std::get<1>(GetParam())) {
        ASSERT_TRUE(SCOPE_SetEventDisplay(rig.scope, 3, 0));
        // Makes sure that the strip is really there; without it both values of the parameter would
        // test the same layout.
        ASSERT_TRUE(rig.Display()->AreCursorsShown());
    }
    struct Case {
        const char* name;
        bool clip;
        const OverlayTrace* trace;
        short value;   // near the bottom of the pane, or the top of the first one
        float ms;
    } cases[] = {
        {"pane bottom, clipped to the pane", true, &TRACE_B, -990, 30.0f},
        {"pane bottom, into the next pane", false, &TRACE_B, -990, 30.0f},
        {"first pane's top and the left edge", false, &TRACE_A, 990, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is set or cleared for each row, because the rig keeps its flags from the row
        // before.
        SCOPE_SetFlags(rig.scope, c.clip ? SCOPE_OP_OR : SCOPE_OP_ANDNOT, SCOPE_FLAG_CLIP);
        ASSERT_TRUE(SCOPE_ClearDisplay(rig.scope));
        UpdateWindow(rig.scope);   // the window then shows what the item draws into it
        ASSERT_TRUE(SCOPE_DrawSymbol(rig.scope, 0, c.trace->offset, c.value, c.ms, 0, 0));
        // The full symbol as if there were no clip. 30 ms divided by the interval of 0.5 gives
        // sequence 60.
        const PixelSet whole = SymbolPixels(0, rig.At(*c.trace, c.ms / OverlayRig::INTERVAL_MS, c.value),
                                            rig.TickSize(*c.trace));
        const RECT pane = rig.Pane(*c.trace).GetRect();
        // With the clip flag the pane is the limit; without it the symbol may run on as far as
        // FreeClip allows.
        const RECT clip = c.clip ? pane : rig.FreeClip();
        const PixelSet expected = Within(whole, clip);
        // If a changed layout moved the symbol clear of the border, the clipped and unclipped
        // pictures would be alike and the row would prove nothing.
        ASSERT_NE(whole, Within(whole, pane)) << "the symbol must cross its pane's border";
        if (c.trace == &TRACE_B && !c.clip) {
            // A band of 100 rows directly under the pane, to show that the expected picture itself
            // crosses the border.
            const RECT below = {pane.left, pane.bottom, pane.right, pane.bottom + 100};
            EXPECT_FALSE(Within(expected, below).empty()) << "reaches into the next pane";
        }
        EXPECT_EQ(expected, rig.Lit(look, ITEM));
        // The item is painted again from the list here, a different path from drawing it on
        // arrival, and must be cut the same way.
        ASSERT_TRUE(SCOPE_RedrawDisplay(rig.scope));
        EXPECT_EQ(expected, rig.Lit(look, ITEM)) << "after a redraw";
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, ScopeOverlayClip,
                         ::testing::Combine(::testing::Values(Look::Bitmap, Look::Window, Look::Render),
                                            ::testing::Bool()),
                         ClipParamName);
