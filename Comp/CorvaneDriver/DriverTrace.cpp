#include "DriverTrace.h"

#include <string.h>

#include <algorithm>

#include "Trace.h"

namespace {
int s_traceLevel = 1;
}

void TSC_TraceAtLevel(UINT level, const char* text)
{
    // Every command writes several lines: they are not even built while nothing hears them.
    if (s_traceLevel != 0 && INT64(level) <= s_traceLevel && TSU_TraceIsHeard())
        TSU_TraceText(text);
}

bool TSC_TracePadded(UINT level, const char* text, UINT width)
{
    char line[512];
    size_t length = text != NULL ? strlen(text) : 0;
    // Callers use small column widths; a larger one is cut to the line buffer.
    size_t columns = std::min<size_t>(width, sizeof(line) - 1);
    size_t kept = std::min(length, columns);
    if (kept > 0)
        memcpy(line, text, kept);
    memset(line + kept, ' ', columns - kept);
    line[columns] = '\0';
    TSC_TraceAtLevel(level, line);
    return length <= width;
}

void TSC_SetTraceLevel(int level)
{
    s_traceLevel = level;
}

int TSC_GetTraceLevel()
{
    return s_traceLevel;
}
