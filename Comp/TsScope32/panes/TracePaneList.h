#pragma once
// The panes of one display, in display order (visible panes first, then by position): their
// layout over the data area by relative heights, the active pane with its scroll bar and Y zoom
// spinner, and the Y operations on one pane or on all. An index is a display slot.
#include <windows.h>

#include <memory>
#include <vector>

#include "panes/TracePane.h"

class CTracePaneList {
public:
    CTracePaneList();
    CTracePaneList(const CTracePaneList&) = delete;
    CTracePaneList& operator=(const CTracePaneList&) = delete;

    // A copy of every field and pane; FALSE when memory ran out (then no panes).
    BOOL Assign(const CTracePaneList& other);

    // FALSE, with error 1000 and the list as it was, when the panes cannot be made.
    BOOL SetTraces(const SCOPE_Trace* traces, UINT count);
    BOOL UpdateTrace(UINT index, const SCOPE_Trace& trace);
    BOOL GetTraces(UINT first, SCOPE_Trace* out, UINT count) const;
    void MovePane(UINT from, UINT to);
    BOOL HidePane(UINT index);
    BOOL ShowPane(UINT index);
    BOOL MaximizePane(UINT index);
    BOOL IsMaximized() const;
    BOOL UnmaximizeAll(const RECT& data);
    BOOL EqualizeHeights(const RECT& data);
    BOOL ShowAll(const RECT& data);
    BOOL TileAll(const RECT& data);
    void SortAndNormalise(BOOL renormalise);
    void Layout(const RECT& data);
    BOOL MoveSeparator(UINT index, int newY, int oldY);

    void SetActive(int index);
    int GetActive() const { return m_active; }
    UINT GetCount() const { return (UINT)m_panes.size(); }
    UINT GetVisibleCount() const { return m_visibleCount; }
    CTracePane* GetPane(UINT index) const;
    CTracePane* FindPane(UINT channelOffset, BOOL floatData) const;

    // Y operations on the pane at `index`, or on every visible pane with apply-to-all.
    BOOL ZoomPanes(int index, float factor);
    BOOL FullScalePanes(int index);
    BOOL AutoscalePanes(int index, UINT sequences, const SCOPE_ShortBuffer* shortRing,
                        const SCOPE_FloatBuffer* floatRing, UINT position);
    BOOL SetYRangePanes(int index, float top, float bottom);

    void SetXRange(float xMin, float xMax, UINT autozeroCount);
    void SetTimebases(const SCOPE_Timebase* timebases, int count);
    void SetFonts(HFONT axisFont, HFONT nameFont);
    void SetFlags(UINT flags);
    UINT GetFlags() const { return m_flags; }
    void SetAutozero(BOOL on);
    void SetColours(COLORREF active, COLORREF axis, COLORREF separators, COLORREF background);
    void SetTraceColour(COLORREF colour);
    void SetApplyToAll(BOOL on) { m_applyToAll = on ? 1 : 0; }
    BOOL IsApplyToAll() const { return m_applyToAll; }
    void SetScrollWindows(HWND bar, HWND spinner);
    void UpdateScrollBar() const;
    void PlaceYSpinner() const;
    BOOL OnPaneScroll(HWND control, UINT code, int position);
    // 2 on the name strip, 1 elsewhere in a pane, 0 on a separator, -1 outside; index gets the pane.
    int HitTestPaneArea(int x, int y, int* index) const;
    void InvalidateChanged(HWND window) const;
    UINT GetShortSequenceLength() const { return m_shortSequenceLength; }
    UINT GetFloatSequenceLength() const { return m_floatSequenceLength; }
    // The name strip of the first pane (0 without panes).
    int GetNameStripWidth() const;
    static int MinPaneHeight();

    // Live data of every shown pane (PaneListDrawing.cpp).
    void DrawShortData(const DrawSurface& surface, const short* data, UINT sequences, POINT* points, UINT capacity);
    void DrawFloatData(const DrawSurface& surface, const float* data, UINT sequences, POINT* points, UINT capacity);
    // With overlap only the active pane's grid.
    void DrawHorizontalGrids(HDC dc, const RECT& rect) const;
    // The row above every pane but the first, in the separator colour.
    void DrawSeparators(HDC dc, const RECT& rect) const;
    // The Y-axis area of every shown pane (only the active one with overlap): backgrounds,
    // names, axes and separators; in the export look the backgrounds take the pane colour
    // (AxisAreaPaint.cpp).
    void DrawAxisAreas(HDC dc, BOOL onScreen) const;
    // The columns that the next `sequences` sequences erase (left .. right) and change (copy).
    void GetDrawExtents(UINT sequences, RECT* eraseRect, RECT* copyRect) const;
    void ResetAllMappers();
    int GetError() const { return m_error; }

private:
    BOOL Fail(int error);
    // The panes an operation on `index` reaches, in order.
    template <class Body>
    void ForTargets(int index, Body body);
    void ClampActive();
    void SetAllWeights(float weight, BOOL show);

    std::vector<std::unique_ptr<CTracePane>> m_panes;
    const SCOPE_Timebase* m_timebases = NULL;
    int m_timebaseCount = 0;
    int m_active = 0;
    UINT m_visibleCount = 0;
    UINT m_flags = 0;
    UINT m_shortSequenceLength = 0;
    UINT m_floatSequenceLength = 0;
    HWND m_scrollBar = NULL;
    HWND m_spinner = NULL;
    COLORREF m_activeColour;
    COLORREF m_axisColour;
    COLORREF m_separatorColour = 0;
    COLORREF m_backgroundColour = 0xFFFFFF;
    HFONT m_axisFont = NULL;
    HFONT m_nameFont = NULL;
    BYTE m_autozero = 0;
    BYTE m_applyToAll = 0;
    int m_error = 0;
};
