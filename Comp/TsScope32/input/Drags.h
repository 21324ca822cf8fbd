#pragma once
// The display's drags: one tracker subclass per kind, started by a left press on its region
// (PointerInput.cpp). A drag's constructor shows its feedback and takes the capture; its
// destructor takes the feedback off, commits what the drag means to the display (unless the
// display is going) and releases the capture.
#include "drawing/Trackers.h"

class CScopeDisplay;

// A cursor of the library loaded for the length of a drag.
class CDragCursor {
public:
    explicit CDragCursor(UINT id);
    ~CDragCursor();
    CDragCursor(const CDragCursor&) = delete;
    CDragCursor& operator=(const CDragCursor&) = delete;
    HCURSOR Get() const { return m_cursor; }

private:
    HCURSOR m_cursor;
};

// A tracker whose moves stay inside its clip rectangle.
template <class Tracker>
class CClamped : public Tracker {
public:
    using Tracker::Tracker;
    BOOL Track(int x, int y) override
    {
        this->ClampToClip(&x, &y);
        return Tracker::Track(x, y);
    }
};

// A new X range from the band dragged along the X-axis strip.
class CXRangeDrag : public CVBandTracker {
public:
    CXRangeDrag(CScopeDisplay* display, int x, int y);
    ~CXRangeDrag() override;
    BOOL Track(int x, int y) override;

private:
    CScopeDisplay* m_display;
    HCURSOR m_hover;
    CDragCursor m_short;
};

// A new Y range of a trace from the band dragged beside its Y axis.
class CYRangeDrag : public CHBandTracker {
public:
    CYRangeDrag(CScopeDisplay* display, int trace, int x, int y);
    ~CYRangeDrag() override;
    BOOL Track(int x, int y) override;

private:
    CScopeDisplay* m_display;
    int m_trace;
    HCURSOR m_hover;
    CDragCursor m_short;
};

// New X and Y ranges from a box in a trace's pane; each axis needs its own minimum length.
class CZoomAreaDrag : public CBoxTracker {
public:
    CZoomAreaDrag(CScopeDisplay* display, int trace, int x, int y);
    ~CZoomAreaDrag() override;
    BOOL Track(int x, int y) override;

private:
    CScopeDisplay* m_display;
    int m_trace;
    HCURSOR m_zoom;
    CDragCursor m_short;
};

// The position under the pointer as status text; nothing drawn, nothing committed.
class CDataAreaDrag : public CTracker {
public:
    CDataAreaDrag(CScopeDisplay* display, int x, int y);
    void Draw(int, int) override {}
    BOOL Track(int x, int y) override;

private:
    CScopeDisplay* m_display;
};

// The separator below a visible pane, moved no closer than the minimum height to the far edges
// of the two panes.
class CPaneSeparatorDrag : public CClamped<CHLineTracker> {
public:
    CPaneSeparatorDrag(CScopeDisplay* display, int pane, int x, int y, int right);
    ~CPaneSeparatorDrag() override;

private:
    CScopeDisplay* m_display;
    int m_pane;
    int m_right;
    int m_minimum;
};

// The Y-axis width, from the splitter's line.
class CYAxisWidthDrag : public CClamped<CVLineTracker> {
public:
    CYAxisWidthDrag(CScopeDisplay* display, int x, int y);
    ~CYAxisWidthDrag() override;

private:
    CScopeDisplay* m_display;
};

// A trace's pane moved to another pane boundary, or hidden when dropped off the data area.
class CTraceMoveDrag : public CTracker {
public:
    CTraceMoveDrag(CScopeDisplay* display, int trace, int x, int y);
    ~CTraceMoveDrag() override;
    void Draw(int x, int y) override;
    BOOL Track(int x, int y) override;

private:
    // The y of the boundary nearest to y; FALSE when y is beyond the first or last one.
    BOOL NearestBoundary(int y, int* boundary) const;

    CScopeDisplay* m_display;
    int m_trace;
    HCURSOR m_arrow;
    HCURSOR m_move;
};

// A threshold proposed to the host from the height of the line.
class CThresholdDrag : public CClamped<CHLineTracker> {
public:
    CThresholdDrag(CScopeDisplay* display, const RECT& pane, int x, int y);
    ~CThresholdDrag() override;

private:
    CScopeDisplay* m_display;
};

// A pretrigger length proposed to the host from the place of the line.
class CPretriggerDrag : public CClamped<CVLineTracker> {
public:
    CPretriggerDrag(CScopeDisplay* display, int x, int y);
    ~CPretriggerDrag() override;

private:
    CScopeDisplay* m_display;
};

// One measurement cursor moved.
class CCursorDrag : public CClamped<CVLineTracker> {
public:
    CCursorDrag(CScopeDisplay* display, int cursor, int x, int y);
    ~CCursorDrag() override;

private:
    CScopeDisplay* m_display;
    int m_cursor;
};

// A cursor locked to its partner moved with it; the pair stops where either reaches the edge of
// the visible range.
class CCursorPairDrag : public CLinePairTracker {
public:
    CCursorPairDrag(CScopeDisplay* display, int cursor, int partner, int offset, int first, int last, int x, int y);
    ~CCursorPairDrag() override;
    BOOL Track(int x, int y) override;

private:
    BOOL OutsideRange(int x) const { return x + GetOffset() < m_first || x + GetOffset() > m_last; }

    CScopeDisplay* m_display;
    int m_cursor;
    int m_partner;
    int m_first;
    int m_last;
};

// The shortest drag that zooms an axis: 3 mm on the screen, in pixels.
int MinimumZoomPixels();
