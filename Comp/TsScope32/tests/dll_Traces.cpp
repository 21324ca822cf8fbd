// Traces, time bases and X limits through the DLL's exports: records, floats and doubles pass
// the calling convention intact; the streams' sequence lengths follow the traces.
#include <gtest/gtest.h>

#include "ScopeTestKit.h"
#include "TraceRecords.h"

// The tests pass trace records, time bases and limits through the exports and read them back. The
// later ones follow the sequence length of the int16 and float streams, which is the largest
// stride among a stream's traces and 0 for a stream without any, while traces are set, updated or
// refused. ExpectLengths does that check for all of them.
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
    // Hiding t0 moved it behind the visible traces, so the order is now t1, t2, t0.
    EXPECT_STREQ("t1", out[0].name);
    EXPECT_STREQ("t0", out[2].name);
    EXPECT_EQ(2, SCOPE_GetNumVisibleTraces(scope));
    // A stride of 0 is refused.
    traces[1].stride = 0;
    EXPECT_FALSE(SCOPE_UpdateTrace(scope, 0, &traces[1]));

    const SCOPE_Timebase timebases[2] = {{0.1, 100}, {1.0, 924}};
    ASSERT_TRUE(SCOPE_SetTimebases(scope, timebases, 2));
    // The first 100 sequences last 0.1 ms each and the other 50 last 1 ms each: 10 + 50 = 60 ms.
    EXPECT_DOUBLE_EQ(60.0, SCOPE_SequencesToMS(scope, 150.0f));
    EXPECT_DOUBLE_EQ(150.0, SCOPE_MStoSequences(scope, 60.0f));
    ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 1000.0f, 2000.0f, NULL));
    float xMin = 0, xMax = 0;
    ASSERT_TRUE(SCOPE_GetDisplayLimits(scope, &xMin, &xMax));
    // The sweep has 100 + 924 = 1024 sequences. The range asked for, 1000 to 2000, ends beyond it,
    // so it keeps its width of 1000 and moves back to 24 to 1024.
    EXPECT_EQ(24.0f, xMin);
    EXPECT_EQ(1024.0f, xMax);

    ASSERT_TRUE(SCOPE_ChangeMode(scope, SCOPE_MODE_CONTINUOUS));
    int error = 0;
    ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 5.0f, 12.0f, &error));
    EXPECT_FALSE(SCOPE_SetDisplayLimits(scope, 5.0f, 12.0f, &error));
    EXPECT_EQ(SCOPE_ERROR_X_ZOOM_IN, error);
    // A value that is no window handle is reported through the error code as well as the result.
    EXPECT_FALSE(SCOPE_SetDisplayLimits((HWND)0x1234, 5.0f, 12.0f, &error));
    EXPECT_EQ(SCOPE_ERROR_BAD_HANDLE, error);
}

namespace {

SCOPE_Trace StreamTrace(UINT stride, UINT firstValue, bool floats)
{
    SCOPE_Trace t = MakeTrace(floats ? "f" : "s", 10.0f, stride, firstValue);
    t.floatData = floats;
    return t;
}

// Both names of each stream's length answer the same; the first two read the int16 stream.
typedef int(WINAPI* LengthExport)(HWND);
const struct {
    const char* name;
    LengthExport get;
    bool floats;
} kLengthExports[] = {
    {"SCOPE_GetSeqLength", SCOPE_GetSeqLength, false},
    {"SCOPE_GetIntegerSequenceLength", SCOPE_GetIntegerSequenceLength, false},
    {"SCOPE_GetFloatSeqLength", SCOPE_GetFloatSeqLength, true},
    {"SCOPE_GetFloatSequenceLength", SCOPE_GetFloatSequenceLength, true},
};

// The text in `when` goes into the failure message, because one test calls this for many states.
void ExpectLengths(HWND scope, int shorts, int floats, const std::string& when)
{
    for (const auto& e : kLengthExports)
        EXPECT_EQ(e.floats ? floats : shorts, e.get(scope)) << e.name << ", " << when;
}

}  // namespace

TEST(DllTraces, SequenceLengthsAreTheLargestStrideOfEachStream)
{
    const struct {
        const char* what;
        std::vector<SCOPE_Trace> traces;
        // The lengths expected of the int16 and the float stream. Strides of one stream do not add
        // up: 6, 3 and 2 give 6.
        int shorts, floats;
    } cases[] = {
        {"no traces", {}, 0, 0},
        {"two int16 of stride 2 and a float of stride 3",
         {StreamTrace(2, 0, false), StreamTrace(2, 1, false), StreamTrace(3, 0, true)}, 2, 3},
        {"int16 of strides 1 and 4", {StreamTrace(1, 0, false), StreamTrace(4, 3, false)}, 4, 0},
        {"floats of strides 6, 3 and 2",
         {StreamTrace(6, 5, true), StreamTrace(3, 0, true), StreamTrace(2, 1, true)}, 0, 6},
    };
    for (int mode : {SCOPE_MODE_CONTINUOUS, SCOPE_MODE_SWEEP}) {
        CScopeHost host;
        HWND scope = host.Scope();
        ASSERT_TRUE(SCOPE_ChangeMode(scope, mode));
        ExpectLengths(scope, 0, 0, "a new display");
        // The cases run on one display, so each also shows that the lengths left by the case
        // before are replaced.
        for (const auto& c : cases) {
            const std::string when = std::string(c.what) + ", mode " + std::to_string(mode);
            ASSERT_TRUE(SCOPE_SetTraces(scope, c.traces.data(), (int)c.traces.size())) << when;
            ExpectLengths(scope, c.shorts, c.floats, when);
            // A replaced object keeps the traces and their lengths.
            SCOPE_SetFlags(scope, SCOPE_OP_XOR, SCOPE_FLAG_ROLLING | SCOPE_FLAG_PERSISTENT);
            ExpectLengths(scope, c.shorts, c.floats, when + ", object replaced");
        }
    }
}

TEST(DllTraces, SequenceLengthsFollowAnUpdatedTrace)
{
    CScopeHost host;
    HWND scope = host.Scope();
    SCOPE_Trace traces[] = {StreamTrace(2, 0, false), StreamTrace(2, 1, false), StreamTrace(3, 0, true)};
    for (int i = 0; i < 3; ++i)
        traces[i].position = i;   // an update keeps each trace in its place
    ASSERT_TRUE(SCOPE_SetTraces(scope, traces, 3));
    // Each step builds on the one before. After the first, the int16 strides are 4 and 2, giving
    // 4; the third brings them back to 2 and 2. The last leaves no float trace, so that length
    // drops to 0 while the int16 one stays 2, the new stride being only 1.
    const struct {
        UINT index;
        SCOPE_Trace trace;
        int shorts, floats;
    } steps[] = {
        {0, StreamTrace(4, 0, false), 4, 3},   // an int16 stride grows
        {2, StreamTrace(6, 2, true), 4, 6},    // the float stride grows
        {0, StreamTrace(2, 0, false), 2, 6},   // and shrinks back
        {2, StreamTrace(1, 0, false), 2, 0},   // the float trace becomes int16
    };
    for (const auto& s : steps) {
        const std::string when = "trace " + std::to_string(s.index) + " of stride " + std::to_string(s.trace.stride);
        SCOPE_Trace trace = s.trace;
        trace.position = (int)s.index;
        ASSERT_TRUE(SCOPE_UpdateTrace(scope, s.index, &trace)) << when;
        ExpectLengths(scope, s.shorts, s.floats, when);
    }
    // A refused record changes nothing.
    const SCOPE_Trace bad = StreamTrace(3, 0, false);   // 3 does not divide the other trace's 2
    EXPECT_FALSE(SCOPE_UpdateTrace(scope, 0, &bad));
    // The lengths are still those of the last step.
    ExpectLengths(scope, 2, 0, "a refused update");
}

TEST(DllTraces, SequenceLengthsOfAHandleThatIsNoDisplayAreZero)
{
    CScopeHost host;
    // A real window of another class, beside NULL and a value that is no window: all three must
    // answer 0 for both streams.
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, host.Window(), NULL, NULL, NULL);
    ASSERT_NE(nullptr, edit);
    for (HWND window : {edit, (HWND)NULL, (HWND)0x1234})
        ExpectLengths(window, 0, 0, "not a display");
    DestroyWindow(edit);
}
