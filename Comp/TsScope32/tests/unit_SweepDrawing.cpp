// The sweep displays' live drawing: what is drawn of the pending sequences, the erase ahead by
// strategy, the end of a sweep (notification 108, sweep count, the "Auto" label), sweeps that do
// not match the ring's elements, the second rings of the averaged sweep, and the persistent colour.
#include <functional>

#include "SweepRig.h"

// The tests announce sequences to a sweep display through SCOPE_DrawData and check what was drawn,
// by the counters, the host's notifications and the pixels of the main bitmap. The rig supplies
// the display and a ring whose samples hold their own index, so the value of a pixel tells which
// sweep it belongs to: at place k, the first sweep of 1024 shows k and the second 1024 + k.
// Announced sequences stay pending until the display draws them, so a call may draw nothing and a
// later one may catch up.
TEST(ScopeSweepDrawing, AutozeroWaitsForItsSamplesAtASweepStart)
{
    SweepRig rig(1024, SCOPE_FLAG_AUTOZERO);
    ASSERT_EQ(16u, rig.Sweep()->GetAutozeroWait());
    // Ten samples are short of the sixteen awaited, so nothing is drawn and the call returns
    // FALSE. They stay pending: six more make 10 + 6 = 16, and all of them are drawn together.
    EXPECT_FALSE(SCOPE_DrawData(rig.scope, 10));
    EXPECT_EQ(0u, SCOPE_GetSequencesDrawn(rig.scope));
    EXPECT_TRUE(SCOPE_DrawData(rig.scope, 6));
    EXPECT_EQ(16u, SCOPE_GetSequencesDrawn(rig.scope));
}

TEST(ScopeSweepDrawing, ABacklogSkipsToTheLastSweepUnlessAllSweepsAreDrawn)
{
    for (bool all : {false, true}) {
        SCOPED_TRACE(all);
        SweepRig rig(1024, all ? SCOPE_FLAG_DRAW_ALL_SWEEPS : 0);
        // Taken before drawing, to show that three sweeps drawn in one call cost a single copy of
        // the bitmap.
        const UINT copies = rig.Display()->Bitmap().GetCopyCount();
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 3 * 1024));
        // The skipped sweeps still use up their sequences, so this is 3072 either way and nothing
        // stays pending. Only the sweep count tells the two ways apart.
        EXPECT_EQ(3u * 1024, SCOPE_GetSequencesDrawn(rig.scope));
        EXPECT_EQ(0u, rig.Display()->GetPending());
        // Skipped sweeps are not counted as drawn ones.
        EXPECT_EQ(all ? 3u : 1u, rig.Display()->GetSweepCount());
        if (all)
            EXPECT_EQ(copies + 1, rig.Display()->Bitmap().GetCopyCount());
        EXPECT_EQ(0u, rig.Display()->GetPosition());
    }
}

TEST(ScopeSweepDrawing, FullScreenUpdateDrawsOnlyWholeSweeps)
{
    SweepRig rig(1024);
    SCOPE_SetFullScreenThreshold(rig.scope, 1000.0f);
    // The threshold is changed first and the rings are given again after it; the mode is checked
    // once both are done.
    ASSERT_TRUE(SCOPE_SetDataBuffers(rig.scope, rig.ring.GetDescriptors(), NULL, NULL, NULL, 4));
    ASSERT_TRUE(rig.Display()->IsFullScreenActive());
    // 1000 of 1024 samples do not make a sweep, so they wait; the next 24 complete it and the
    // whole sweep is drawn.
    EXPECT_FALSE(SCOPE_DrawData(rig.scope, 1000));
    EXPECT_TRUE(SCOPE_DrawData(rig.scope, 24));
    EXPECT_EQ(1024u, SCOPE_GetSequencesDrawn(rig.scope));
}

TEST(ScopeSweepDrawing, EraseAheadFollowsTheStrategy)
{
    // Erasing by sweep is on whatever the counts are; none and trial leave it off in all their
    // cases. Erasing by run depends on the place in the run: with 5 sweeps per run, a count of 10
    // is at a boundary and erases, a count of 3 is inside a run and does not. With 0 per run it
    // erases.
    struct Case {
        int strategy;
        int perRun, count;
        BOOL erase;
    } cases[] = {
        {SCOPE_ERASE_NONE, 0, 0, FALSE},  {SCOPE_ERASE_NONE, 5, 5, FALSE}, {SCOPE_ERASE_SWEEP, 0, 3, TRUE},
        {SCOPE_ERASE_SWEEP, 5, 3, TRUE},  {SCOPE_ERASE_RUN, 0, 3, TRUE},   {SCOPE_ERASE_RUN, 5, 10, TRUE},
        {SCOPE_ERASE_RUN, 5, 3, FALSE},   {SCOPE_ERASE_TRIAL, 0, 0, FALSE}, {SCOPE_ERASE_TRIAL, 5, 5, FALSE},
    };
    SweepRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strategy << " " << c.perRun << " " << c.count);
        SCOPE_SetEraseStrategy(rig.scope, c.strategy);
        SCOPE_SetSweepsPerRun(rig.scope, c.perRun);
        SCOPE_SetSweepCount(rig.scope, c.count);
        EXPECT_EQ(c.erase, rig.Sweep()->GetSweepEraseAhead());
    }
}

TEST(ScopeSweepDrawing, EachCompleteSweepIsCountedAndToldUnlessAutoTriggered)
{
    SweepRig rig(1024, SCOPE_FLAG_PRINT_WHEN_FILLED);
    // Marks the second buffer as automatically triggered. Its sweep is counted but not told to the
    // host, so the third sweep brings the sweep count to 3 but the notifications only to 2.
    rig.ring.GetDescriptors()[1].reserved = 1;
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 512));
    EXPECT_EQ(0, rig.host.Count(SCOPE_NOTIFY_SCREEN_FILLED));
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 512));
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCREEN_FILLED));
    EXPECT_EQ(1u, rig.Display()->GetSweepCount());
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1024));   // the automatically triggered buffer
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCREEN_FILLED));
    EXPECT_EQ(2u, rig.Display()->GetSweepCount());
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1024));
    EXPECT_EQ(2, rig.host.Count(SCOPE_NOTIFY_SCREEN_FILLED));
}

TEST(ScopeSweepDrawing, TheAutoLabelShowsWhileTheSweepCameFromAMarkedBuffer)
{
    SweepRig rig;
    rig.ring.GetDescriptors()[1].reserved = 1;
    ASSERT_TRUE(SCOPE_SetAutoTrigger(rig.scope, TRUE));
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1024));
    EXPECT_FALSE(rig.Sweep()->AutoLabel().IsVisible());
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 100));
    EXPECT_TRUE(rig.Sweep()->AutoLabel().IsVisible());
    // 924 samples finish the marked sweep and 10 begin the next one, from an unmarked buffer,
    // which is enough to hide the label.
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 924 + 10));
    EXPECT_FALSE(rig.Sweep()->AutoLabel().IsVisible());

    // Drawn, the label is red text inside its laid-out rectangle.
    rig.ring.GetDescriptors()[2].reserved = 1;
    // Ten samples of the third buffer were drawn before it was marked. The label still appears, so
    // the mark is taken up in the middle of a sweep as well.
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 100));
    CAutoTriggerLabel& label = rig.Sweep()->AutoLabel();
    ASSERT_TRUE(label.IsVisible());
    EXPECT_STREQ("Auto", label.GetText());
    const RECT r = label.GetRect();
    ASSERT_LT(r.left, r.right);
    RECT client;
    GetClientRect(rig.scope, &client);
    // The canvas is as large as the client area, so the label's rectangle can be compared with
    // canvas coordinates directly.
    CDibCanvas canvas(client.right, client.bottom, RGB(255, 255, 255));
    label.Draw(canvas.DC());
    int red = 0, outside = 0;
    // Only pure red pixels count, and each goes to one of two counters by whether it lies in the
    // rectangle, whose right and bottom edges are exclusive.
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (canvas.At(x, y) == RGB(255, 0, 0))
                ++(x >= r.left && x < r.right && y >= r.top && y < r.bottom ? red : outside);
    EXPECT_GT(red, 0);
    EXPECT_EQ(0, outside);

    // Switching the trigger off, erasing and a counter reset each hide it.
    const std::function<void()> hiders[] = {
        [&] { SCOPE_SetAutoTrigger(rig.scope, FALSE); },
        [&] { rig.Display()->EraseDataArea(); },
        [&] { SCOPE_ResetAcqCounters(rig.scope); },
    };
    for (const auto& hide : hiders) {
        // The first hider switches the trigger off, so each round turns it on and shows the label
        // again; otherwise the later checks would pass on a label already hidden.
        SCOPE_SetAutoTrigger(rig.scope, TRUE);
        label.SetVisible(TRUE);
        hide();
        EXPECT_FALSE(label.IsVisible());
    }
}

TEST(ScopeSweepDrawing, ASweepIsDrawnFromItsElementAtTheMappersPixels)
{
    SweepRig rig(1024);
    // Without erasing, the first sweep stays on the bitmap, and the second has to be found by its
    // own values: at place 200 it is sample 1224, not 200.
    SCOPE_SetEraseStrategy(rig.scope, SCOPE_ERASE_NONE);
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1024 + 300));
    const auto pixels = rig.BitmapPixels();
    // The second element's samples 1024..1323 over the first sweep's 0..299.
    for (UINT k : {10u, 200u, 290u}) {
        const POINT p = rig.Expected(k, (int)(1024 + k));
        EXPECT_TRUE(rig.TraceIn(*pixels, p.x - 1, p.x + 1, p.y - 1, p.y + 1)) << k;
    }
}

TEST(ScopeSweepDrawing, SweepsOfAnotherLengthThanTheElementStopAtItsEnd)
{
    // In the second case the position of 700 lies beyond the sweep's 512 samples: it runs on in
    // the 1024-sample element and does not wrap to 188. In the first case the 2048 samples end
    // exactly at a sweep's end, so the position is 0.
    struct Case {
        UINT span, announced, drawn, position;
    } cases[] = {{2048, 2048, 2048, 0}, {512, 700, 700, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span);
        SweepRig rig(c.span, 0, 2, 1024);
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, c.announced));
        EXPECT_EQ(c.drawn, SCOPE_GetSequencesDrawn(rig.scope));
        EXPECT_EQ(c.position, rig.Display()->GetPosition());
        EXPECT_EQ(0u, rig.Display()->GetPending());
    }
}

TEST(ScopeSweepDrawing, SecondRingsMustMatchTheFirst)
{
    SweepRig rig;
    CShortBufferRing same, fewer, smaller;
    ASSERT_TRUE(same.Build(4, 1024));
    ASSERT_TRUE(fewer.Build(3, 1024));
    ASSERT_TRUE(smaller.Build(4, 512));
    EXPECT_TRUE(SCOPE_SetDataBuffers(rig.scope, rig.ring.GetDescriptors(), same.GetDescriptors(), NULL, NULL, 4));
    EXPECT_EQ(same.GetDescriptors(), rig.Sweep()->GetShortBuffer2());
    // One ring has 3 elements instead of 4, the other 512 samples instead of 1024. A refused ring
    // also removes the second ring accepted just before; the display does not fall back to it.
    for (CShortBufferRing* r : {&fewer, &smaller}) {
        EXPECT_FALSE(SCOPE_SetDataBuffers(rig.scope, rig.ring.GetDescriptors(), r->GetDescriptors(), NULL, NULL, 4));
        EXPECT_EQ(nullptr, rig.Sweep()->GetShortBuffer2());
    }
}

TEST(ScopeSweepDrawing, ClearingHalfWayKeepsTheHalfSweep)
{
    SweepRig rig;
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1024 + 512));
    // The clear comes 512 samples into the second sweep. That half stays and the counters restart
    // from it, at 512 and not at 0. Place 400 still shows 1424, while the first sweep's remains at
    // place 700 are gone.
    ASSERT_TRUE(SCOPE_ClearDisplay(rig.scope));
    EXPECT_EQ(512u, rig.Display()->GetScreenFill());
    EXPECT_EQ(512u, SCOPE_GetSequenceCount(rig.scope));
    const auto pixels = rig.BitmapPixels();
    const POINT kept = rig.Expected(400, 1024 + 400);
    EXPECT_TRUE(rig.TraceIn(*pixels, kept.x - 1, kept.x + 1, kept.y - 1, kept.y + 1));
    const POINT gone = rig.Expected(700, 700);
    EXPECT_FALSE(rig.TraceIn(*pixels, gone.x - 1, gone.x + 1, gone.y - 1, gone.y + 1));
}

TEST(ScopeSweepDrawing, ALongRunIsRedrawnOnlyWhenTheSizeMoveEnds)
{
    SweepRig rig;
    SCOPE_SetSweepsPerRun(rig.scope, 25);
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1024 + 300));
    const RECT& d = rig.Display()->GetDataRect();
    auto traced = [&] { return rig.TraceIn(*rig.BitmapPixels(), d.left, d.right - 1, d.top, d.bottom - 1); };
    ASSERT_TRUE(traced());
    // MoveWindow does not enter the modal sizing loop, so the messages that mark its start and end
    // are sent by hand.
    SendMessageA(rig.scope, WM_ENTERSIZEMOVE, 0, 0);
    RECT frame;
    GetWindowRect(rig.scope, &frame);
    MoveWindow(rig.scope, 0, 0, frame.right - frame.left + 40, frame.bottom - frame.top + 20, TRUE);
    // The resized bitmap stays without a trace while the move lasts. The redraw afterwards does
    // not count as new data, so the sequences drawn remain 1324.
    EXPECT_FALSE(traced());
    SendMessageA(rig.scope, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_TRUE(traced());
    EXPECT_EQ(1024u + 300, SCOPE_GetSequencesDrawn(rig.scope));
}

TEST(ScopeSweepDrawing, TheRedrawCoversTheRunsSweepsThatTheRingHolds)
{
    struct Case {
        int strategy, perRun, count;
        UINT position, expected;
        bool limited;
    } cases[] = {
        {SCOPE_ERASE_SWEEP, 5, 3, 100, 100, false},     // only the current sweep
        {SCOPE_ERASE_RUN, 1, 3, 100, 100, false},
        {SCOPE_ERASE_RUN, 0, 3, 0, 1024, false},        // nothing partial: one whole sweep
        {SCOPE_ERASE_RUN, 5, 2, 100, 2 * 1024 + 100, false},
        {SCOPE_ERASE_RUN, 5, 5, 0, 4 * 1024, false},    // a run just ended, the ring holds 4
        {SCOPE_ERASE_RUN, 300, 250, 100, 3 * 1024 + 100, false},   // capped by the ring
        {SCOPE_ERASE_RUN, 5, 2, 100, 1024 + 100, true},  // limited during acquisition
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strategy << " " << c.perRun << " " << c.count << " " << c.position);
        SweepRig rig;
        SCOPE_SetEraseStrategy(rig.scope, c.strategy);
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 8 * 1024 + c.position));   // the counters run ahead of the ring
        // Set after drawing, because the nine or so sweeps drawn above would otherwise move the
        // count away from the case's value.
        SCOPE_SetSweepsPerRun(rig.scope, c.perRun);
        SCOPE_SetSweepCount(rig.scope, c.count);
        if (c.limited) {
            // The limit is tested with both set: the flag that asks for it and the state of
            // acquiring. The redraw then covers one whole sweep and the partial one, 1124 samples
            // instead of 2148.
            SCOPE_SetFlags(rig.scope, SCOPE_OP_OR, SCOPE_FLAG_NO_REDRAW_DURING_ACQ);
            SCOPE_SetNonVisibleFlags(rig.scope, SCOPE_OP_OR, SCOPE_NVFLAG_ACQUIRING);
        }
        EXPECT_EQ(c.position, rig.Display()->GetPosition());
        EXPECT_EQ(c.expected, rig.Display()->GetRedrawSampleCount());
    }
}

namespace {

const COLORREF AVERAGED = RGB(0, 0, 190), PERSISTENT = RGB(0, 150, 0);

}  // namespace

TEST(ScopeSweepDrawing, TheAveragedRingIsDrawnInItsColourUnlessAveragingIsOff)
{
    for (bool off : {false, true}) {
        SCOPED_TRACE(off);
        SweepRig rig(1024, off ? SCOPE_FLAG_NO_AVERAGE : 0);
        CShortBufferRing averaged;
        ASSERT_TRUE(averaged.Build(4, 1024));
        // A constant 3000 gives a flat line, well away from the live trace, which has the value
        // 300 at the place checked below.
        for (unsigned i = 0; i < averaged.GetSampleCount(); ++i)
            averaged.GetSamples()[i] = 3000;
        SCOPE_SetColor(rig.scope, SCOPE_COLOR_AVERAGED_SWEEP, AVERAGED);
        ASSERT_TRUE(SCOPE_SetDataBuffers(rig.scope, rig.ring.GetDescriptors(), averaged.GetDescriptors(), NULL, NULL, 4));
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 600));
        const auto pixels = rig.BitmapPixels();
        // With averaging off the ring is still handed over, but its line must be absent. The live
        // trace is expected either way.
        EXPECT_EQ(!off, ColourNear(*pixels, rig.Expected(300, 3000), AVERAGED));
        EXPECT_TRUE(ColourNear(*pixels, rig.Expected(300, 300), rig.Trace().color));
    }
}

TEST(ScopePersistentDrawing, ThePreviousSweepTurnsPersistentWhereTheNewOneIsDrawn)
{
    SweepRig rig(1024, SCOPE_FLAG_PERSISTENT);
    ASSERT_EQ(DisplayClass::PersistentSweep, rig.Display()->Class());
    SCOPE_SetColor(rig.scope, SCOPE_COLOR_PERSISTENT_SWEEP, PERSISTENT);
    // The sweeps are announced one call at a time, since a backlog of several may be skipped down
    // to the last.
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1024));
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1024));
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 400));
    const auto pixels = rig.BitmapPixels();
    // Third sweep (2048 + k) in the trace colour, the second (1024 + k) turned persistent over
    // the new stretch and still in the trace colour beyond it, the first persistent throughout.
    EXPECT_TRUE(ColourNear(*pixels, rig.Expected(200, 2048 + 200), rig.Trace().color));
    EXPECT_TRUE(ColourNear(*pixels, rig.Expected(200, 1024 + 200), PERSISTENT));
    EXPECT_FALSE(ColourNear(*pixels, rig.Expected(200, 1024 + 200), rig.Trace().color));
    // Place 450 is past the 400 samples of the third sweep, so the second is still in the trace
    // colour there. It must also lie inside the pane, or there would be no pixel to look at.
    const UINT beyond = 450;
    ASSERT_LT(rig.Expected(beyond, 0).x, rig.Pane()->GetRect().right);
    EXPECT_TRUE(ColourNear(*pixels, rig.Expected(beyond, 1024 + beyond), rig.Trace().color));
    EXPECT_TRUE(ColourNear(*pixels, rig.Expected(beyond, beyond), PERSISTENT));
    EXPECT_TRUE(ColourNear(*pixels, rig.Expected(200, 200), PERSISTENT));
    // Two sweeps have completed, yet the persistent display's sweep count stays at 0.
    EXPECT_EQ(0u, rig.Display()->GetSweepCount());
}
