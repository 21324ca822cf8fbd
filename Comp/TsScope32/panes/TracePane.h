#pragma once
// One trace's band of the data area: its own copy of the trace record, Y range with zoom limits,
// Y axis, name strip, pen and sample mapper. Errors are codes kept for GetError, never exceptions.
#include <windows.h>

#include <memory>

#include "drawing/FontHolder.h"
#include "drawing/SampleMapper.h"
#include "drawing/ScopeBitmap.h"
#include "panes/Axis.h"
#include "TsScope32.h"

// a compared with b at a relative tolerance of 1/100000 of |b|: 1 above, -1 below, 0 equal.
int FloatCompare(float a, float b);

class CTracePane {
public:
    CTracePane();
    ~CTracePane();
    CTracePane(const CTracePane&) = delete;
    CTracePane& operator=(const CTracePane&) = delete;

    void Reset();
    // A copy of another pane, its mapper cloned; FALSE when memory ran out (then no mapper).
    BOOL Assign(const CTracePane& other);

    // The record is taken as given; its Y range passes through the zoom limits.
    void SetTrace(const SCOPE_Trace& trace);
    const SCOPE_Trace& GetTrace() const { return m_trace; }
    void SetRect(const RECT& rect);
    const RECT& GetRect() const { return m_rect; }
    // X range in sequences; the mapper is made again for it.
    void SetXRange(float xMin, float xMax, UINT autozeroCount);
    float GetXMin() const { return m_xMin; }
    float GetXMax() const { return m_xMax; }
    void SetTimebases(const SCOPE_Timebase* timebases, int count);
    void SetSequenceLength(UINT length) { m_sequenceLength = length; }
    UINT GetSequenceLength() const { return m_sequenceLength; }
    void SetFlags(UINT flags);
    void SetFonts(HFONT axisFont, HFONT nameFont);
    void SetAutozero(BOOL on);
    BOOL IsAutozero() const { return m_autozero; }
    // Pixels left of the axis for the name and units (0 when hidden by the flags).
    int GetNameStripWidth() const;

    BOOL SetYRange(float top, float bottom);
    float GetYTop() const { return m_trace.yMax; }
    float GetYBottom() const { return m_trace.yMin; }
    BOOL Zoom(float factor);
    void FullScale();
    // The Y range that fits the last `sequences` sequences before `position` of a ring into
    // 90 % of the pane; position 0 starts at the end of the previous descriptor.
    BOOL AutoscaleShort(UINT sequences, const SCOPE_ShortBuffer* ring, UINT position);
    BOOL AutoscaleFloat(UINT sequences, const SCOPE_FloatBuffer* ring, UINT position);
    void GetFullScaleRange(float* top, float* bottom) const;
    // The scroll range: the full-scale range widened by half its span each side, high end first
    // (low end first when inverted).
    void GetScrollRange(float* first, float* second, BOOL inverted) const;
    void UpdateScrollBar(HWND bar) const;
    BOOL OnScroll(UINT code, int position, HWND bar);
    BOOL IsYViewPartial() const;
    void UpdateYMapping();

    // Visibility by the trace flags.
    BOOL IsHidden() const { return (m_trace.flags & SCOPE_TRACE_NOT_SHOWN) != 0; }
    void SetHidden(BOOL hidden);
    void SetHiddenByMaximize(BOOL hidden);
    void Unmaximize();
    BOOL IsHiddenByMaximize() const;
    float GetWeight() const { return m_trace.heightShare; }
    void SetWeight(float weight) { m_trace.heightShare = weight; }
    int GetPosition() const { return m_trace.position; }
    void SetPosition(int position) { m_trace.position = position; }
    BOOL IsFloat() const { return m_trace.floatData != 0; }
    void SetColour(COLORREF colour) { m_trace.color = colour; }
    // The pen of one-pixel lines in the trace's colour, made again when width or colour change.
    HPEN GetPen();

    void MarkChanged() { m_changed = 1; }
    BOOL IsChanged() const { return m_changed; }
    // Repaints the axis area and the pane once after changes.
    void InvalidateIfChanged(HWND window);
    int GetError() const { return m_error; }
    const CTraceAxis& Axis() const { return m_axis; }
    CSampleMapper* Mapper() const { return m_mapper.get(); }
    void ResetMapper();

    // Live data (PaneDrawing.cpp): `sequences` sequences of the interleaved data, lines or dots
    // as the trace says; a pane of the other data kind draws nothing.
    void DrawShort(const DrawSurface& surface, const short* data, UINT sequences, POINT* points, UINT capacity);
    void DrawFloat(const DrawSurface& surface, const float* data, UINT sequences, POINT* points, UINT capacity);
    // The points to draw of points[0..count): the last one left of the pane and the first one
    // right of it stay so that lines cross the edges; with clipping Y is held inside the pane.
    POINT* ClipPoints(POINT* points, UINT* count) const;
    POINT GetLastPoint() const { return {m_lastX, m_lastY}; }
    // Where the line stands: its last point and the mapper's sample count.
    struct DrawState {
        POINT last;
        UINT sampleCount;
    };
    DrawState SaveDrawState() const { return {{m_lastX, m_lastY}, m_mapper ? m_mapper->GetSampleCount() : 0}; }
    void RestoreDrawState(const DrawState& state);
    int GetLineWidth() const { return (int)m_trace.lineWidth; }
    void DrawHorizontalGrid(HDC dc, const RECT& rect) const;
    void DrawThresholdLine(HDC dc, float threshold, const RECT& rect) const;
    // The threshold marker left of the pane; FALSE when the threshold is outside it.
    BOOL GetThresholdMarkerRect(float threshold, RECT* rect) const;
    // The pane's rows of the Y-axis area: the name strip in one colour and the rest in the
    // other (all of it in the first without a name strip); then the name, units and axis.
    void PaintAxisBackground(HDC dc, COLORREF nameColour, COLORREF axisColour) const;
    void DrawNameAndAxis(HDC dc) const;

private:
    template <typename T>
    void DrawSamples(const DrawSurface& surface, const T* data, UINT sequences, POINT* points, UINT capacity);
    template <typename T>
    void DrawLines(const DrawSurface& surface, const T* data, UINT samples, POINT* points, UINT capacity);
    template <typename T>
    void DrawDots(const DrawSurface& surface, const T* data, UINT samples, POINT* points, UINT capacity);

    BOOL Fail(int error);
    void ApplyRange(float top, float bottom);
    // Walks the trace's samples backwards from position and orders their extremes.
    template <typename Descriptor>
    BOOL ScanExtremes(UINT sequences, const Descriptor* ring, UINT position, float* low, float* high) const;
    BOOL AutoscaleTo(float low, float high);
    // The scroll step: a twentieth of the shown span, never zero.
    float ScrollStep() const;

    BYTE m_changed = 1;
    BYTE m_autozero = 0;
    HPEN m_pen = NULL;
    int m_penWidth = -1;
    COLORREF m_penColour = 0;
    SCOPE_Trace m_trace;
    RECT m_rect = {0, 0, 0, 0};
    CTraceAxis m_axis;
    CFontHolder m_nameFont;
    UINT m_flags = 0;
    int m_lastX = 0;
    int m_lastY = 0;
    float m_xMin = 0.0f;
    float m_xMax = 10.0f;
    UINT m_autozeroCount = 0;
    std::unique_ptr<CSampleMapper> m_mapper;
    const SCOPE_Timebase* m_timebases = NULL;
    int m_timebaseCount = 0;
    UINT m_sequenceLength = 0;
    int m_error = 0;
};
