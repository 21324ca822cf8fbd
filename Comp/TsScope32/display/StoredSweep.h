#pragma once
// A frozen copy of a sweep display's last complete sweep: its own copies of the values and of the
// display's panes, drawn in its own colour behind the live sweeps until it is discarded. It keeps
// its own copy of the time bases it was captured with, so that it maps as it did at the capture
// however often its panes follow the display's.
#include <windows.h>

#include <vector>

#include "panes/TracePaneList.h"
#include "TsScope32.h"

class CStoredSweep {
public:
    enum : COLORREF { DEFAULT_COLOUR = 0x808000 };

    CStoredSweep() = default;
    // Its panes point at its own time bases.
    CStoredSweep(const CStoredSweep&) = delete;
    CStoredSweep& operator=(const CStoredSweep&) = delete;

    // Copies the buffers' values (either may be NULL) and the display's panes, time bases and
    // X range; FALSE when memory runs out.
    BOOL Capture(const SCOPE_ShortBuffer* shorts, const SCOPE_FloatBuffer* floats, const CTracePaneList& panes,
                 float xMin, float xMax, UINT autozeroCount, const SCOPE_Timebase* timebases, int timebaseCount);
    // Its panes become copies of the display's again, keeping the vertical scale of the capture,
    // its own colour, X range and time bases.
    void Relayout(const CTracePaneList& panes, UINT autozeroCount);
    void Layout(const RECT& data, UINT autozeroCount);
    void SetXRange(float xMin, float xMax, UINT autozeroCount);
    void SetColour(COLORREF colour);
    COLORREF GetColour() const { return m_colour; }
    void SetAutoZero(BOOL on);
    // Every pane starts its line again at the left edge.
    void ResetMappers();
    // Sequences held: as many as every copy holds for the panes' present sequence lengths.
    UINT Length() const;

    // `count` sequences from `first`, continuing each pane's line.
    void DrawPart(const DrawSurface& surface, UINT first, UINT count, POINT* points, UINT capacity);
    // The whole copy from its start; afterwards each pane's line goes on from where it stood.
    void DrawAll(const DrawSurface& surface, POINT* points, UINT capacity);

    const CTracePaneList& Panes() const { return m_panes; }

private:
    // Every pane has room for its line's state, so that drawing allocates nothing; FALSE when
    // memory runs out.
    BOOL MakeRoomForStates();
    // Sequences the panes' lines have reached in the sweep.
    UINT Reached() const;

    SCOPE_Timebase m_timebases[SCOPE_MAX_TIMEBASES] = {};
    int m_timebaseCount = 0;
    CTracePaneList m_panes;
    std::vector<short> m_shorts;
    std::vector<float> m_floats;
    std::vector<CTracePane::DrawState> m_states;
    COLORREF m_colour = DEFAULT_COLOUR;
    float m_xMin = 0.0f;
    float m_xMax = 0.0f;
};
