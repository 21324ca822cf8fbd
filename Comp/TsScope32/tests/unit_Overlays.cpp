// The overlay list and the exports around it: the colour codes, which trace an item binds to and
// the values it takes, how long items live, and the refusals of bad input and failed
// allocations. Pictures are read from the main bitmap.
#include <climits>
#include <functional>
#include <string>

#include "AllocSeam.h"
#include "OverlayRig.h"

namespace {

// Adds overlay items through the exports and follows them through their life: the pane they bind
// to, the value drawn, and when their memory is given back. An item goes into the display's list
// and is drawn at once if its pane is visible; a redraw paints from the list, which tells a kept
// item from leftover pixels. Pictures are read with Lit and mostly compared with CrossAt, and
// memory is compared with a LiveAllocations count taken before the step. Each test builds its own
// OverlayRig.
const COLORREF ITEM = PairColour(0);   // colour code 0

// A cross of kind 0 on the int16 trace at offset 3, in colour code 0.
BOOL DrawCross(HWND scope, short value = 250, float ms = 30.0f)
{
    // With the default of 30 ms the cross stands at sequence 60, which is why the tests expect it
    // there.
    return SCOPE_DrawSymbol(scope, 0, 3, value, ms, 0, 0);
}

PixelSet CrossAt(const OverlayRig& rig, const OverlayTrace& t, double seq, double value)
{
    return SymbolPixels(0, rig.At(t, seq, value), rig.TickSize(t));
}

}  // namespace

TEST(ScopeOverlays, ColourCodesPickTheEventsColourACursorPairsColourOrBlack)
{
    OverlayRig rig(false);
    // Codes 0 to 8 pick a cursor pair's colour and -1 the events' colour; 9 and -2 lie just
    // outside on either side and fall back to black.
    const struct {
        int code;
        COLORREF colour;
    } cases[] = {{-1, OVERLAY_EVENTS}, {0, PairColour(0)}, {2, PairColour(2)},
                 {8, PairColour(8)},   {9, RGB(0, 0, 0)},   {-2, RGB(0, 0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(SCOPE_ClearDisplay(rig.scope));
        ASSERT_TRUE(SCOPE_DrawSymbol(rig.scope, 0, 3, 250, 30.0f, c.code, 0));
        EXPECT_EQ(CrossAt(rig, TRACE_B, 60, 250), rig.Lit(Look::Bitmap, c.colour));
    }
    // Colour index 13 of the exported table holds the same colour that code 2 drew with.
    EXPECT_EQ(PairColour(2), SCOPE_GetColor(rig.scope, 13));
}

TEST(ScopeOverlays, TheIntFlavourBindsToTheInt16TraceOfTheOffset)
{
    OverlayRig rig(false);
    ASSERT_TRUE(DrawCross(rig.scope));
    EXPECT_EQ(CrossAt(rig, TRACE_B, 60, 250), rig.Lit(Look::Bitmap, ITEM));
    ASSERT_TRUE(SCOPE_ClearDisplay(rig.scope));
    // The same offset 3 as before, but the float call must find the float trace, not the int16
    // one.
    ASSERT_TRUE(SCOPE_DrawSymbolUU(rig.scope, 0, 3, 2.5f, 30.0f, 0, 0.0f));
    EXPECT_EQ(CrossAt(rig, TRACE_F, 60, 2.5), rig.Lit(Look::Bitmap, ITEM));
}

TEST(ScopeOverlays, AnItemOfAHiddenTraceStaysListedAndAppearsWhenItIsShown)
{
    OverlayRig rig(false);
    ASSERT_TRUE(SCOPE_ShowTrace(rig.scope, 1, FALSE));
    // Confirms that offset 3 has no visible int16 pane left, so the item below has nowhere to be
    // drawn.
    ASSERT_EQ(NULL, rig.Display()->Panes().FindPane(3, FALSE));
    ASSERT_TRUE(DrawCross(rig.scope));
    EXPECT_TRUE(rig.Lit(Look::Bitmap, ITEM).empty());
    // Nothing is lit, yet the list is not empty: the item was accepted without a pane.
    EXPECT_NE(nullptr, rig.Display()->GetOverlays());
    // Hidden panes go after the visible ones.
    const CTracePaneList& panes = rig.Display()->Panes();
    UINT slot = 0;
    // The slot has moved, so the pane is looked up by its offset. The float trace has offset 3 as
    // well and must be passed over.
    while (slot < panes.GetCount() && !(panes.GetPane(slot)->GetTrace().firstValue == 3 &&
                                        !panes.GetPane(slot)->IsFloat()))
        ++slot;
    ASSERT_TRUE(SCOPE_ShowTrace(rig.scope, slot, TRUE));
    ASSERT_TRUE(SCOPE_RedrawDisplay(rig.scope));
    EXPECT_EQ(CrossAt(rig, TRACE_B, 60, 250), rig.Lit(Look::Bitmap, ITEM));
}

TEST(ScopeOverlays, TheBaselineIsTakenOffOnlyWhileThePaneIsAutozeroed)
{
    // It takes both the sweep display and the flag; either one alone leaves the value as it is.
    const struct {
        bool sweep;
        UINT flags;
        bool subtracted;
    } cases[] = {{true, SCOPE_FLAG_AUTOZERO, true}, {true, 0, false}, {false, SCOPE_FLAG_AUTOZERO, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.sweep ? "sweep" : "continuous") << " " << c.flags);
        OverlayRig rig(c.sweep, c.flags);
        // Checks the premise first, so that a wrong autozero state is not mistaken for a wrong
        // subtraction.
        ASSERT_EQ(c.subtracted, rig.Pane(TRACE_B).IsAutozero() != FALSE);
        // The last argument is the baseline: 500 less 200 is drawn at 300 when it is taken off,
        // otherwise at 500.
        ASSERT_TRUE(SCOPE_DrawSymbol(rig.scope, 0, 3, 500, 30.0f, 0, 200));
        EXPECT_EQ(CrossAt(rig, TRACE_B, 60, c.subtracted ? 300 : 500), rig.Lit(Look::Bitmap, ITEM));
        ASSERT_TRUE(SCOPE_ClearDisplay(rig.scope));
        ASSERT_TRUE(SCOPE_DrawSymbolUU(rig.scope, 0, 3, 4.0f, 30.0f, 0, 1.5f));
        EXPECT_EQ(CrossAt(rig, TRACE_F, 60, c.subtracted ? 2.5 : 4.0), rig.Lit(Look::Bitmap, ITEM));
        ASSERT_TRUE(SCOPE_ClearDisplay(rig.scope));
        // Both ends have the value 500, so the line is level; finding its first pixel at the right
        // height is enough.
        ASSERT_TRUE(SCOPE_DrawDiagonalLine(rig.scope, 3, 20, 500, 40, 500, 0, 200));
        const POINT start = rig.At(TRACE_B, 20, c.subtracted ? 300 : 500);
        EXPECT_EQ(1u, rig.Lit(Look::Bitmap, ITEM).count({start.x, start.y}));
    }
}

TEST(ScopeOverlays, ABaselineFarBeyondTheValuesLeavesTheLineOffThePane)
{
    // Sweep and autozero are both needed, or the baseline would not be taken off at all.
    OverlayRig rig(true, SCOPE_FLAG_AUTOZERO);
    // One end's value less the baseline just fits an int, the other's lies beyond it: both ends
    // are far off the same side of the pane, and the line must not cross it.
    const struct {
        // 0 less (INT_MIN + 10) is 2147483638 and fits, while 1000 less it is 2147484638, above
        // INT_MAX. With INT_MAX the results are -2147483647, which fits, and -2147484647, which
        // does not. A difference that wrapped round would land on the other side and pull the line
        // through the pane.
        int baseline;
        short fits, beyond;
    } cases[] = {{INT_MIN + 10, 0, 1000}, {INT_MAX, 0, -1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baseline);
        ASSERT_TRUE(SCOPE_ClearDisplay(rig.scope));
        ASSERT_TRUE(SCOPE_DrawDiagonalLine(rig.scope, 3, 20, c.fits, 100, c.beyond, 0, c.baseline));
        EXPECT_TRUE(rig.Lit(Look::Bitmap, ITEM).empty());
    }
}

TEST(ScopeOverlays, ALineInMillisecondsCoversTheSameColumnsAsOneInSequences)
{
    OverlayRig rig(true);
    // Collects the x positions that are lit, each one once, so that lines at different heights on
    // different traces can be compared.
    const auto columns = [&] {
        std::set<int> xs;
        for (const Pixel& p : rig.Lit(Look::Bitmap, ITEM))
            xs.insert(p.first);
        return xs;
    };
    ASSERT_TRUE(SCOPE_DrawHLine(rig.scope, 3, 300, 37, 151, 0, 0));
    const std::set<int> inSequences = columns();
    ASSERT_TRUE(SCOPE_ClearDisplay(rig.scope));
    // 37 and 151 sequences are 18.5 and 75.5 ms; both are exact in a float, so the rounding to
    // columns must agree.
    ASSERT_TRUE(SCOPE_DrawHLineUU(rig.scope, 3, 2.5f, 37 * 0.5f, 151 * 0.5f, 0, 0.0f));
    EXPECT_EQ(inSequences, columns());
    // The count equals the distance between the ends, so there is no gap and the end column is
    // left out.
    EXPECT_EQ((size_t)(rig.At(TRACE_B, 151, 0).x - rig.At(TRACE_B, 37, 0).x), inSequences.size());
}

TEST(ScopeOverlays, ARedrawDrawsTheItemsNewestFirstSoTheOldestEndsOnTop)
{
    OverlayRig rig(false);
    ASSERT_TRUE(SCOPE_DrawSymbol(rig.scope, 0, 3, 250, 30.0f, 0, 0));
    // Same place and size as the first, so whichever is drawn last hides the other completely.
    ASSERT_TRUE(SCOPE_DrawSymbol(rig.scope, 0, 3, 250, 30.0f, 1, 0));
    const PixelSet cross = CrossAt(rig, TRACE_B, 60, 250);
    EXPECT_EQ(cross, rig.Lit(Look::Bitmap, PairColour(1)));
    ASSERT_TRUE(SCOPE_RedrawDisplay(rig.scope));
    // The redraw goes from the newest item to the oldest, which turns the order round: the first
    // cross now covers the second.
    EXPECT_EQ(cross, rig.Lit(Look::Bitmap, PairColour(0)));
}

TEST(ScopeOverlays, TheLimitedRedrawDuringAcquisitionLeavesTheItemsOut)
{
    OverlayRig rig(true, SCOPE_FLAG_NO_REDRAW_DURING_ACQ);
    ASSERT_TRUE(DrawCross(rig.scope));
    // The flag given to the rig takes effect only together with this one.
    SCOPE_SetNonVisibleFlags(rig.scope, SCOPE_OP_OR, SCOPE_NVFLAG_ACQUIRING);
    ASSERT_TRUE(SCOPE_RedrawDisplay(rig.scope));
    EXPECT_TRUE(rig.Lit(Look::Bitmap, ITEM).empty());
    SCOPE_SetNonVisibleFlags(rig.scope, SCOPE_OP_ANDNOT, SCOPE_NVFLAG_ACQUIRING);
    // No new item is added, so the cross can only come from the list: the limited redraw skipped
    // it but did not free it.
    ASSERT_TRUE(SCOPE_RedrawDisplay(rig.scope));
    EXPECT_EQ(CrossAt(rig, TRACE_B, 60, 250), rig.Lit(Look::Bitmap, ITEM));
}

TEST(ScopeOverlays, ItemsLiveUntilTheDataIsDrawnTheDisplayClearedOrTheObjectReplaced)
{
    struct Case {
        const char* name;
        bool sweep;
        std::function<void(HWND)> op;
        bool kept;
    };
    // Makes an operation that sets the strategy and then resets the counters, the point at which
    // the strategy is applied. The strategy is captured by value because the operation runs after
    // this call has returned.
    const auto erase = [](int strategy) {
        return [strategy](HWND s) {
            SCOPE_SetEraseStrategy(s, strategy);
            SCOPE_ResetAcqCounters(s);
        };
    };
    // The last rows belong together: rolling drops the items on a continuous display and
    // persistent on a sweep one, while the same bits on the other kind of display leave the items
    // and the object alone.
    const Case cases[] = {
        {"redraw", false, [](HWND s) { SCOPE_RedrawDisplay(s); }, true},
        {"event data", false, [](HWND s) { SCOPE_DrawEventData(s, 10, NULL, 0); }, true},
        {"event data, sweep", true, [](HWND s) { SCOPE_DrawEventData(s, 10, NULL, 0); }, true},
        {"data", false, [](HWND s) { SCOPE_DrawData(s, 10); }, false},
        {"data, sweep", true, [](HWND s) { SCOPE_DrawData(s, 10); }, false},
        {"clear", false, [](HWND s) { SCOPE_ClearDisplay(s); }, false},
        {"clear, sweep", true, [](HWND s) { SCOPE_ClearDisplay(s); }, false},
        {"reset, no erasing", false, erase(SCOPE_ERASE_NONE), true},
        {"reset, erase per sweep", true, erase(SCOPE_ERASE_SWEEP), false},
        {"reset, erase per run", false, erase(SCOPE_ERASE_RUN), false},
        {"reset, erase per trial", true, erase(SCOPE_ERASE_TRIAL), false},
        {"to sweep mode", false, [](HWND s) { SCOPE_ChangeMode(s, SCOPE_MODE_SWEEP); }, false},
        {"to continuous mode", true, [](HWND s) { SCOPE_ChangeMode(s, SCOPE_MODE_CONTINUOUS); }, false},
        {"rolling on", false, [](HWND s) { SCOPE_SetFlags(s, SCOPE_OP_OR, SCOPE_FLAG_ROLLING); }, false},
        {"persistent on", true, [](HWND s) { SCOPE_SetFlags(s, SCOPE_OP_OR, SCOPE_FLAG_PERSISTENT); }, false},
        {"persistent bit, continuous", false, [](HWND s) { SCOPE_SetFlags(s, SCOPE_OP_OR, SCOPE_FLAG_PERSISTENT); },
         true},
        {"rolling bit, sweep", true, [](HWND s) { SCOPE_SetFlags(s, SCOPE_OP_OR, SCOPE_FLAG_ROLLING); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayRig rig(c.sweep);
        // Only the operation itself may free the items.
        SCOPE_SetEraseStrategy(rig.scope, SCOPE_ERASE_NONE);
        const CScopeDisplay* object = rig.Display();
        // Taken after the rig is built, so that the difference below is the item's block alone. An
        // operation that replaces the object must therefore also give back all that the old one
        // held.
        const long blocks = LiveAllocations();
        ASSERT_TRUE(DrawCross(rig.scope));
        ASSERT_FALSE(rig.Lit(Look::Bitmap, ITEM).empty());
        c.op(rig.scope);
        // Pixels may be wiped while the item is still listed, or stay after it is freed; painting
        // from the list again makes the picture tell which it is.
        ASSERT_TRUE(SCOPE_RedrawDisplay(rig.scope));
        EXPECT_EQ(c.kept, !rig.Lit(Look::Bitmap, ITEM).empty());
        EXPECT_EQ(c.kept ? 1 : 0, LiveAllocations() - blocks) << "the item's block";
        // Checked for kept items only, since a replacement object might be given the old address.
        if (c.kept) {
            EXPECT_EQ(object, rig.Display());
        }
    }
}

TEST(ScopeOverlays, APolylineWithoutValuesIsRefusedAndChangesNothing)
{
    OverlayRig rig(false);
    ASSERT_TRUE(DrawCross(rig.scope));
    // New items go to the front of the list, so an unchanged head shows that nothing was added.
    const CScopeOverlay* head = rig.Display()->GetOverlays();
    const PixelSet before = rig.Lit(Look::Bitmap, ITEM);
    const short shorts[] = {100, 200, 300, 400};
    const float floats[] = {1.0f, 2.0f, 3.0f, 4.0f};
    // 0x7FFFFFFF values would take 4294967294 bytes as shorts and 8589934588 as floats, so the
    // call must refuse before reading through the array of four.
    const struct {
        bool withArray;
        int count;
    } cases[] = {{true, 0}, {true, -1}, {true, 0x7FFFFFFF}, {false, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withArray << " " << c.count);
        EXPECT_FALSE(SCOPE_OverlayData(rig.scope, 3, 0, c.withArray ? shorts : NULL, 10, c.count));
        // A bad count or a missing array is reported with the same error as a failed allocation.
        EXPECT_EQ(SCOPE_ERROR_OUT_OF_MEMORY, rig.Display()->GetLastError());
        EXPECT_FALSE(SCOPE_OverlayDataUU(rig.scope, 3, 0, c.withArray ? floats : NULL, 10, c.count, 0.0f));
        EXPECT_EQ(head, rig.Display()->GetOverlays());
        EXPECT_EQ(before, rig.Lit(Look::Bitmap, ITEM));
    }
}

namespace {

// Every export once, with the window given; TRUE when the item was added.
struct Export {
    const char* name;
    std::function<BOOL(HWND)> call;
    int blocks;   // allocations of a successful call
};

std::vector<Export> Exports()
{
    // Static, because the calls below run after this function has returned and use the arrays
    // without capturing them.
    static const short shorts[] = {100, -200, 300};
    static const float floats[] = {1.0f, -2.0f, 3.0f};
    return {
        {"DrawSymbol", [](HWND s) { return SCOPE_DrawSymbol(s, 0, 3, 250, 30.0f, 0, 0); }, 1},
        {"DrawSymbolUU", [](HWND s) { return SCOPE_DrawSymbolUU(s, 0, 3, 2.5f, 30.0f, 0, 0.0f); }, 1},
        {"OverlayData", [](HWND s) { return SCOPE_OverlayData(s, 3, 0, shorts, 20, 3); }, 2},
        {"OverlayDataUU", [](HWND s) { return SCOPE_OverlayDataUU(s, 3, 0, floats, 20, 3, 0.0f); }, 2},
        {"DrawHLine", [](HWND s) { return SCOPE_DrawHLine(s, 3, 300, 20, 120, 0, 0); }, 1},
        {"DrawHLineUU", [](HWND s) { return SCOPE_DrawHLineUU(s, 3, 2.5f, 10.0f, 60.0f, 0, 0.0f); }, 1},
        {"DrawVLine", [](HWND s) { return SCOPE_DrawVLine(s, 0, 3, 0, 50); }, 1},
        {"DrawDiagonalLine", [](HWND s) { return SCOPE_DrawDiagonalLine(s, 3, 30, -400, 90, 500, 0, 0); }, 1},
        {"DrawDiagonalLineUU", [](HWND s) { return SCOPE_DrawDiagonalLineUU(s, 3, -5.0f, 6.0f, 15.0f, 45.0f, 0, 0.0f); },
         1},
    };
}

}  // namespace

TEST(ScopeOverlays, AFailedAllocationIsRefusedAndLeavesTheListAsItWas)
{
    OverlayRig rig(false);
    // It gives the list a head to compare with, and its colour keeps it out of the pixels looked
    // up for ITEM.
    ASSERT_TRUE(SCOPE_DrawSymbol(rig.scope, 0, 0, 0, 10.0f, 1, 0));   // an item of another colour
    const CScopeOverlay* head = rig.Display()->GetOverlays();
    for (const Export& e : Exports()) {
        SCOPED_TRACE(e.name);
        // Each allocation of the call fails in turn (a polyline's values are its second block).
        for (int successes = 0; successes < e.blocks; ++successes) {
            const long blocks = LiveAllocations();
            {
                // Lets that many allocations through and fails the next: 0 fails the item itself,
                // 1 fails the values of a polyline. The failure ends with the block, so the checks
                // after it can allocate again.
                ScopedAllocFailure fail(successes);
                EXPECT_FALSE(e.call(rig.scope));
            }
            EXPECT_EQ(SCOPE_ERROR_OUT_OF_MEMORY, rig.Display()->GetLastError());
            // When the second block fails, the first one must have been given back as well.
            EXPECT_EQ(blocks, LiveAllocations());
            EXPECT_EQ(head, rig.Display()->GetOverlays());
            EXPECT_TRUE(rig.Lit(Look::Bitmap, ITEM).empty());
        }
        // Without a window the call is refused even though memory is available.
        EXPECT_FALSE(e.call(NULL));
        // Drawn, the points of a polyline take a block for the drawing only.
        const long blocks = LiveAllocations();
        EXPECT_TRUE(e.call(rig.scope));
        EXPECT_EQ(e.blocks, LiveAllocations() - blocks);
        EXPECT_FALSE(rig.Lit(Look::Bitmap, ITEM).empty());
        // Removes the item just added so that ITEM is dark again for the next export, then lists a
        // fresh item of the other colour.
        ASSERT_TRUE(SCOPE_ClearDisplay(rig.scope));
        ASSERT_TRUE(SCOPE_DrawSymbol(rig.scope, 0, 0, 0, 10.0f, 1, 0));
        // The old head was freed by the clear, so the pointer has to be read anew.
        head = rig.Display()->GetOverlays();
    }
}

TEST(ScopeOverlays, ALongListIsFreedWithoutDeepRecursion)
{
    OverlayRig rig(false);
    CScopeDisplay* display = rig.Display();
    const long blocks = LiveAllocations();
    // Items of a trace the display does not have are listed without drawing. Freed item by item
    // in turn, this many would need far more stack than the thread has.
    const int count = 300000;
    // The display takes over each item passed in; the test frees none of them itself.
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(display->AddOverlay(new CSymbolOverlay(0, 99, 0, i, 0, 0)));
    // One block per item, so the whole list is known to be in place before it is cleared.
    EXPECT_EQ(count, LiveAllocations() - blocks);
    ASSERT_TRUE(SCOPE_ClearDisplay(rig.scope));
    // Back to the count before the first item: the clear has to free all 300000, not just unhook
    // the list.
    EXPECT_EQ(blocks, LiveAllocations());
    EXPECT_EQ(nullptr, display->GetOverlays());
}
