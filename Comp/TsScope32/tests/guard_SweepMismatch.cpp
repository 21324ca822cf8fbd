// Sweeps whose length differs from the ring's elements, on elements that each end just before a
// page that cannot be read: reading past an element faults, and a drawing loop that never ends
// runs into the program's time-out.
#include "DataRig.h"

namespace {

const SIZE_T PAGE = 4096;

// Two int16 elements of 1024 values, each followed by a PAGE_NOACCESS page.
struct GuardedRing {
    ShortBufferDescriptor d[2] = {};
    void* pages[2] = {};
    GuardedRing()
    {
        const UINT values = 1024;
        for (int i = 0; i < 2; ++i) {
            BYTE* base = (BYTE*)VirtualAlloc(NULL, 2 * PAGE, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
            DWORD old = 0;
            EXPECT_TRUE(base && VirtualProtect(base + PAGE, PAGE, PAGE_NOACCESS, &old));
            pages[i] = base;
            d[i].sampleCount = values;
            d[i].data = (short*)(base + PAGE - values * sizeof(short));
            for (UINT k = 0; k < values; ++k)
                d[i].data[k] = (short)(k + i * values);
            d[i].next = &d[1 - i];
            d[i].previous = &d[1 - i];
        }
    }
    ~GuardedRing()
    {
        for (void* p : pages)
            VirtualFree(p, 0, MEM_RELEASE);
    }
};

}  // namespace

TEST(ScopeSweepGuard, SweepsLongerOrShorterThanTheElementStayInsideIt)
{
    struct Case {
        UINT span, announced;
    } cases[] = {{2048, 2048}, {512, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span);
        DataRig rig;
        ASSERT_TRUE(SCOPE_ChangeMode(rig.scope, SCOPE_MODE_SWEEP));
        const SCOPE_Timebase tb = {0.001, c.span};
        ASSERT_TRUE(SCOPE_SetTimebases(rig.scope, &tb, 1));
        SCOPE_SetFullScreenThreshold(rig.scope, 0.0f);
        GuardedRing ring;
        ASSERT_TRUE(SCOPE_SetDataBuffers(rig.scope, ring.d, NULL, NULL, NULL, 2));
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, c.announced));
        EXPECT_EQ(c.announced, SCOPE_GetSequencesDrawn(rig.scope));
        ASSERT_TRUE(SCOPE_RedrawDisplay(rig.scope));
        SCOPE_SetDataBuffers(rig.scope, NULL, NULL, NULL, NULL, 0);   // before the pages go
    }
}

// A trace whose stride changes under attached rings changes how many sequences an element holds:
// the next DrawData reads only what the elements hold, in both families of display.
TEST(ScopeSweepGuard, AStrideChangedUnderAttachedRingsStaysInsideTheElements)
{
    struct Case {
        int mode;
        bool whole;   // through SCOPE_SetTraces rather than SCOPE_UpdateTrace
        UINT strideBefore, strideAfter;
    } cases[] = {
        {SCOPE_MODE_CONTINUOUS, false, 1, 2}, {SCOPE_MODE_CONTINUOUS, false, 2, 1},
        {SCOPE_MODE_CONTINUOUS, true, 1, 2},  {SCOPE_MODE_SWEEP, false, 1, 2},
        {SCOPE_MODE_SWEEP, false, 2, 1},      {SCOPE_MODE_SWEEP, true, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << (c.whole ? " set" : " update") << " stride "
                                          << c.strideBefore << " -> " << c.strideAfter);
        DataRig rig;
        ASSERT_TRUE(SCOPE_ChangeMode(rig.scope, c.mode));
        const SCOPE_Timebase tb = {0.001, 1000};
        if (c.mode == SCOPE_MODE_SWEEP)
            ASSERT_TRUE(SCOPE_SetTimebases(rig.scope, &tb, 1));
        SCOPE_Trace t = rig.Trace();
        t.stride = c.strideBefore;
        rig.SetTrace(t);
        GuardedRing ring;
        ASSERT_TRUE(SCOPE_SetDataBuffers(rig.scope, ring.d, NULL, NULL, NULL, 2));
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 300));

        t.stride = c.strideAfter;
        if (c.whole)
            ASSERT_TRUE(SCOPE_SetTraces(rig.scope, &t, 1));
        else
            rig.SetTrace(t);
        const UINT perElement = 1024 / c.strideAfter;
        EXPECT_EQ(perElement, rig.Display()->GetSequencesPerBuffer());
        EXPECT_LE(rig.Display()->GetPosition(), perElement);
        ASSERT_TRUE(SCOPE_DrawData(rig.scope, 2 * perElement + 100));
        ASSERT_TRUE(SCOPE_RedrawDisplay(rig.scope));
        SCOPE_SetDataBuffers(rig.scope, NULL, NULL, NULL, NULL, 0);   // before the pages go
    }
}

TEST(ScopeSweepGuard, ContinuousDrawingAfterAWiderStrideStaysInsideTheElements)
{
    // A stride widened after the rings were set: 4 leaves 256 sequences an element, 2048 none.
    for (UINT stride : {4u, 2048u}) {
        SCOPED_TRACE(stride);
        DataRig rig;
        GuardedRing ring;
        ASSERT_TRUE(SCOPE_SetDataBuffers(rig.scope, ring.d, NULL, NULL, NULL, 2));
        SCOPE_Trace t = rig.Trace();
        t.stride = stride;
        rig.SetTrace(t);
        SCOPE_DrawData(rig.scope, 1000);
        SCOPE_DrawData(rig.scope, 1000);
        ASSERT_TRUE(SCOPE_RedrawDisplay(rig.scope));
        SCOPE_SetDataBuffers(rig.scope, NULL, NULL, NULL, NULL, 0);   // before the pages go
    }
}
