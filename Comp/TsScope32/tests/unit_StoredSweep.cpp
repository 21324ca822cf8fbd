// The stored sweep of the sweep displays: when a sweep can be frozen, its colour and shape behind
// later sweeps, what keeps it and what discards it, the persistent display's replaced sweep, and
// its own time bases across a relayout.
#include <functional>
#include <vector>

#include "SweepRig.h"

namespace {

const COLORREF PERSISTENT = RGB(0, 150, 0);

// Pixels of the colour in the data area of the main bitmap.
int CountColour(const DataRig& rig, COLORREF colour)
{
    const auto pixels = rig.BitmapPixels();
    const RECT& d = rig.Display()->GetDataRect();
    int n = 0;
    for (int y = d.top; y < d.bottom; ++y)
        for (int x = d.left; x < d.right; ++x)
            n += pixels->At(x, y) == colour;
    return n;
}

COLORREF StoredColour(const DataRig& rig)
{
    return SCOPE_GetColor(rig.scope, SCOPE_COLOR_STORED_SWEEP);
}

// A sweep display that shows its whole sweep.
struct WholeSweepRig : SweepRig {
    explicit WholeSweepRig(UINT flags = 0) : SweepRig(1024, flags) { ShowAll(); }
    void ShowAll() const { EXPECT_TRUE(SCOPE_SetDisplayLimits(scope, 0.0f, 1024.0f, NULL)); }
};

}  // namespace

TEST(ScopeStoredSweep, ASweepCanBeFrozenOnceOneHasCompletedSinceTheRingsOrTheLastClear)
{
    SweepRig rig;
    auto draw = [&](UINT n) { return [&rig, n] { ASSERT_TRUE(SCOPE_DrawData(rig.scope, n)); }; };
    const struct {
        const char* what;
        std::function<void()> act;
        BOOL frozen;
        bool discarded;   // by the step itself
    } steps[] = {
        {"rings just set", [] {}, FALSE, false},
        {"first sweep under way", draw(700), FALSE, false},
        {"first sweep complete", draw(324), TRUE, false},
        {"next sweep under way", draw(300), TRUE, false},
        {"cleared", [&] { ASSERT_TRUE(SCOPE_ClearDisplay(rig.scope)); }, FALSE, true},
        {"the cleared sweep goes on", draw(500), FALSE, false},
        {"the cleared sweep complete", draw(224), TRUE, false},
        {"rings set again",
         [&] { ASSERT_TRUE(SCOPE_SetDataBuffers(rig.scope, rig.ring.GetDescriptors(), NULL, NULL, NULL, 4)); },
         FALSE, false},
        {"a sweep later", draw(1024), TRUE, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        if (step.discarded)
            EXPECT_EQ(nullptr, rig.Sweep()->GetStoredSweep());
        EXPECT_EQ(step.frozen, SCOPE_FreezeLastSweep(rig.scope));
    }

    DataRig continuous;
    ASSERT_TRUE(SCOPE_DrawData(continuous.scope, 2000));
    EXPECT_FALSE(SCOPE_FreezeLastSweep(continuous.scope));
}

TEST(ScopeStoredSweep, TheFrozenSweepIsDrawnInItsColourBehindLaterSweeps)
{
    WholeSweepRig rig;
    const COLORREF stored = StoredColour(rig);
    ASSERT_EQ(0x808000u, stored);
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1024 + 512));
    ASSERT_TRUE(SCOPE_FreezeLastSweep(rig.scope));   // the first sweep: sample k holds k
    auto pixels = rig.BitmapPixels();
    for (UINT k : {100u, 700u})
        EXPECT_TRUE(ColourNear(*pixels, rig.Expected(k, (int)k), stored)) << k;

    // The frozen line goes on from its own point, not from the live trace's last one.
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 100));
    pixels = rig.BitmapPixels();
    EXPECT_FALSE(ColourNear(*pixels, rig.Expected(512, 1024), stored));
    EXPECT_TRUE(ColourNear(*pixels, rig.Expected(550, 550), stored));

    // Each later sweep erases ahead of itself; the frozen sweep is drawn again over each stretch.
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 412 + 1024 + 300));
    pixels = rig.BitmapPixels();
    for (UINT k : {100u, 250u, 600u, 900u})
        EXPECT_TRUE(ColourNear(*pixels, rig.Expected(k, (int)k), stored)) << k;
    EXPECT_TRUE(ColourNear(*pixels, rig.Expected(200, 3072 + 200), rig.Trace().color));
    EXPECT_TRUE(ColourNear(*pixels, rig.Expected(600, 2048 + 600), rig.Trace().color));
}

TEST(ScopeStoredSweep, ColourRangeAndSizeChangesKeepItAndANewShapeOfDataDiscardsIt)
{
    const COLORREF changed = RGB(0, 160, 60);
    auto timebase = [](SCOPE_Timebase tb) {
        return [tb](SweepRig& r) { ASSERT_TRUE(SCOPE_SetTimebases(r.scope, &tb, 1)); };
    };
    const struct {
        const char* what;
        std::function<void(SweepRig&)> act;
        bool kept;
    } cases[] = {
        {"colour", [&](SweepRig& r) { ASSERT_TRUE(SCOPE_SetColor(r.scope, SCOPE_COLOR_STORED_SWEEP, changed)); },
         true},
        {"same trace count",
         [](SweepRig& r) {
             SCOPE_Trace t = r.Trace();
             t.color = RGB(0, 0, 200);
             ASSERT_TRUE(SCOPE_SetTraces(r.scope, &t, 1));
         },
         true},
        {"X range", [](SweepRig& r) { ASSERT_TRUE(SCOPE_SetDisplayLimits(r.scope, 100.0f, 700.0f, NULL)); }, true},
        {"window size", [](SweepRig& r) { r.SetDataWidth(420); }, true},
        {"same sweep length", timebase({0.002, 1024}), true},
        {"another trace count",
         [](SweepRig& r) {
             SCOPE_Trace t[2] = {r.Trace(), r.Trace()};
             t[1].position = 1;
             ASSERT_TRUE(SCOPE_SetTraces(r.scope, t, 2));
         },
         false},
        {"another sweep length", timebase({0.001, 512}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SweepRig rig;
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1024));
        ASSERT_TRUE(SCOPE_FreezeLastSweep(rig.scope));
        c.act(rig);
        ASSERT_TRUE(SCOPE_RedrawDisplay(rig.scope));
        EXPECT_EQ(c.kept, rig.Sweep()->GetStoredSweep() != nullptr);
        const COLORREF colour = StoredColour(rig);
        if (c.kept)
            EXPECT_TRUE(ColourNear(*rig.BitmapPixels(), rig.Expected(300, 300), colour));
        else
            EXPECT_EQ(0, CountColour(rig, colour));
    }
}

TEST(ScopePersistentStoredSweep, ASecondFreezeLeavesTheFirstInThePersistentColour)
{
    WholeSweepRig rig(SCOPE_FLAG_PERSISTENT);
    ASSERT_EQ(DisplayClass::PersistentSweep, rig.Display()->Class());
    SCOPE_SetColor(rig.scope, SCOPE_COLOR_PERSISTENT_SWEEP, PERSISTENT);
    const COLORREF stored = StoredColour(rig);
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 2 * 1024));
    ASSERT_TRUE(SCOPE_FreezeLastSweep(rig.scope));   // the second sweep: 1024 + k
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1024 + 300));
    auto pixels = rig.BitmapPixels();
    for (UINT k : {200u, 600u})
        EXPECT_TRUE(ColourNear(*pixels, rig.Expected(k, (int)(1024 + k)), stored)) << k;

    ASSERT_TRUE(SCOPE_FreezeLastSweep(rig.scope));   // the third: 2048 + k
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "a sweep later" : "just frozen");
        pixels = rig.BitmapPixels();
        for (UINT k : {200u, 600u}) {
            EXPECT_TRUE(ColourNear(*pixels, rig.Expected(k, (int)(1024 + k)), PERSISTENT)) << k;
            EXPECT_FALSE(ColourNear(*pixels, rig.Expected(k, (int)(1024 + k)), stored)) << k;
            EXPECT_TRUE(ColourNear(*pixels, rig.Expected(k, (int)(2048 + k)), stored)) << k;
        }
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1024));
    }

    // A freeze that finds no complete sweep leaves the stored one as it was.
    ASSERT_TRUE(SCOPE_ResetAcqCounters(rig.scope));
    EXPECT_FALSE(SCOPE_FreezeLastSweep(rig.scope));
    ASSERT_NE(nullptr, rig.Sweep()->GetStoredSweep());
    EXPECT_EQ(stored, rig.Sweep()->GetStoredSweep()->GetColour());
}

TEST(ScopeStoredSweep, ItKeepsBothSlopesOfItsTimeBasesAcrossARelayout)
{
    WholeSweepRig rig;
    const SCOPE_Timebase two[] = {{0.001, 200}, {0.01, 824}};
    ASSERT_TRUE(SCOPE_SetTimebases(rig.scope, two, 2));
    rig.ShowAll();
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 1024));
    ASSERT_TRUE(SCOPE_FreezeLastSweep(rig.scope));
    const UINT samples[] = {100, 150, 400, 700};
    std::vector<POINT> captured;
    for (UINT k : samples)
        captured.push_back(rig.Expected(k, (int)k));

    // The display goes over to one time base of the same length: the stored sweep stays, and its
    // panes follow the display's at the counter reset and again at the redraw.
    const SCOPE_Timebase one = {0.001, 1024};
    ASSERT_TRUE(SCOPE_SetTimebases(rig.scope, &one, 1));
    ASSERT_NE(nullptr, rig.Sweep()->GetStoredSweep());
    ASSERT_GT(abs(rig.Expected(400, 400).x - captured[2].x), 3);   // the display's own slope differs
    ASSERT_TRUE(SCOPE_RedrawDisplay(rig.scope));
    const auto pixels = rig.BitmapPixels();
    for (size_t i = 0; i < captured.size(); ++i)
        EXPECT_TRUE(ColourNear(*pixels, captured[i], StoredColour(rig))) << samples[i];
}
