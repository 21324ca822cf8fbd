// The properties sheet's working copies.
#include "dialogs/PropertySheetData.h"

#include <algorithm>
#include <new>

// Fills the sheet's working copies from the display, then sorts the traces and renumbers their
// positions without gaps. The active trace's position is noted before sorting, since its host
// index no longer fits afterwards.
BOOL CScopeSheetData::Load(HWND display)
{
    scope = display;
    flags = initialFlags = SCOPE_GetFlags(display);
    for (UINT i = 0; i < 11; ++i)
        colors[i] = SCOPE_GetColor(display, i);
    const int count = SCOPE_GetNumTraces(display);
    try {
        traces.assign(count > 0 ? (size_t)count : 0, SCOPE_Trace());
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    if (!traces.empty() && !SCOPE_GetTraces(display, traces.data(), 0, (UINT)traces.size()))
        return FALSE;
    // The active trace is a host index; it is found again in position order.
    const int active = SCOPE_GetActiveTrace(display);
    const int activePosition = active >= 0 && active < count ? traces[(size_t)active].position : 0;
    std::stable_sort(traces.begin(), traces.end(),
                     [](const SCOPE_Trace& a, const SCOPE_Trace& b) { return a.position < b.position; });
    currentTrace = 0;
    for (size_t i = 0; i < traces.size(); ++i) {
        // Compared before this entry is renumbered: with host positions 5, 2, 9 and trace 0
        // active, position 5 is found at sorted index 1.
        if (traces[i].position == activePosition)
            currentTrace = (int)i;
        traces[i].position = (int)i;
    }
    if (!traces.empty())
        preview = traces[(size_t)currentTrace];
    return TRUE;
}
