// Traces, time bases and X limits through the DLL's exports: records, floats and doubles pass
// the calling convention intact.
#include <gtest/gtest.h>

#include "ScopeTestKit.h"
#include "TraceRecords.h"

TEST(DllTraces, RecordsAndTheXRangePassThroughTheExports)
{
    int sweep = 1;
    CScopeHost host(CScopeHost::Made::CreateScope, &sweep);
    HWND scope = host.Scope();
    std::vector<SCOPE_Trace> traces = MakeTraces(3);
    ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), 3));
    ASSERT_TRUE(SCOPE_ShowTrace(scope, 0, FALSE));
    SCOPE_Trace out[3];
    ASSERT_TRUE(SCOPE_GetTraces(scope, out, 0, 3));
    EXPECT_STREQ("t1", out[0].name);
    EXPECT_STREQ("t0", out[2].name);
    EXPECT_EQ(2, SCOPE_GetNumVisibleTraces(scope));
    traces[1].stride = 0;
    EXPECT_FALSE(SCOPE_UpdateTrace(scope, 0, &traces[1]));

    const SCOPE_Timebase timebases[2] = {{0.1, 100}, {1.0, 924}};
    ASSERT_TRUE(SCOPE_SetTimebases(scope, timebases, 2));
    EXPECT_DOUBLE_EQ(60.0, SCOPE_SequencesToMS(scope, 150.0f));
    EXPECT_DOUBLE_EQ(150.0, SCOPE_MStoSequences(scope, 60.0f));
    ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 1000.0f, 2000.0f, NULL));
    float xMin = 0, xMax = 0;
    ASSERT_TRUE(SCOPE_GetDisplayLimits(scope, &xMin, &xMax));
    EXPECT_EQ(24.0f, xMin);
    EXPECT_EQ(1024.0f, xMax);

    ASSERT_TRUE(SCOPE_ChangeMode(scope, SCOPE_MODE_CONTINUOUS));
    int error = 0;
    ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 5.0f, 12.0f, &error));
    EXPECT_FALSE(SCOPE_SetDisplayLimits(scope, 5.0f, 12.0f, &error));
    EXPECT_EQ(SCOPE_ERROR_X_ZOOM_IN, error);
    EXPECT_FALSE(SCOPE_SetDisplayLimits((HWND)0x1234, 5.0f, 12.0f, &error));
    EXPECT_EQ(SCOPE_ERROR_BAD_HANDLE, error);
}
