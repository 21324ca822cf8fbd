// Exports of the data flow: rings, drawing, counters, clearing and redraw, pause and updating,
// the erase strategy, sweep counting, the streams' sequence lengths and the event display's
// threshold and pretrigger.
#include "display/ScopeDisplay.h"
#include "TsScope32.h"
#include "window/ScopeWindow.h"

BOOL WINAPI SCOPE_SetDataBuffers(HWND scope, SCOPE_ShortBuffer* shortRing, SCOPE_ShortBuffer* shortRing2,
                                 SCOPE_FloatBuffer* floatRing, SCOPE_FloatBuffer* floatRing2, int count)
{
    // The display decides whether it accepts the rings and the count, and its answer goes back to
    // the caller; without a display it is FALSE.
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        return e.Display()->SetDataBuffers(shortRing, shortRing2, floatRing, floatRing2, count);
    });
}

BOOL WINAPI SCOPE_DrawData(HWND scope, UINT count)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        // Overlays are freed before the new data is drawn. SCOPE_DrawEventData leaves them in
        // place, so the two exports differ in more than the events.
        e.Display()->FreeOverlays();
        return e.Display()->DrawData(count, NULL, 0);
    });
}

BOOL WINAPI SCOPE_DrawEventData(HWND scope, UINT count, const SCOPE_Event* events, UINT eventCount)
{
    // An empty block is refused here, before the display is looked up. SCOPE_DrawData has no such
    // test and leaves a count of 0 to the display.
    if (count == 0)
        return FALSE;
    // Without an event array the event count is forced to 0, so a call with NULL and a count of 5
    // draws as one with no events and nothing is read through the null pointer.
    return ScopeCall(scope, FALSE,
                     [&](CScopeEntry& e) { return e.Display()->DrawData(count, events, events ? eventCount : 0); });
}

BOOL WINAPI SCOPE_FlushData(HWND scope)
{
    return Always(scope, [](CScopeDisplay& d) { d.FlushData(); });
}

BOOL WINAPI SCOPE_SkipData(HWND scope, UINT count)
{
    return Always(scope, [&](CScopeDisplay& d) { d.SkipData(count); });
}

BOOL WINAPI SCOPE_ClearDisplay(HWND scope)
{
    // Overlays and the stored sweep are dropped along with the picture. Calling Clear alone would
    // leave both held by the display.
    return Always(scope, [](CScopeDisplay& d) {
        d.FreeOverlays();
        d.DiscardStoredSweep();
        d.Clear();
    });
}

BOOL WINAPI SCOPE_RedrawDisplay(HWND scope)
{
    return Always(scope, [](CScopeDisplay& d) { d.Redraw(); });
}

BOOL WINAPI SCOPE_ResetAcqCounters(HWND scope)
{
    return Always(scope, [](CScopeDisplay& d) { d.ResetAcqCounters(); });
}

BOOL WINAPI SCOPE_SetPause(HWND scope, BOOL paused)
{
    return Always(scope, [&](CScopeDisplay& d) { d.SetPause(paused); });
}

BOOL WINAPI SCOPE_SetDisplayUpdating(HWND scope, BOOL on)
{
    return Always(scope, [&](CScopeDisplay& d) { d.SetDisplayUpdating(on); });
}

BOOL WINAPI SCOPE_SetFullScreenThreshold(HWND scope, float ms)
{
    // The threshold is in milliseconds, not in sequences or samples.
    return Always(scope, [&](CScopeDisplay& d) { d.SetFullScreenThreshold(ms); });
}

BOOL WINAPI SCOPE_SetEraseStrategy(HWND scope, int strategy)
{
    return Always(scope, [&](CScopeDisplay& d) { d.SetEraseStrategy(strategy); });
}

int WINAPI SCOPE_GetEraseStrategy(HWND scope)
{
    return ScopeCall(scope, 0, [](CScopeEntry& e) { return e.Display()->GetEraseStrategy(); });
}

UINT WINAPI SCOPE_GetSequenceCount(HWND scope)
{
    return ScopeCall(scope, 0u, [](CScopeEntry& e) { return e.Display()->GetSequenceCount(); });
}

UINT WINAPI SCOPE_GetSequencesDrawn(HWND scope)
{
    return ScopeCall(scope, 0u, [](CScopeEntry& e) { return e.Display()->GetSequencesDrawn(); });
}

UINT WINAPI SCOPE_GetSequencesPerSweep(HWND scope)
{
    // The display calls this figure sequences per screen; the export's sweep is the same number.
    return ScopeCall(scope, 0u, [](CScopeEntry& e) { return e.Display()->GetSequencesPerScreen(); });
}

namespace {

// Values per sequence of one stream: the largest stride among its traces (0 without any).
int SequenceLength(HWND scope, bool floats)
{
    // Two int16 traces interleaved in one ring, each with a stride of 2, give 2. The 0 for a
    // missing display equals the 0 for a stream without traces, so a caller can't tell the two
    // apart.
    return ScopeCall(scope, 0, [&](CScopeEntry& e) {
        const CTracePaneList& panes = e.Display()->Panes();
        return (int)(floats ? panes.GetFloatSequenceLength() : panes.GetShortSequenceLength());
    });
}

}  // namespace

// Each length has two names.
int WINAPI SCOPE_GetSeqLength(HWND scope)
{
    // False picks the int16 stream and true the float stream. Both names of a length go through
    // the same helper, so they can't drift apart.
    return SequenceLength(scope, false);
}

int WINAPI SCOPE_GetIntegerSequenceLength(HWND scope)
{
    return SequenceLength(scope, false);
}

int WINAPI SCOPE_GetFloatSeqLength(HWND scope)
{
    return SequenceLength(scope, true);
}

int WINAPI SCOPE_GetFloatSequenceLength(HWND scope)
{
    return SequenceLength(scope, true);
}

BOOL WINAPI SCOPE_SetSweepCount(HWND scope, int count)
{
    // The body returns nothing, so the answer can't say whether the display took the count as
    // given. The same holds for the other setters that go through Always.
    return Always(scope, [&](CScopeDisplay& d) { d.SetSweepCount(count); });
}

BOOL WINAPI SCOPE_SetSweepsPerRun(HWND scope, int count)
{
    return Always(scope, [&](CScopeDisplay& d) { d.SetSweepsPerRun(count); });
}

BOOL WINAPI SCOPE_SetAutoTrigger(HWND scope, BOOL on)
{
    return Always(scope, [&](CScopeDisplay& d) { d.SetAutoTrigger(on); });
}

BOOL WINAPI SCOPE_FreezeLastSweep(HWND scope)
{
    // Unlike its neighbours this one returns the display's own answer, so FALSE can also come from
    // a display that was reached.
    return ScopeCall(scope, FALSE, [](CScopeEntry& e) { return e.Display()->FreezeLastSweep(); });
}

BOOL WINAPI SCOPE_SetEventDisplay(HWND scope, int mode, int trace)
{
    // Neither the mode nor the trace index is checked here; both go to the display as they are.
    return Always(scope, [&](CScopeDisplay& d) { d.SetEventDisplay(mode, trace); });
}

BOOL WINAPI SCOPE_SetThreshold(HWND scope, float value)
{
    // This is how a threshold proposed by the dialog takes effect: the dialog only notifies the
    // host, and the display keeps its old value until the host calls here.
    return Always(scope, [&](CScopeDisplay& d) { d.SetThreshold(value); });
}

BOOL WINAPI SCOPE_CenterThreshold(HWND scope)
{
    return Always(scope, [](CScopeDisplay& d) { d.CenterThreshold(); });
}

BOOL WINAPI SCOPE_SetPretrigger(HWND scope, int samples)
{
    // Counted in samples, while the dialog shows milliseconds: at 0.1 ms per sequence, 30 samples
    // appear there as 3.
    return Always(scope, [&](CScopeDisplay& d) { d.SetPretrigger(samples); });
}
