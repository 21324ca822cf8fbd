/*
 * Puts the texts and Y ranges of one trace record in order, and tests whether a set of records
 * describes a readable interleaved layout. The two jobs are independent: the repair changes its
 * record in place without looking at the stride, and the check changes nothing.
 */
#include "drawing/TraceRecord.h"

#include <math.h>

namespace {

const float EMPTY_SPAN = 1e-30f;

bool IsEmptySpan(float a, float b)
{
    // The negated >= makes a NaN, and also two equal infinities, count as empty.
    return !(fabsf(a - b) >= EMPTY_SPAN);
}

}  // namespace

void RepairTraceRecord(SCOPE_Trace* trace)
{
    trace->name[sizeof(trace->name) - 1] = '\0';
    trace->units[sizeof(trace->units) - 1] = '\0';
    const bool shownEmpty = IsEmptySpan(trace->yMax, trace->yMin);
    const bool fullEmpty = IsEmptySpan(trace->fullScaleMax, trace->fullScaleMin);
    if (shownEmpty && fullEmpty) {
        trace->yMax = trace->fullScaleMax = 1.0f;
        trace->yMin = trace->fullScaleMin = -1.0f;
    } else if (shownEmpty) {
        trace->yMax = fmaxf(trace->fullScaleMax, trace->fullScaleMin);
        trace->yMin = fminf(trace->fullScaleMax, trace->fullScaleMin);
    } else if (fullEmpty) {
        trace->fullScaleMax = fmaxf(trace->yMax, trace->yMin);
        trace->fullScaleMin = fminf(trace->yMax, trace->yMin);
    }
    if (trace->fullScaleMax < trace->fullScaleMin) {
        const float low = trace->fullScaleMax;
        trace->fullScaleMax = trace->fullScaleMin;
        trace->fullScaleMin = low;
    }
}

BOOL AreTraceRecordsUsable(const SCOPE_Trace* traces, UINT count)
{
    if (count > 0 && !traces)
        return FALSE;
    UINT length[2] = {0, 0};   // int16, float
    for (UINT i = 0; i < count; ++i) {
        const SCOPE_Trace& t = traces[i];
        if (t.stride == 0 || t.firstValue >= t.stride)
            return FALSE;
        UINT& l = length[t.floatData != 0];
        if (t.stride > l)
            l = t.stride;
    }
    for (UINT i = 0; i < count; ++i) {
        // Strides 1, 2 and 4 of one kind pass with length 4; a 3 beside the 4 fails, as 4 % 3 is
        // 1.
        if (length[traces[i].floatData != 0] % traces[i].stride != 0)
            return FALSE;
    }
    return TRUE;
}
