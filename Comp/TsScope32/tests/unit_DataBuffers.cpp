// The host's rings and the display's counters: acceptance, skip, the continuous accounting and
// full-screen update, redraw, clearing and the event display's markers.
#include <functional>

#include "DataRig.h"

namespace {

// CountTooLarge and GivenCountZero leave the descriptors intact and work through the count passed
// in; the others damage a link or a size, or build a float ring of another length.
enum class RingFault { None, CountTooLarge, NullNext, WrongPrevious, LaterSize, FloatOtherLength, GivenCountZero };

// The short and float rings are judged separately, so a FALSE result can still leave one of them
// in use.
struct AcceptCase {
    const char* name;
    RingFault fault;
    int count;
    BOOL result;
    bool shortTaken;
    bool floatTaken;
};

}  // namespace

// With a count of 0 the length comes from following the links, and the float ring must then match
// the short one: 3 against 2 is refused while the short ring stays. A count of 3 fits neither ring
// of 2, so both are refused.
TEST(ScopeDataBuffers, AcceptsOnlyClosedRingsOfOneSize)
{
    const AcceptCase cases[] = {
        {"count 3 for a ring of 2", RingFault::CountTooLarge, 3, FALSE, false, false},
        {"count 2", RingFault::None, 2, TRUE, true, true},
        {"count 0 walks the ring", RingFault::GivenCountZero, 0, TRUE, true, true},
        {"NULL next link", RingFault::NullNext, 0, FALSE, false, true},
        {"wrong previous link", RingFault::WrongPrevious, 2, FALSE, false, true},
        {"later element of another size", RingFault::LaterSize, 2, FALSE, false, true},
        {"float ring of another length", RingFault::FloatOtherLength, 0, FALSE, true, false},
    };
    for (const AcceptCase& c : cases) {
        SCOPED_TRACE(c.name);
        DataRig rig(2, 1024);
        CFloatBufferRing floats;
        ASSERT_TRUE(floats.Build(c.fault == RingFault::FloatOtherLength ? 3 : 2, 1024));
        // The faults are written into the rig's own descriptors before they are handed over again.
        // A refused ring must leave a NULL buffer in the display, and the counters read 0 whatever
        // the outcome.
        SCOPE_ShortBuffer* s = rig.ring.GetDescriptors();
        switch (c.fault) {
        case RingFault::NullNext: s[1].next = NULL; break;
        case RingFault::WrongPrevious: s[0].previous = &s[0]; break;
        case RingFault::LaterSize: s[1].sampleCount = 512; break;
        default: break;
        }
        EXPECT_EQ(c.result, SCOPE_SetDataBuffers(rig.scope, s, NULL, floats.GetDescriptors(), NULL, c.count));
        EXPECT_EQ(c.shortTaken, rig.Display()->GetShortBuffer() != NULL);
        EXPECT_EQ(c.floatTaken, rig.Display()->GetFloatBuffer() != NULL);
        EXPECT_EQ(0u, SCOPE_GetSequencesDrawn(rig.scope));
        EXPECT_EQ(0u, SCOPE_GetSequenceCount(rig.scope));
    }
}

// A skip moves the ring position and the drawn count together. 1500 passes the first element of
// 1024 and stops at 476 in the second. A skip of 0 does nothing, not even a clear, and skipping
// does not turn the progress indicator.
TEST(ScopeDataBuffers, SkipResumesLaterInTheRingAndClears)
{
    DataRig rig(4, 1024);
    ASSERT_TRUE(SCOPE_SkipData(rig.scope, 0));
    EXPECT_EQ(0u, SCOPE_GetSequencesDrawn(rig.scope));
    EXPECT_EQ(0, rig.host.Count(SCOPE_NOTIFY_CLEARED));

    ASSERT_TRUE(SCOPE_SkipData(rig.scope, 1500));
    EXPECT_EQ(1500u, SCOPE_GetSequencesDrawn(rig.scope));
    EXPECT_EQ(1500, rig.SampleAtPosition());
    EXPECT_EQ(476u, rig.Display()->GetPosition());
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_CLEARED));
    EXPECT_EQ(0, rig.Display()->Pie().GetStep());

    // Drawing resumes at sample 1500 at the screen's left edge.
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 10));
    const POINT p = rig.Expected(0, 1500);
    EXPECT_EQ(rig.Trace().color, rig.BitmapPixels()->At(p.x, p.y));
}

// UINT_MAX is divisible by 3, so UINT_MAX - 1 leaves a remainder of 2 and ends at sample 2.
// Following the links one by one would take over four billion steps.
TEST(ScopeDataBuffers, AHugeSkipOnOneSequenceElementsLandsWhereTheWalkWould)
{
    // Whole turns of the ring are counted, not walked: 2 sequences more than whole turns of 3.
    DataRig rig(3, 1);
    ASSERT_TRUE(SCOPE_SkipData(rig.scope, UINT_MAX - 1));
    EXPECT_EQ(UINT_MAX - 1, SCOPE_GetSequencesDrawn(rig.scope));
    EXPECT_EQ(0u, rig.Display()->GetPosition());
    EXPECT_EQ(2, rig.SampleAtPosition());
    // A draw of as many skips as many, turning the indicator, and ends.
    SCOPE_DrawData(rig.scope, UINT_MAX - 1);
    EXPECT_NE(0, rig.Display()->Pie().GetStep());
}

// An element's 1024 values hold 1024 sequences at stride 1 but 1024 / 4 = 256 at stride 4. The
// count depends on the trace as well as the ring, so a trace set after the buffers has to refresh
// it.
TEST(ScopeDataBuffers, AWiderStrideAfterTheRingsRecountsTheSequencesPerElement)
{
    // Drawing read a whole element's worth of sequences of the old stride past its end.
    DataRig rig(2, 1024);
    ASSERT_EQ(1024u, rig.Display()->GetSequencesPerBuffer());
    SCOPE_Trace t = rig.Trace();
    t.stride = 4;
    rig.SetTrace(t);
    EXPECT_EQ(256u, rig.Display()->GetSequencesPerBuffer());
}

// The ring's 2048 sequences are two sweeps of 1024, so at most two can still be drawn even with
// the flag that asks for all sweeps. The rest must be counted as passed, leaving nothing pending.
TEST(ScopeDataBuffers, DrawingEverySweepOfAHugeCountDrawsOnlyWhatTheRingsHold)
{
    // A million turns of a ring of two sweeps: the older ones were overwritten, not drawn.
    DataRig rig(2, 1024);
    ASSERT_TRUE(SCOPE_ChangeMode(rig.scope, SCOPE_MODE_SWEEP));
    const SCOPE_Timebase tb = {0.001, 1024};
    ASSERT_TRUE(SCOPE_SetTimebases(rig.scope, &tb, 1));
    SCOPE_SetFlags(rig.scope, SCOPE_OP_OR, SCOPE_FLAG_DRAW_ALL_SWEEPS);
    // The rings are handed over again after the mode, timebase and flag are in place, so the draw
    // starts from zeroed counters under those settings.
    ASSERT_TRUE(SCOPE_SetDataBuffers(rig.scope, rig.ring.GetDescriptors(), NULL, NULL, NULL, 2));
    const UINT announced = 2048u * 1000000u;
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, announced));
    EXPECT_EQ(announced, SCOPE_GetSequencesDrawn(rig.scope));
    EXPECT_EQ(0u, rig.Display()->GetPending());
    EXPECT_LE(rig.Display()->GetSweepCount(), 2u);
}

// The announced 400000 is less than one screen, so limiting the draw to a screen would not shorten
// it; the limit has to come from the 2 sequences the ring holds. Rolling and normal drawing are
// both held to it.
TEST(ScopeDataBuffers, AScreenWiderThanTheRingsDrawsOnlyWhatTheyHold)
{
    // Two elements of one sequence under a screen of 500,000: the draw walked them one by one.
    for (UINT flags : {0u, (UINT)SCOPE_FLAG_ROLLING}) {
        SCOPED_TRACE(flags);
        DataRig rig(2, 1, 500000, flags);
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 400000));
        EXPECT_EQ(400000u, SCOPE_GetSequencesDrawn(rig.scope));
        EXPECT_EQ(0u, rig.Display()->GetPending());
        EXPECT_LE(rig.Display()->GetScreenFill(), 2u);
    }
}

// One screen of 1000 is all that can remain visible, so 3500 - 1000 = 2500 sequences are passed
// over. The indicator still stands at 3, the number of whole screens in 3500.
TEST(ScopeDataBuffers, ContinuousAccountingSkipsWhatOneScreenCannotShow)
{
    DataRig rig(4, 1024, 1000);
    ASSERT_FALSE(rig.Display()->IsFullScreenActive());
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 3500));
    EXPECT_EQ(3, rig.Display()->Pie().GetStep());
    // 2500 skipped, 2500-3499 drawn, the last one pending again as the next screen's first.
    EXPECT_EQ(3499u, SCOPE_GetSequencesDrawn(rig.scope));
    EXPECT_EQ(1u, rig.Display()->GetPending());
    EXPECT_EQ(0u, rig.Display()->GetScreenFill());
    EXPECT_EQ(3499, rig.SampleAtPosition());
    auto pixels = rig.BitmapPixels();
    for (UINT k : {0u, 500u, 990u}) {
        const POINT p = rig.Expected(k, (int)((2500 + k) % 4096));
        EXPECT_EQ(rig.Trace().color, pixels->At(p.x, p.y)) << "sample " << 2500 + k;
    }
}

// Less than a screen draws nothing and returns FALSE. From 2500 announced, the newest 1000 are
// drawn, samples 1500 to 2499, with 1500 at the left edge. The passed count is one lower than
// announced because the last sequence also begins the next screen.
TEST(ScopeDataBuffers, FullScreenUpdateDrawsWholeScreens)
{
    struct Case {
        UINT announced;
        BOOL drawn;
        UINT passed;
    } const cases[] = {{999, FALSE, 0}, {1000, TRUE, 999}, {2500, TRUE, 2499}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.announced);
        DataRig rig(4, 1024, 1000, SCOPE_FLAG_FULL_SCREEN_UPDATE);
        ASSERT_TRUE(rig.Display()->IsFullScreenActive());
        EXPECT_EQ(c.drawn, SCOPE_DrawData(rig.scope, c.announced));
        EXPECT_EQ(c.passed, SCOPE_GetSequencesDrawn(rig.scope));
        if (c.drawn) {
            const POINT p = rig.Expected(0, (int)(c.announced - 1000));
            EXPECT_EQ(rig.Trace().color, rig.BitmapPixels()->At(p.x, p.y));
        }
    }
}

// Without flags the mode turns on when a screen lasts less than the threshold: 100 ms is below 150
// but not below 50. The flags override that comparison, yet even the forcing flag fails when an
// element is shorter than a screen, as with 512 against 1000.
TEST(ScopeDataBuffers, FullScreenStateFollowsFlagsBuffersAndThreshold)
{
    struct Case {
        const char* name;
        UINT flags;
        int perBuffer;
        UINT span;
        float thresholdMs;
        BOOL active;
    } const cases[] = {
        // 0.1 ms per sequence: a screen of 1000 lasts 100 ms.
        {"slow screen", 0, 1024, 1000, 50.0f, FALSE},
        {"fast screen", 0, 1024, 1000, 150.0f, TRUE},
        {"buffer shorter than a screen", SCOPE_FLAG_FULL_SCREEN_UPDATE, 512, 1000, 150.0f, FALSE},
        {"forced on", SCOPE_FLAG_FULL_SCREEN_UPDATE, 1024, 1000, 50.0f, TRUE},
        {"forced off", SCOPE_FLAG_NO_FULL_SCREEN_UPDATE, 1024, 1000, 150.0f, FALSE},
        {"on wins over off", SCOPE_FLAG_FULL_SCREEN_UPDATE | SCOPE_FLAG_NO_FULL_SCREEN_UPDATE, 1024, 1000, 50.0f, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataRig rig(2, c.perBuffer, c.span, c.flags);
        ASSERT_TRUE(SCOPE_SetFullScreenThreshold(rig.scope, c.thresholdMs));
        // The threshold is set before the rings are given again, so the state read next reflects
        // both the time limit and the element size.
        ASSERT_TRUE(SCOPE_SetDataBuffers(rig.scope, rig.ring.GetDescriptors(), NULL, NULL, NULL, 2));
        EXPECT_EQ(c.active, rig.Display()->IsFullScreenActive());
    }
}

// The result is the smallest of four limits: the ring's capacity, the sequences drawn since the
// last clear, one screen, and 200000. Two elements of 256 give 512. In the last case the ring
// holds 262144 and the screen 250000, so the fixed maximum decides.
TEST(ScopeDataBuffers, RedrawCountIsBoundedByRingsScreenAndMark)
{
    struct Case {
        const char* name;
        unsigned buffers;
        int perBuffer;
        UINT span;
        UINT skipped;   // with a clear
        UINT drawn;
        UINT expected;
    } const cases[] = {
        {"the rings hold less than a screen", 2, 256, 1000, 0, 2000, 512},
        {"less passed since the clear", 4, 1024, 1000, 700, 300, 300},
        {"one screen", 4, 1024, 1000, 0, 3000, 1000},
        {"at most 200000", 4, 65536, 250000, 0, 300000, 200000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataRig rig(c.buffers, c.perBuffer, c.span, 0, 1400, 400);
        ASSERT_EQ(c.span, rig.Display()->GetSequencesPerScreen());
        // A skip of 700 clears the screen, so the 300 drawn afterwards are all a redraw may use,
        // although 1000 sequences have passed in total. A skip of 0 clears nothing.
        SCOPE_SkipData(rig.scope, c.skipped);
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, c.drawn));
        EXPECT_EQ(c.expected, rig.Display()->GetRedrawSampleCount());
    }
}

// After a full screen the count is 999, since the last sequence is held for the next screen. The
// redraw has to go back over that screen and include the held sequence without moving the count,
// or the bitmaps would differ.
TEST(ScopeDataBuffers, RedrawOfOneScreenGivesTheSamePixels)
{
    DataRig rig(4, 1024, 1000);
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1000));
    const std::vector<DWORD> drawn = rig.BitmapPixels()->Pixels();
    ASSERT_TRUE(SCOPE_RedrawDisplay(rig.scope));
    EXPECT_EQ(999u, SCOPE_GetSequencesDrawn(rig.scope));
    EXPECT_TRUE(drawn == rig.BitmapPixels()->Pixels());
}

// The loop relies on the strategies having consecutive values from NONE to TRIAL. A reset zeroes
// the count under all of them; NONE alone keeps the drawn pixels and sends no cleared
// notification.
TEST(ScopeDataBuffers, EraseStrategyDecidesWhetherAResetClears)
{
    for (int strategy = SCOPE_ERASE_NONE; strategy <= SCOPE_ERASE_TRIAL; ++strategy) {
        SCOPED_TRACE(strategy);
        DataRig rig(4, 1024, 1000);
        ASSERT_TRUE(SCOPE_SetEraseStrategy(rig.scope, strategy));
        EXPECT_EQ(strategy, SCOPE_GetEraseStrategy(rig.scope));
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 500));
        const POINT p = rig.Expected(100, 100);
        ASSERT_EQ(rig.Trace().color, rig.BitmapPixels()->At(p.x, p.y));
        // Earlier notifications are dropped so that the count below belongs to the reset.
        rig.host.ClearNotifications();
        ASSERT_TRUE(SCOPE_ResetAcqCounters(rig.scope));
        const bool kept = strategy == SCOPE_ERASE_NONE;
        EXPECT_EQ(kept, rig.Trace().color == rig.BitmapPixels()->At(p.x, p.y));
        EXPECT_EQ(kept ? 0 : 1, rig.host.Count(SCOPE_NOTIFY_CLEARED));
        EXPECT_EQ(0u, SCOPE_GetSequencesDrawn(rig.scope));
    }
}

// While paused, a call returns FALSE but its sequences are still added up, 200 + 100 = 300. Ending
// the pause does not draw them by itself; the next call does, even one announcing 0.
TEST(ScopeDataBuffers, PauseAccumulatesAndTheNextCallDraws)
{
    DataRig rig(4, 1024, 1000);
    ASSERT_TRUE(SCOPE_SetPause(rig.scope, TRUE));
    EXPECT_FALSE(SCOPE_DrawData(rig.scope, 200));
    EXPECT_FALSE(SCOPE_DrawData(rig.scope, 100));
    EXPECT_EQ(300u, rig.Display()->GetPending());
    EXPECT_EQ(0u, SCOPE_GetSequencesDrawn(rig.scope));
    ASSERT_TRUE(SCOPE_SetPause(rig.scope, FALSE));
    EXPECT_TRUE(SCOPE_DrawData(rig.scope, 0));
    EXPECT_EQ(300u, SCOPE_GetSequencesDrawn(rig.scope));
}

// The point lies on sample 500, which the first 200 sequences do not reach and the 600 after the
// second draw do. The bitmap gains the trace colour at once, while the window keeps its old pixel
// until updating is switched back on, with no further draw needed.
TEST(ScopeDataBuffers, UpdatingOffKeepsTheWindowWhileTheBitmapChanges)
{
    DataRig rig(4, 1024, 1000);
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 200));
    const POINT p = rig.Expected(500, 500);
    ASSERT_TRUE(SCOPE_SetDisplayUpdating(rig.scope, FALSE));
    const COLORREF before = GrabClient(rig.scope)->At(p.x, p.y);
    ASSERT_NE(rig.Trace().color, before);
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 400));
    EXPECT_EQ(rig.Trace().color, rig.BitmapPixels()->At(p.x, p.y));
    EXPECT_EQ(before, GrabClient(rig.scope)->At(p.x, p.y));
    ASSERT_TRUE(SCOPE_SetDisplayUpdating(rig.scope, TRUE));
    EXPECT_EQ(rig.Trace().color, GrabClient(rig.scope)->At(p.x, p.y));
}

// The proposal is compared as a pixel row, because converting the middle row to a value and back
// is exact only to the pixel.
TEST(ScopeDataBuffers, CenterThresholdProposesThePaneMiddle)
{
    DataRig rig;
    ASSERT_TRUE(SCOPE_SetEventDisplay(rig.scope, 2, 0));
    ASSERT_TRUE(SCOPE_SetThreshold(rig.scope, 1000.0f));
    rig.host.ClearNotifications();
    ASSERT_TRUE(SCOPE_CenterThreshold(rig.scope));
    ASSERT_EQ(1, rig.host.Count(SCOPE_NOTIFY_THRESHOLD_SET));
    const RECT& r = rig.Pane()->GetRect();
    const float proposed = rig.host.Notifications().back().floatValue;
    EXPECT_EQ((r.top + r.bottom) / 2, rig.Pane()->Axis().WorldToPixel(proposed));
    // The display's own threshold waits for the host: the line stays at 1000.
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 100));
    // The threshold line is looked for at its old value, one pixel inside the data area's left
    // edge, to show that centring sent a proposal and did not apply it.
    const int y = rig.Pane()->Axis().WorldToPixel(1000.0);
    EXPECT_EQ(rig.Display()->GetColor(SCOPE_COLOR_THRESHOLDS), rig.BitmapPixels()->At(rig.Display()->GetDataRect().left + 1, y));
}

TEST(ScopeDataBuffers, ThresholdInvalidatesTheOldAndNewMarkers)
{
    DataRig rig;
    ASSERT_TRUE(SCOPE_SetEventDisplay(rig.scope, 2, 0));
    ASSERT_TRUE(SCOPE_SetThreshold(rig.scope, 1000.0f));
    // Painting first empties the update region, so what it holds later comes from the second
    // threshold.
    UpdateWindow(rig.scope);
    RECT before, after;
    ASSERT_TRUE(rig.Pane()->GetThresholdMarkerRect(1000.0f, &before));
    ASSERT_TRUE(rig.Pane()->GetThresholdMarkerRect(3000.0f, &after));
    ASSERT_TRUE(SCOPE_SetThreshold(rig.scope, 3000.0f));
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(rig.scope, region, FALSE);
    RECT bounds;
    // The region's bounding box is compared, which must span the markers for 1000 and 3000 with 2
    // pixels added on each side. The box does not tell whether the space between them is invalid
    // too.
    GetRgnBox(region, &bounds);
    DeleteObject(region);
    RECT expected;
    UnionRect(&expected, &before, &after);
    InflateRect(&expected, 2, 2);
    EXPECT_TRUE(EqualRect(&expected, &bounds)) << bounds.left << "," << bounds.top << "," << bounds.right << ","
                                               << bounds.bottom;
}

// With the marker hidden, its rectangle can still be computed but moving the pretrigger must
// invalidate nothing. GetUpdateRect then returns all zeros, which equals the untouched expected
// rectangle.
TEST(ScopeDataBuffers, PretriggerInvalidatesTheOldAndNewMarkersWhenShown)
{
    int sweep = 1;
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        CScopeHost host(CScopeHost::Made::CreateScope, &sweep);
        HWND scope = host.Scope();
        const SCOPE_Trace t = MakeTrace("event");
        ASSERT_TRUE(SCOPE_SetTraces(scope, &t, 1));
        const SCOPE_Timebase timebase = {0.1, 1000};
        ASSERT_TRUE(SCOPE_SetTimebases(scope, &timebase, 1));
        ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 0.0f, 999.0f, NULL));
        if (hidden)
            SCOPE_SetFlags(scope, SCOPE_OP_OR, SCOPE_FLAG_NO_PRETRIGGER_MARKER);
        ASSERT_TRUE(SCOPE_SetEventDisplay(scope, 2, 0));
        ASSERT_TRUE(SCOPE_SetPretrigger(scope, 100));
        RECT before = {}, after = {};
        // This call takes no value and reports the marker for the current pretrigger, so the old
        // rectangle must be fetched before 300 replaces 100.
        ASSERT_TRUE(DisplayOf(scope)->GetPretriggerMarkerRect(&before));
        // The set-up calls may have left areas to paint; they are painted now so they do not
        // enlarge the bounds measured below.
        UpdateWindow(scope);
        ASSERT_TRUE(SCOPE_SetPretrigger(scope, 300));
        ASSERT_TRUE(DisplayOf(scope)->GetPretriggerMarkerRect(&after));
        RECT bounds = {};
        GetUpdateRect(scope, &bounds, FALSE);
        RECT expected = {};
        if (!hidden) {
            UnionRect(&expected, &before, &after);
            InflateRect(&expected, 2, 2);
        }
        EXPECT_TRUE(EqualRect(&expected, &bounds)) << bounds.left << "," << bounds.top << "," << bounds.right << ","
                                                   << bounds.bottom;
    }
}
