// Time bases, conversions and the X display limits of both modes.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "display/DisplayModes.h"
#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"

namespace {

// Tests how a display converts between sequences and milliseconds, and how it accepts, adjusts or
// refuses a requested X range. Values go in through the exported calls or menu commands and are
// read back as limits, span, scroll bar settings and notifications. The two modes differ: a
// continuous display shows a span starting at 0, while a sweep keeps its range inside the length
// given by its time bases. The expected limits count sequences from 0, so a screen of 512 ends at
// 511 in continuous mode, whereas a whole sweep of 1024 ends at 1024.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

struct Limits {
    // Start values no test expects, so a read that writes nothing can't pass for a limit of 0.
    float xMin = -1.0f, xMax = -1.0f;
};

Limits LimitsOf(HWND scope)
{
    Limits l;
    EXPECT_TRUE(SCOPE_GetDisplayLimits(scope, &l.xMin, &l.xMax));
    return l;
}

// A display whose data area is `width` pixels wide.
void SetDataWidth(HWND scope, int width)
{
    RECT frame;
    GetWindowRect(scope, &frame);
    const RECT data = DisplayOf(scope)->GetDataRect();
    // Changes the frame by the difference between the wanted and the present data width, on the
    // premise that everything beside the data area keeps its width. A frame of 500 with 420 of
    // data becomes 480 for a width of 400.
    MoveWindow(scope, 0, 0, frame.right - frame.left + width - (data.right - data.left), frame.bottom - frame.top,
               TRUE);
}

// The address selects a sweep display when passed as the host's mode argument; NULL selects a
// continuous one.
int SweepHost = 1;

}  // namespace

TEST(DisplayXRange, TwoTimeBasesConvertBothWays)
{
    CScopeHost host(CScopeHost::Made::CreateScope, &SweepHost);
    HWND scope = host.Scope();
    const SCOPE_Timebase timebases[2] = {{0.1, 100}, {1.0, 924}};
    ASSERT_TRUE(SCOPE_SetTimebases(scope, timebases, 2));
    EXPECT_EQ(2, SCOPE_GetNumTimebases(scope));
    // The first 100 sequences take 10 ms and the other 50 take 1 ms each, giving 60. The next line
    // goes the same way back.
    EXPECT_DOUBLE_EQ(60.0, SCOPE_SequencesToMS(scope, 150.0f));
    EXPECT_DOUBLE_EQ(150.0, SCOPE_MStoSequences(scope, 60.0f));
    // Past the end both conversions stop at the sweep's length: 100 * 0.1 + 924 * 1.0 = 934 ms, or
    // 1024 sequences.
    EXPECT_DOUBLE_EQ(934.0, SCOPE_SequencesToMS(scope, 5000.0f));
    EXPECT_DOUBLE_EQ(1024.0, SCOPE_MStoSequences(scope, 5000.0f));
    EXPECT_DOUBLE_EQ(5.0, SCOPE_SequencesToMS(scope, 50.0f));

    SCOPE_Timebase out[2] = {};
    // Two entries starting at index 1 would pass the end of the list.
    EXPECT_FALSE(SCOPE_GetTimebases(scope, out, 1, 2));
    ASSERT_TRUE(SCOPE_GetTimebases(scope, out, 0, 2));
    EXPECT_EQ(924u, out[1].count);
    EXPECT_EQ(1024u, DisplayOf(scope)->GetSequencesPerScreen());
    EXPECT_DOUBLE_EQ(934.0, static_cast<CSweepDisplay*>(DisplayOf(scope))->GetSweepDuration());
    EXPECT_EQ(1024u / 64, static_cast<CSweepDisplay*>(DisplayOf(scope))->GetAutozeroWait());
}

TEST(DisplayXRange, UnusableTimeBasesAreRefused)
{
    CScopeHost host(CScopeHost::Made::CreateScope, &SweepHost);
    HWND scope = host.Scope();
    // Installed first, so that a refused call which had already changed something would show up in
    // the checks after each case.
    const SCOPE_Timebase good = {0.2, 300};
    ASSERT_TRUE(SCOPE_SetTimebases(scope, &good, 1));
    struct Case {
        double interval;
        int count;
    };
    // The first four cases have a bad interval with a valid count, the last three a good interval
    // with a bad count, so each case has a single reason to fail.
    const Case cases[] = {{0.0, 1}, {-0.1, 1}, {INF, 1}, {NaN, 1}, {0.1, 0}, {0.1, 3}, {0.1, -1}};
    for (const Case& c : cases) {
        const SCOPE_Timebase bad[3] = {{0.1, 10}, {c.interval, 10}, {0.1, 10}};
        // A count of 1 passes the entry with the case's interval directly; the other counts start
        // at the first of the three entries.
        EXPECT_FALSE(SCOPE_SetTimebases(scope, c.count == 1 ? &bad[1] : bad, c.count)) << c.interval;
        SCOPE_Timebase out = {};
        ASSERT_EQ(1, SCOPE_GetNumTimebases(scope));
        ASSERT_TRUE(SCOPE_GetTimebases(scope, &out, 0, 1));
        EXPECT_EQ(0.2, out.interval);
        EXPECT_EQ(300u, out.count);
    }
    EXPECT_FALSE(SCOPE_SetTimebases(scope, NULL, 1));
}

TEST(DisplayXRange, ContinuousSpanStopsAtItsLimits)
{
    CScopeHost host;
    HWND scope = host.Scope();
    // A fresh display keeps its screen of 512 sequences.
    EXPECT_EQ(0.0f, LimitsOf(scope).xMin);
    // The upper limit is the last sequence shown, so 512 sequences end at 511.
    EXPECT_EQ(511.0f, LimitsOf(scope).xMax);
    // Fixes the width, because the widest span is checked as a number: 8e7 is 200000 sequences for
    // each of 400 columns.
    SetDataWidth(scope, 400);
    ASSERT_EQ(400, DisplayOf(scope)->GetDataRect().right - DisplayOf(scope)->GetDataRect().left);
    host.ClearNotifications();

    int error = 0;
    // A request past the limit succeeds as long as it still changes the span. Repeating it at the
    // limit fails with an error code and sends no notification.
    ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 0.0f, 1e9f, &error));
    EXPECT_EQ(0.0f, LimitsOf(scope).xMin);
    EXPECT_EQ(8e7f, LimitsOf(scope).xMax);
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_XSPAN_CHANGED));
    EXPECT_FALSE(SCOPE_SetDisplayLimits(scope, 0.0f, 1e9f, &error));
    EXPECT_EQ(SCOPE_ERROR_X_ZOOM_OUT, error);
    EXPECT_EQ(8e7f, LimitsOf(scope).xMax);
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_XSPAN_CHANGED));

    ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 5.0f, 12.0f, &error));
    // 5 to 12 covers fewer sequences than the smallest screen of 11, so the span is widened and
    // shown as 0 to 10.
    EXPECT_EQ(11u, DisplayOf(scope)->GetSequencesPerScreen());
    EXPECT_EQ(10.0f, LimitsOf(scope).xMax);
    EXPECT_EQ(2, host.Count(SCOPE_NOTIFY_XSPAN_CHANGED));
    EXPECT_FALSE(SCOPE_SetDisplayLimits(scope, 5.0f, 12.0f, &error));
    EXPECT_EQ(SCOPE_ERROR_X_ZOOM_IN, error);
    EXPECT_EQ(11u, DisplayOf(scope)->GetSequencesPerScreen());
    EXPECT_EQ(2, host.Count(SCOPE_NOTIFY_XSPAN_CHANGED));
}

TEST(DisplayXRange, RollingColumnsFollowTheSpan)
{
    CScopeHost host;
    HWND scope = host.Scope();
    SetDataWidth(scope, 400);
    SCOPE_SetFlags(scope, SCOPE_OP_OR, SCOPE_FLAG_ROLLING);
    // Cast after the flag is set, since that is what puts a rolling display behind the window; the
    // check below fails if it did not.
    CRollingDisplay* rolling = dynamic_cast<CRollingDisplay*>(DisplayOf(scope));
    ASSERT_TRUE(rolling);
    ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 0.0f, 8000.0f, NULL));
    // 0 to 8000 is 8001 sequences; 8001 / 400 gives 20 in whole numbers, plus 1 makes 21. The 101
    // sequences below give 0 + 1, so a column never falls to zero sequences.
    EXPECT_EQ(8001u / 400 + 1, rolling->GetSequencesPerColumn());
    ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 0.0f, 100.0f, NULL));
    EXPECT_EQ(1u, rolling->GetSequencesPerColumn());
}

TEST(DisplayXRange, NonFiniteLimitsAndZoomFactorsChangeNothing)
{
    for (void* mode : {(void*)NULL, (void*)&SweepHost}) {
        CScopeHost host(CScopeHost::Made::CreateScope, mode);
        HWND scope = host.Scope();
        ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 100.0f, 300.0f, NULL));
        // Read back instead of assumed, because a display may adjust the limits it is given.
        const Limits before = LimitsOf(scope);
        host.ClearNotifications();
        int error = 0;
        for (float bad : {NaN, INF, -INF}) {
            EXPECT_FALSE(SCOPE_SetDisplayLimits(scope, bad, 10.0f, &error));
            EXPECT_FALSE(SCOPE_SetDisplayLimits(scope, 0.0f, bad, &error));
            EXPECT_FALSE(SCOPE_XAxisAdjustZoom(scope, bad));
        }
        EXPECT_FALSE(SCOPE_XAxisAdjustZoom(scope, 0.0f));
        EXPECT_FALSE(SCOPE_XAxisAdjustZoom(scope, -2.0f));
        // The refused limits leave the error code untouched, unlike the zoom limits of a
        // continuous display.
        EXPECT_EQ(0, error);
        EXPECT_EQ(before.xMin, LimitsOf(scope).xMin);
        EXPECT_EQ(before.xMax, LimitsOf(scope).xMax);
        EXPECT_TRUE(host.Notifications().empty());
    }
}

TEST(DisplayXRange, ZoomCommandsAndFullScale)
{
    CScopeHost host;
    HWND scope = host.Scope();
    ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 0.0f, 1000.0f, NULL));
    SendMessageA(scope, WM_COMMAND, 1224, 0);
    // Command 1224 halves the span and 1225 doubles it again.
    EXPECT_EQ(500.0f, LimitsOf(scope).xMax);
    SendMessageA(scope, WM_COMMAND, 1225, 0);
    EXPECT_EQ(1000.0f, LimitsOf(scope).xMax);
    SCOPE_SetFlags(scope, SCOPE_OP_OR, SCOPE_FLAG_XZOOM_CENTRED);
    EXPECT_TRUE(SCOPE_XAxisAdjustZoom(scope, 0.5f));   // 1000 about its centre: -500 to 1500
    // A factor below 1 widens the view, so 1000 / 0.5 = 2000. The continuous display keeps the new
    // width but starts it at 0.
    EXPECT_EQ(2000.0f, LimitsOf(scope).xMax);
    SendMessageA(scope, WM_COMMAND, 1226, 0);   // two seconds at 0.1 ms
    EXPECT_EQ(20000.0f, LimitsOf(scope).xMax);
    // The X spinner: codes 1 and 11 zoom in, 2 and 12 out.
    SCOPE_SetFlags(scope, SCOPE_OP_ANDNOT, SCOPE_FLAG_XZOOM_CENTRED);
    HWND spinner = DisplayOf(scope)->GetChild(CScopeDisplay::ID_XSPINNER);
    const struct {
        WORD code;
        float xMax;
    } codes[] = {{1, 10000}, {11, 5000}, {2, 10000}, {12, 20000}, {3, 20000}};
    // Each code works on the span left by the one before: 20000, 10000, 5000, 10000, 20000. The
    // order matters, and code 3 changes nothing.
    for (const auto& c : codes) {
        // Built as a control would send it, with the control's id in the low word, the code in the
        // high word and its window in the last argument.
        SendMessageA(scope, WM_COMMAND, MAKEWPARAM(CScopeDisplay::ID_XSPINNER, c.code), (LPARAM)spinner);
        EXPECT_EQ(c.xMax, LimitsOf(scope).xMax) << c.code;
    }
}

// A sweep of 1024 sequences.
TEST(DisplayXRange, SweepLimitsStayInsideTheSweep)
{
    CScopeHost host(CScopeHost::Made::CreateScope, &SweepHost);
    HWND scope = host.Scope();
    const SCOPE_Timebase timebase = {0.1, 1024};
    ASSERT_TRUE(SCOPE_SetTimebases(scope, &timebase, 1));
    struct Case {
        float xMin, xMax;
        float wantMin, wantMax;
    };
    // A range that sticks out is moved before it is cut: 1000 to 2000 keeps its span of 1000 and
    // becomes 24 to 1024, and -50 to 100 becomes 0 to 150. Just 0 to 5000, longer than the sweep,
    // loses part of its span.
    const Case cases[] = {
        {1000, 2000, 24, 1024},   // the span moved inside
        {7, 7, 0, 1024},          // equal: the whole sweep
        {-50, 100, 0, 150},
        {300, 303, 300, 310},     // at least 10
        {0, 5000, 0, 1024},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SCOPE_SetDisplayLimits(scope, c.xMin, c.xMax, NULL));
        EXPECT_EQ(c.wantMin, LimitsOf(scope).xMin) << c.xMin;
        EXPECT_EQ(c.wantMax, LimitsOf(scope).xMax) << c.xMin;
    }
    host.ClearNotifications();
    ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 512.0f, 768.0f, NULL));
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_XSPAN_CHANGED));
    // The same limits succeed again, but no second notification goes out because the span didn't
    // change.
    ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 512.0f, 768.0f, NULL));
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_XSPAN_CHANGED));

    // 25.6 ms shown of 102.4 ms, in units of 1.28 ms.
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(DisplayOf(scope)->GetChild(CScopeDisplay::ID_HSCROLL), SB_CTL, &info));
    EXPECT_EQ(0, info.nMin);
    // 102.4 / 1.28 makes 80 units, numbered 0 to 79. The page is 25.6 / 1.28 = 20, and the start
    // at 51.2 ms is unit 40.
    EXPECT_EQ(79, info.nMax);
    EXPECT_EQ(20u, info.nPage);
    EXPECT_EQ(40, info.nPos);
    EXPECT_TRUE(DisplayOf(scope)->IsPartialSweepShown());
    EXPECT_TRUE(SCOPE_FullScaleXAxis(scope));
    EXPECT_FALSE(DisplayOf(scope)->IsPartialSweepShown());
}

TEST(DisplayXRange, ASweepOfNoSequencesReadsAndDragsToSequenceZero)
{
    // Its limits are 0..0, so every column maps to NaN: the readout said -2147483648 samples.
    CScopeHost host(CScopeHost::Made::CreateScope, &SweepHost);
    HWND scope = host.Scope();
    const SCOPE_Trace t = MakeTrace("t0");
    ASSERT_TRUE(SCOPE_SetTraces(scope, &t, 1));
    // A time base may hold zero sequences, though the list itself may not be empty.
    const SCOPE_Timebase empty = {0.1, 0};
    ASSERT_TRUE(SCOPE_SetTimebases(scope, &empty, 1));
    ASSERT_TRUE(SCOPE_SetEventDisplay(scope, 3, 0));
    CScopeDisplay* display = DisplayOf(scope);
    const RECT& pane = display->Panes().GetPane(0)->GetRect();
    const int x = (pane.left + pane.right) / 2, y = (pane.top + pane.bottom) / 2;
    host.ClearNotifications();

    ASSERT_TRUE(display->ShowPositionReadout(x, y));
    // Stops the test before the first text is read from an empty list.
    ASSERT_EQ(1u, host.StatusTexts().size());
    EXPECT_NE(std::string::npos, host.StatusTexts()[0].find("x=0 ms (0 samples)")) << host.StatusTexts()[0];
    display->OnPretriggerDragged(x);
    ASSERT_EQ(1, host.Count(SCOPE_NOTIFY_PRETRIGGER_SET));
    // Dragging also has to turn the unusable column into sequence 0 before the host is told.
    EXPECT_EQ(0, host.Notifications().back().value);
}

// A buffer of 512 sequences holds the screen; 50 ms is the threshold at 0.1 ms per sequence.
TEST(DisplayXRange, FullScreenUpdateFollowsTheScreen)
{
    CScopeHost host;
    HWND scope = host.Scope();
    ASSERT_EQ(512u, DisplayOf(scope)->GetSequencesPerBuffer());
    struct Case {
        UINT flags;
        float xMax;
        BOOL on;
    };
    // 0 to 500 is 501 sequences, or 50.1 ms, just over the threshold. The flag lifts that
    // threshold but not the buffer's size, so 1001 sequences still switch it off, and the opposite
    // flag wins even for a short screen.
    const Case cases[] = {
        {0, 100, TRUE},                                 // 10.1 ms
        {0, 500, FALSE},                                // 50.1 ms
        {SCOPE_FLAG_FULL_SCREEN_UPDATE, 500, TRUE},
        {SCOPE_FLAG_FULL_SCREEN_UPDATE, 1000, FALSE},   // more than a buffer
        {SCOPE_FLAG_NO_FULL_SCREEN_UPDATE, 100, FALSE},
    };
    for (const Case& c : cases) {
        SCOPE_SetFlags(scope, SCOPE_OP_SET, c.flags);
        ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 0.0f, c.xMax, NULL));
        EXPECT_EQ(c.on, DisplayOf(scope)->IsFullScreenActive()) << c.flags << " " << c.xMax;
    }
}

TEST(DisplayXRange, XAxisUnitsAreKept)
{
    CScopeHost host;
    SCOPE_SetXAxisUnits(host.Scope(), "s");
    char units[8] = "";
    // The call returns the caller's own buffer, so it can be used directly in an expression.
    EXPECT_EQ(units, SCOPE_GetXAxisUnits(host.Scope(), units, sizeof(units)));
    EXPECT_STREQ("s", units);
    // The mode change puts a new display object behind the window, and the units have to be
    // carried over to it.
    ASSERT_TRUE(SCOPE_ChangeMode(host.Scope(), SCOPE_MODE_SWEEP));
    // Two bytes are just enough for the one letter and its terminator.
    EXPECT_STREQ("s", SCOPE_GetXAxisUnits(host.Scope(), units, 2));
}
