// The properties record: reading, applying, copying between displays, the defaults, full scale of
// everything and the handle check of the functions with an error field.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <vector>

#include "display/DisplayModes.h"
#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"

namespace {

// What matters is the address, passed as the creation parameter: a display made with it starts as
// a sweep display, one made with NULL as a continuous one. The tests never read the value.
int SweepHost = 1;

std::vector<SCOPE_Trace> TracesOf(HWND scope)
{
    // The vector is sized from the display's own count before the read. Without traces the read is
    // skipped, as there would be no buffer to pass.
    std::vector<SCOPE_Trace> traces((size_t)SCOPE_GetNumTraces(scope));
    if (!traces.empty()) {
        EXPECT_TRUE(SCOPE_GetTraces(scope, traces.data(), 0, (UINT)traces.size()));
    }
    return traces;
}

// ASSERT_TRUE needs a function that returns void. When it fails it ends this helper, not the test
// that called it.
void SetTraces(HWND scope, const std::vector<SCOPE_Trace>& traces)
{
    ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), (int)traces.size()));
}

// Three traces with a look of their own: colours, widths, dots, flags, shares, a zoomed Y range.
std::vector<SCOPE_Trace> StyledTraces()
{
    std::vector<SCOPE_Trace> traces = MakeTraces(3);
    for (UINT i = 0; i < traces.size(); ++i) {
        SCOPE_Trace& t = traces[i];
        // Colour, width and share differ from trace to trace, so records copied in the wrong order
        // would show. The colours, for instance, are 0x102030, 0x204060 and 0x306090.
        t.color = 0x102030 * (i + 1);
        t.lineWidth = 2 + i;
        t.drawDots = i == 1;
        t.heightShare = 1.0f + i;
        t.scale = 0.5f;
        t.offset = 1.0f;
        t.yMax = 4.0f;
        t.yMin = -2.0f;
    }
    // Trace 2 carries both flags so that the reset test can tell them apart: hiding has to go,
    // while keeping on maximize has to stay.
    traces[1].flags = SCOPE_TRACE_KEEP_ON_MAXIMIZE;
    traces[2].flags = SCOPE_TRACE_HIDDEN | SCOPE_TRACE_KEEP_ON_MAXIMIZE;
    return traces;
}

// A display set away from its defaults in every part of the record.
void Restyle(HWND scope, int mode)
{
    ASSERT_TRUE(SCOPE_ChangeMode(scope, mode));
    SCOPE_SetFlags(scope, SCOPE_OP_SET, SCOPE_FLAG_NO_VGRID | SCOPE_FLAG_CLIP | SCOPE_FLAG_XZOOM_CENTRED);
    // Each index gets a colour of its own; index 3, for example, gives red 30, green 225 and blue
    // 64. Both formulas stay within a byte up to index 25.
    for (UINT i = 0; i < SCOPE_COLOR_COUNT; ++i)
        SCOPE_SetColor(scope, i, RGB(10 * i, 255 - 10 * i, 0x40));
    // The font record starts out zeroed, so fields not named here have a known value when fonts
    // are compared byte by byte. A negative height asks for the character height.
    LOGFONTA font = {};
    font.lfHeight = -15;
    font.lfWeight = FW_BOLD;
    lstrcpyA(font.lfFaceName, "Arial");
    SCOPE_SetFont(scope, &font, FALSE);
    SetTraces(scope, StyledTraces());
    SCOPE_SetYAxisWidth(scope, 90);
    const SCOPE_Timebase timebase = {0.25, 800};
    ASSERT_TRUE(SCOPE_SetTimebases(scope, &timebase, 1));
    // SCOPE_MODE_SWEEP is the nonzero mode, so a sweep display gets the limits 100 to 300 and a
    // continuous one 0 to 300.
    SCOPE_SetDisplayLimits(scope, mode ? 100.0f : 0.0f, 300.0f, NULL);
    // DisplayOf is asked again for each call instead of being kept, because a change of mode or
    // flags can give the window a display of another class.
    DisplayOf(scope)->SetEraseStrategy(SCOPE_ERASE_TRIAL);
    // The lock mask names cursors 0 and 1, the visible mask cursors 0 and 2. As the values differ,
    // a mix-up of the two fields would be noticed.
    DisplayOf(scope)->Cursors().SetLockMask(0x3);
    DisplayOf(scope)->Cursors().SetVisibleMask(0x5);
}

// A display's record with its traces; SnapshotOf leaves exactly props.traceCount entries in the
// vector.
struct Snapshot {
    SCOPE_Properties props;
    std::vector<SCOPE_Trace> traces;
};

Snapshot SnapshotOf(HWND scope)
{
    Snapshot s;
    // There is room for 16 traces, more than the tests using this helper set. A display with more
    // would be cut short without an error, since the read fills no more records than it is
    // offered.
    s.traces.resize(16);
    EXPECT_TRUE(SCOPE_GetProperties(scope, &s.props, s.traces.data(), (UINT)s.traces.size(), NULL));
    s.traces.resize(s.props.traceCount);
    return s;
}

// Compares field by field, with whole blocks only for colours, font and traces. The second time
// base is not looked at, because a record read from a display reports just the first; the clone
// test checks both by a separate call.
void ExpectSame(const Snapshot& a, const Snapshot& b)
{
    EXPECT_EQ(a.props.mode, b.props.mode);
    EXPECT_EQ(a.props.flags, b.props.flags);
    EXPECT_EQ(0, memcmp(a.props.colors, b.props.colors, sizeof(a.props.colors)));
    EXPECT_EQ(0, memcmp(&a.props.font, &b.props.font, sizeof(a.props.font)));
    EXPECT_EQ(a.props.yAxisWidth, b.props.yAxisWidth);
    EXPECT_EQ(a.props.timebaseCount, b.props.timebaseCount);
    EXPECT_EQ(a.props.timebases[0].interval, b.props.timebases[0].interval);
    EXPECT_EQ(a.props.timebases[0].count, b.props.timebases[0].count);
    EXPECT_EQ(a.props.xMin, b.props.xMin);
    EXPECT_EQ(a.props.xMax, b.props.xMax);
    EXPECT_EQ(a.props.eraseStrategy, b.props.eraseStrategy);
    EXPECT_EQ(a.props.cursorShowMask, b.props.cursorShowMask);
    EXPECT_EQ(a.props.cursorLockMask, b.props.cursorLockMask);
    // An ASSERT, because the loop below indexes both vectors by the size of the first.
    ASSERT_EQ(a.traces.size(), b.traces.size());
    for (size_t i = 0; i < a.traces.size(); ++i)
        EXPECT_EQ(0, memcmp(&a.traces[i], &b.traces[i], sizeof(SCOPE_Trace))) << "trace " << i;
}

bool IsZero(const void* data, size_t size)
{
    const BYTE* bytes = (const BYTE*)data;
    for (size_t i = 0; i < size; ++i)
        if (bytes[i])
            return false;
    return true;
}

}  // namespace

TEST(ScopeProperties, GetZeroesTheRecordsAndFillsThem)
{
    CScopeHost host(CScopeHost::Made::CreateScope, &SweepHost);
    HWND scope = host.Scope();
    Restyle(scope, SCOPE_MODE_SWEEP);
    const std::vector<SCOPE_Trace> shown = TracesOf(scope);
    ASSERT_EQ(3u, shown.size());

    struct Case {
        bool withTraces;
        UINT maxTraces;
        UINT count;   // the record's trace count
    };
    // With three traces shown, the cases cover more room than needed, too little room, none, and
    // no array at all. In the last one the count must be 0 although a maximum of 5 is given.
    const Case cases[] = {{true, 5, 3}, {true, 2, 2}, {true, 0, 0}, {false, 5, 0}};
    for (const Case& c : cases) {
        SCOPE_Properties props;
        // The fill with 0xCD makes untouched memory recognisable: a byte that was neither set nor
        // zeroed by the call still shows it.
        memset(&props, 0xCD, sizeof(props));
        SCOPE_Trace records[6];
        memset(records, 0xCD, sizeof(records));
        // Success does not touch the error variable, so the -1 set here must still be there after
        // the call.
        int error = -1;
        ASSERT_TRUE(SCOPE_GetProperties(scope, &props, c.withTraces ? records : NULL, c.maxTraces, &error));
        EXPECT_EQ(-1, error);
        EXPECT_EQ(c.count, props.traceCount) << c.maxTraces;
        // Three kinds of record follow one another. With room for 5 and three traces, records 0 to
        // 2 hold the traces, 3 and 4 are zeroed, and 5 lies beyond the stated maximum and must
        // still read 0xCD.
        for (UINT i = 0; i < 6; ++i) {
            if (i < c.count)
                EXPECT_EQ(0, memcmp(&shown[i], &records[i], sizeof(SCOPE_Trace))) << i;
            else if (c.withTraces && i < c.maxTraces)
                EXPECT_TRUE(IsZero(&records[i], sizeof(SCOPE_Trace))) << i;
            else
                EXPECT_EQ(0xCD, ((BYTE*)&records[i])[0]) << "record " << i << " is not the display's";
        }
        // The reserved fields held 0xCD before the call, so finding zeros shows that the record
        // was cleared and not just filled in.
        EXPECT_TRUE(IsZero(props.reserved1, sizeof(props.reserved1)));
        EXPECT_TRUE(IsZero(props.reserved2, sizeof(props.reserved2)));
        EXPECT_EQ(SCOPE_MODE_SWEEP, props.mode);
        EXPECT_EQ(SCOPE_GetFlags(scope), props.flags);
        for (UINT i = 0; i < SCOPE_COLOR_COUNT; ++i)
            EXPECT_EQ(SCOPE_GetColor(scope, i), props.colors[i]) << i;
        EXPECT_EQ(SCOPE_GetYAxisWidth(scope), props.yAxisWidth);
        EXPECT_EQ(-15, props.font.lfHeight);
        EXPECT_STREQ("Arial", props.font.lfFaceName);
        EXPECT_EQ(100.0f, props.xMin);
        EXPECT_EQ(300.0f, props.xMax);
        EXPECT_EQ(1u, props.timebaseCount);
        EXPECT_EQ(0.25, props.timebases[0].interval);
        EXPECT_EQ(800u, props.timebases[0].count);
        EXPECT_EQ(SCOPE_ERASE_TRIAL, props.eraseStrategy);
        EXPECT_EQ(0x3u, props.cursorLockMask);
        EXPECT_EQ(0x5u, props.cursorShowMask);
    }
}

TEST(ScopeProperties, GetReportsOneOfTwoTimeBases)
{
    CScopeHost host(CScopeHost::Made::CreateScope, &SweepHost);
    const SCOPE_Timebase timebases[2] = {{0.1, 100}, {1.0, 924}};
    ASSERT_TRUE(SCOPE_SetTimebases(host.Scope(), timebases, 2));
    SCOPE_Properties props;
    ASSERT_TRUE(SCOPE_GetProperties(host.Scope(), &props, NULL, 0, NULL));
    // The record has space for two time bases, yet the read reports the first alone and leaves the
    // second entry zero. Anyone who needs both must use SCOPE_GetTimebases or
    // SCOPE_CloneProperties.
    EXPECT_EQ(1u, props.timebaseCount);
    EXPECT_EQ(0.1, props.timebases[0].interval);
    EXPECT_EQ(100u, props.timebases[0].count);
    EXPECT_TRUE(IsZero(&props.timebases[1], sizeof(SCOPE_Timebase)));
}

TEST(ScopeProperties, SetOfAnotherDisplaysRecordMakesBothTheSame)
{
    // From a sweep display onto a rolling one, and from a rolling one onto a sweep display.
    struct Case {
        int sourceMode;
        UINT sourceFlags;
    };
    const Case cases[] = {{SCOPE_MODE_SWEEP, 0}, {SCOPE_MODE_CONTINUOUS, SCOPE_FLAG_ROLLING}};
    for (const Case& c : cases) {
        CScopeHost source;
        // The destination starts in the opposite mode: a sweep source meets a display made with
        // NULL, a continuous one meets a display made with the sweep parameter. The call therefore
        // has to change the mode both times.
        CScopeHost destination(CScopeHost::Made::CreateScope, c.sourceMode ? NULL : &SweepHost);
        Restyle(source.Scope(), c.sourceMode);
        // The extra flags come after Restyle, which replaces the whole flag word and would wipe
        // them out.
        SCOPE_SetFlags(source.Scope(), SCOPE_OP_OR, c.sourceFlags);
        SCOPE_SetFlags(destination.Scope(), SCOPE_OP_SET, SCOPE_FLAG_ROLLING);
        // The destination has one trace and the source three, so the call must also change the
        // number of traces.
        SetTraces(destination.Scope(), MakeTraces(1));

        Snapshot record = SnapshotOf(source.Scope());
        int error = 0;
        ASSERT_TRUE(SCOPE_SetProperties(destination.Scope(), &record.props, record.traces.data(), &error));
        EXPECT_EQ(0, error);
        ExpectSame(SnapshotOf(source.Scope()), SnapshotOf(destination.Scope()));
        // Equal records do not yet prove that the window has the right kind of display behind it,
        // since the class depends on mode and flags together.
        EXPECT_EQ(DisplayOf(source.Scope())->Class(), DisplayOf(destination.Scope())->Class());
    }
}

TEST(ScopeProperties, SetRefusesTimeBasesTheDisplayCannotUse)
{
    CScopeHost host(CScopeHost::Made::CreateScope, &SweepHost);
    HWND scope = host.Scope();
    const SCOPE_Timebase good = {0.5, 600};
    ASSERT_TRUE(SCOPE_SetTimebases(scope, &good, 1));
    Snapshot record = SnapshotOf(scope);
    // The counts lie just below and just above the allowed 1 and 2; the largest value would turn
    // into -1 if it were read as a signed number.
    for (UINT count : {0u, 3u, 0xFFFFFFFFu}) {
        SCOPE_Properties props = record.props;
        props.timebaseCount = count;
        // The interval of 7.0 is a marker: if the refused time base were used after all, it would
        // show up in place of 0.5.
        props.timebases[0].interval = 7.0;
        // A count that cannot be used does not make the call fail. It returns TRUE and the display
        // keeps the time base it had.
        EXPECT_TRUE(SCOPE_SetProperties(scope, &props, NULL, NULL));
        SCOPE_Timebase now = {};
        ASSERT_EQ(1, SCOPE_GetNumTimebases(scope)) << count;
        ASSERT_TRUE(SCOPE_GetTimebases(scope, &now, 0, 1));
        EXPECT_EQ(0.5, now.interval) << count;
    }
}

TEST(ScopeProperties, CloneOfADisplayWithoutTracesLeavesNone)
{
    CScopeHost source, destination;
    // The destination starts with two traces, so the clone has to remove them and cannot pass by
    // doing nothing.
    SetTraces(destination.Scope(), MakeTraces(2));
    int error = 0;
    ASSERT_TRUE(SCOPE_CloneProperties(destination.Scope(), source.Scope(), &error));
    EXPECT_EQ(0, error);
    EXPECT_EQ(0, SCOPE_GetNumTraces(destination.Scope()));
}

TEST(ScopeProperties, CloneCarriesBothTimeBasesOfASweep)
{
    // The destination is made without a parameter and so starts as a continuous display; the clone
    // must turn it into a sweep display as well.
    CScopeHost source(CScopeHost::Made::CreateScope, &SweepHost), destination;
    const SCOPE_Timebase timebases[2] = {{0.1, 100}, {1.0, 924}};
    ASSERT_TRUE(SCOPE_SetTimebases(source.Scope(), timebases, 2));
    SetTraces(source.Scope(), StyledTraces());
    SCOPE_SetDisplayLimits(source.Scope(), 50.0f, 600.0f, NULL);

    ASSERT_TRUE(SCOPE_CloneProperties(destination.Scope(), source.Scope(), NULL));
    ASSERT_EQ(2, SCOPE_GetNumTimebases(destination.Scope()));
    SCOPE_Timebase copied[2] = {};
    ASSERT_TRUE(SCOPE_GetTimebases(destination.Scope(), copied, 0, 2));
    EXPECT_EQ(0, memcmp(timebases, copied, sizeof(copied)));
    // The screen is the sum of both time bases, 100 + 924 = 1024 sequences. The duration adds
    // interval times count, 0.1 * 100 + 1.0 * 924 = 934.
    EXPECT_EQ(1024u, DisplayOf(destination.Scope())->GetSequencesPerScreen());
    // The cast is not checked at run time. It relies on the clone having given the destination a
    // sweep display.
    EXPECT_DOUBLE_EQ(934.0, static_cast<CSweepDisplay*>(DisplayOf(destination.Scope()))->GetSweepDuration());
    ExpectSame(SnapshotOf(source.Scope()), SnapshotOf(destination.Scope()));
}

TEST(ScopeProperties, CloneRefusesABadSourceOrDestination)
{
    CScopeHost good, other;
    SetTraces(good.Scope(), MakeTraces(2));
    // The edit control is a real window without a display behind it, so a mere test for an
    // existing window would let it through. As a child of the host window it is destroyed together
    // with it.
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD, 0, 0, 10, 10, good.Window(), NULL, NULL, NULL);
    ASSERT_TRUE(edit);
    struct Case {
        HWND destination, source;
    };
    // In turn: a bad source, a bad destination, both bad, and a null destination with a good
    // source. The first case is the one in which the two traces of the good display could be lost.
    const Case cases[] = {{good.Scope(), edit}, {edit, good.Scope()}, {edit, NULL}, {NULL, other.Scope()}};
    for (const Case& c : cases) {
        int error = 0;
        EXPECT_FALSE(SCOPE_CloneProperties(c.destination, c.source, &error));
        EXPECT_EQ(SCOPE_ERROR_BAD_HANDLE, error);
        EXPECT_EQ(2, SCOPE_GetNumTraces(good.Scope())) << "nothing changed";
    }
}

TEST(ScopeProperties, ResetBringsARollingDisplayBackToTheDefaults)
{
    CScopeHost fresh;   // a new display's look
    CScopeHost host;
    HWND scope = host.Scope();
    Restyle(scope, SCOPE_MODE_CONTINUOUS);
    // The rolling flag has to follow Restyle, which sets the flags afresh. Continuous mode and
    // this flag together give the rolling class that the next line asserts.
    SCOPE_SetFlags(scope, SCOPE_OP_OR, SCOPE_FLAG_ROLLING);
    ASSERT_EQ(DisplayClass::Rolling, DisplayOf(scope)->Class());
    const std::vector<SCOPE_Trace> before = TracesOf(scope);
    // The host's reply to the scale notification is set to 7, and the reset has to pass that
    // number on as its own result.
    host.Answer(SCOPE_NOTIFY_SCALE_CHANGED, 7);
    // The setup sends notifications too, so the list is emptied here and what is found later comes
    // from the reset.
    host.ClearNotifications();

    EXPECT_EQ(7, SCOPE_ResetToDefaults(scope));
    EXPECT_EQ(DisplayClass::Continuous, DisplayOf(scope)->Class());
    EXPECT_EQ(0u, SCOPE_GetFlags(scope));
    EXPECT_GE(host.Count(SCOPE_NOTIFY_CLEARED), 1);
    // The scale notification must come last, after the display has been cleared.
    EXPECT_EQ(SCOPE_NOTIFY_SCALE_CHANGED, host.Notifications().back().code);
    for (UINT i = 0; i < SCOPE_COLOR_COUNT; ++i)
        EXPECT_EQ(SCOPE_GetColor(fresh.Scope(), i), SCOPE_GetColor(scope, i)) << i;
    LOGFONTA font, freshFont;
    ASSERT_TRUE(SCOPE_GetFont(scope, &font));
    ASSERT_TRUE(SCOPE_GetFont(fresh.Scope(), &freshFont));
    EXPECT_EQ(0, memcmp(&freshFont, &font, sizeof(font)));
    // The default width is 12 average characters. It is worked out from the character width after
    // the reset, so it belongs to the default font and not to the bold one set before.
    EXPECT_EQ(12 * DisplayOf(scope)->GetAverageCharWidth(), SCOPE_GetYAxisWidth(scope));
    EXPECT_EQ(SCOPE_ERASE_RUN, DisplayOf(scope)->GetEraseStrategy());

    const std::vector<SCOPE_Trace> after = TracesOf(scope);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ((int)after.size(), SCOPE_GetNumVisibleTraces(scope)) << "the hidden trace is shown again";
    for (size_t i = 0; i < after.size(); ++i) {
        const SCOPE_Trace& b = before[i];
        const SCOPE_Trace& a = after[i];
        EXPECT_STREQ(b.name, a.name);
        EXPECT_STREQ(b.units, a.units);
        EXPECT_EQ(b.scale, a.scale);
        EXPECT_EQ(b.offset, a.offset);
        EXPECT_EQ(b.fullScaleMax, a.fullScaleMax);
        EXPECT_EQ(b.fullScaleMin, a.fullScaleMin);
        EXPECT_EQ(a.fullScaleMax, a.yMax) << "full scale";
        EXPECT_EQ(a.fullScaleMin, a.yMin);
        // A COLORREF keeps blue in its highest used byte, so 0xFF0000 is blue.
        EXPECT_EQ(0xFF0000u, a.color);
        EXPECT_EQ(1u, a.lineWidth);
        EXPECT_EQ(0, a.drawDots);
        // One flag alone survives: trace 2 goes from hidden and kept to kept, trace 1 stays kept.
        EXPECT_EQ(b.flags & SCOPE_TRACE_KEEP_ON_MAXIMIZE, a.flags) << i;
        // The shares 1, 2 and 3 give way to a third for each of the three traces.
        EXPECT_FLOAT_EQ(1.0f / after.size(), a.heightShare) << "equal shares";
    }
}

TEST(ScopeProperties, ResetKeepsEveryTraceOfALargeDisplay)
{
    CScopeHost host(CScopeHost::Made::CreateScope, NULL, 600, 800);
    HWND scope = host.Scope();
    // Forty is well above the handful of traces in the other tests. Their common colour differs
    // from the default, so each record shows for itself that the reset reached it, while the names
    // show that none was lost or moved.
    std::vector<SCOPE_Trace> traces = MakeTraces(40);
    for (SCOPE_Trace& t : traces)
        t.color = 0x123456;
    SetTraces(scope, traces);
    SCOPE_ResetToDefaults(scope);
    const std::vector<SCOPE_Trace> after = TracesOf(scope);
    ASSERT_EQ(40u, after.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_STREQ(traces[i].name, after[i].name);
        EXPECT_EQ(0xFF0000u, after[i].color) << i;
    }
}

TEST(ScopeProperties, FullScaleOfEverythingAnswersWithTheHost)
{
    // By the export and by the context menu's command, in both modes.
    for (void* parameter : {(void*)NULL, (void*)&SweepHost}) {
        for (bool command : {false, true}) {
            // A new display for each of the four combinations, so that none starts out at full
            // scale from the one before.
            CScopeHost host(CScopeHost::Made::CreateScope, parameter);
            HWND scope = host.Scope();
            SetTraces(scope, StyledTraces());
            SCOPE_SetDisplayLimits(scope, 20.0f, 120.0f, NULL);
            host.Answer(SCOPE_NOTIFY_SCALE_CHANGED, 5);
            host.ClearNotifications();
            // The menu command gives no result to check, so this path is judged by the
            // notification and the limits below. The export must hand back the host's reply of 5.
            if (command)
                SendMessageA(scope, WM_COMMAND, 1126, 0);
            else
                EXPECT_EQ(5, SCOPE_FullScaleAllAxis(scope));
            // Three traces and the X axis change together, yet the host hears of it once, with the
            // display's handle as the value.
            EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
            EXPECT_EQ(SCOPE_NOTIFY_SCALE_CHANGED, host.Notifications().back().code);
            EXPECT_EQ((LPARAM)scope, host.Notifications().back().value);
            for (const SCOPE_Trace& t : TracesOf(scope)) {
                EXPECT_EQ(t.fullScaleMax, t.yMax) << t.name;
                EXPECT_EQ(t.fullScaleMin, t.yMin) << t.name;
            }
            // The start value of -1 is no possible result here, so the checks below also show that
            // both limits were written.
            float xMin = -1.0f, xMax = -1.0f;
            SCOPE_GetDisplayLimits(scope, &xMin, &xMax);
            EXPECT_EQ(0.0f, xMin);
            // A continuous display ends at 2000 / 0.1 = 20000, a sweep display at the 512 of its
            // default sweep.
            EXPECT_EQ(parameter ? 512.0f : 2000.0f / 0.1f, xMax) << "two seconds, or the whole sweep";
        }
    }
}

TEST(ScopeProperties, TheHandleCheckRefusesWindowsThatAreNoDisplay)
{
    CScopeHost host;
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD, 0, 0, 10, 10, host.Window(), NULL, NULL, NULL);
    ASSERT_TRUE(edit);
    // A handle that used to be a display is the hardest case, as its value looks like any other.
    // The inner host is told to forget the window, which has already been destroyed behind its
    // back.
    HWND destroyed = NULL;
    {
        CScopeHost gone;
        destroyed = gone.Scope();
        DestroyWindow(destroyed);
        gone.ForgetScope();
    }
    // Windows can give a handle value to a new window later, so the test first makes sure that
    // this one is really dead.
    ASSERT_FALSE(IsWindow(destroyed));

    SCOPE_Properties props = {};
    SCOPE_Trace trace = MakeTrace("a");
    // Each entry fixes the other arguments and leaves the handle and the error pointer open.
    // SCOPE_CloneProperties appears twice, with the bad handle as destination and as source. The
    // entries capture by reference, so the host and both records must outlive them.
    const std::function<BOOL(HWND, int*)> calls[] = {
        [&](HWND w, int* e) { return SCOPE_GetProperties(w, &props, &trace, 1, e); },
        [&](HWND w, int* e) { return SCOPE_SetProperties(w, &props, &trace, e); },
        [&](HWND w, int* e) { return SCOPE_CloneProperties(w, host.Scope(), e); },
        [&](HWND w, int* e) { return SCOPE_CloneProperties(host.Scope(), w, e); },
        [&](HWND w, int* e) { return SCOPE_SerializeToINI(w, "Scope", "ScopeHandleCheck", e); },
        [&](HWND w, int* e) { return SCOPE_LoadValuesFromINI(w, "Scope", "ScopeHandleCheck", e); },
    };
    for (HWND bad : {edit, (HWND)NULL, destroyed}) {
        for (size_t i = 0; i < sizeof(calls) / sizeof(calls[0]); ++i) {
            int error = 0;
            EXPECT_FALSE(calls[i](bad, &error)) << i;
            EXPECT_EQ(SCOPE_ERROR_BAD_HANDLE, error) << i;
            // The same call without an error pointer must refuse as well, and must not write
            // through the null.
            EXPECT_FALSE(calls[i](bad, NULL)) << i;
        }
    }
    // The good display was the partner in both clone entries, so it would show the effect if a
    // refused call had still copied something.
    EXPECT_EQ(0, SCOPE_GetNumTraces(host.Scope())) << "nothing reached the good display";
}
