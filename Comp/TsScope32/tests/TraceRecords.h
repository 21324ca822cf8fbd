#pragma once
// Trace records for the tests: a named int16 trace with a full-scale range and the same range
// shown, one sample per sequence unless said.
#include <windows.h>

#include <vector>

#include "TsScope32.h"

inline SCOPE_Trace MakeTrace(const char* name, float fullScale = 10.0f, UINT stride = 1, UINT firstValue = 0)
{
    SCOPE_Trace t = {};
    lstrcpynA(t.name, name, sizeof(t.name));
    lstrcpynA(t.units, "V", sizeof(t.units));
    t.stride = stride;
    t.firstValue = firstValue;
    t.lineWidth = 1;
    t.heightShare = 1.0f;
    t.yMax = t.fullScaleMax = fullScale;
    t.yMin = t.fullScaleMin = -fullScale;
    t.scale = 1.0f;
    return t;
}

// n traces "t0", "t1", ... interleaved in one sequence of n values, in host order.
inline std::vector<SCOPE_Trace> MakeTraces(UINT n)
{
    std::vector<SCOPE_Trace> traces;
    for (UINT i = 0; i < n; ++i) {
        char name[8] = "t0";
        name[1] = (char)('0' + i);
        traces.push_back(MakeTrace(name, 10.0f, n, i));
        traces.back().position = (int)i;
    }
    return traces;
}
