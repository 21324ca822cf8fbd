#pragma once
// Annotations a host draws over the traces: marker symbols, polylines, and horizontal, vertical
// and diagonal lines. Each item is bound to one trace by its channel offset and data kind; the
// display lists them newest first and draws them again after each full redraw until it frees
// them. The 16-bit items take raw int16 values, the UU items float values in user units.
// Items and the polylines' arrays come from AllocMemory: running out is an answer (NULL, or an
// item without data), never an exception.
#include <windows.h>

#include <memory>

#include "drawing/PixelMath.h"
#include "HeapArray.h"

class CTracePane;

// The one or two device contexts an item draws into, each with the item's pen and clip region
// selected by the display; a NULL context is skipped.
struct COverlayTargets {
    HDC dcs[2];

    void Line(POINT from, POINT to) const;
    void Polyline(const POINT* points, int count) const;
    void PolyPolyline(const POINT* points, const DWORD* counts, DWORD polylines) const;
};

// Positions (sequences of the display's time axis) and values to pixels of the item's pane.
class COverlayMapping {
public:
    explicit COverlayMapping(const CTracePane& pane);

    const CTracePane& Pane() const { return m_pane; }
    BOOL IsAutozero() const;
    int X(double sequences) const;
    int Y(int value) const;     // an int16 value on the pane's fixed-point scale
    int Y(float value) const;   // a float value
    // The average character width of the pane's axis font, less one.
    int TickSize() const;

private:
    const CTracePane& m_pane;
    double m_samplesPerSequence;
};

class CScopeOverlay {
public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Deleting an item deletes the items linked behind it.
    virtual ~CScopeOverlay();
    CScopeOverlay(const CScopeOverlay&) = delete;
    CScopeOverlay& operator=(const CScopeOverlay&) = delete;

    // FALSE when the item lost its values to a failed allocation (the polylines).
    virtual BOOL HasData() const { return TRUE; }
    virtual void Draw(const COverlayTargets& targets, const COverlayMapping& map) const = 0;

    int GetChannelOffset() const { return m_channelOffset; }
    // -1: the events colour; 0-8: the colour of that cursor pair; any other code: black.
    int GetColorCode() const { return m_colorCode; }
    BOOL IsFloat() const { return m_float; }

    CScopeOverlay* Next() const { return m_next.get(); }
    // The item takes the list (NULL for none) and stands in front of it.
    void LinkBefore(std::unique_ptr<CScopeOverlay> list) { m_next = std::move(list); }

protected:
    CScopeOverlay(int channelOffset, int colorCode, BOOL floatData);

private:
    int m_channelOffset;
    int m_colorCode;
    BYTE m_float;
    std::unique_ptr<CScopeOverlay> m_next;
};

// What the two flavours differ in: the value type and the type of the autozero baseline.
template <typename Value>
struct OverlayValue;
template <>
struct OverlayValue<short> {
    using Baseline = int;
    static const BOOL isFloat = FALSE;
    // The host's baseline may lie anywhere in int: the difference is taken beyond int's range.
    static int Less(short value, int baseline) { return ClampToInt((double)value - baseline); }
};
template <>
struct OverlayValue<float> {
    using Baseline = float;
    static const BOOL isFloat = TRUE;
    static float Less(float value, float baseline) { return value - baseline; }
};

// An item of one flavour: its values lose the baseline while the pane shows its trace
// autozeroed, so that the item stays on the autozeroed curve.
template <typename Value>
class COverlayOf : public CScopeOverlay {
public:
    using Baseline = typename OverlayValue<Value>::Baseline;

protected:
    COverlayOf(int channelOffset, int colorCode, Baseline baseline)
        : CScopeOverlay(channelOffset, colorCode, OverlayValue<Value>::isFloat), m_baseline(baseline)
    {
    }
    int Row(const COverlayMapping& map, Value value) const
    {
        return map.Y(map.IsAutozero() ? OverlayValue<Value>::Less(value, m_baseline) : value);
    }

private:
    Baseline m_baseline;
};

// A marker symbol centred on (x, y), x in sequences. Kinds: 0 cross, 1 vertical bar with a
// small tick, 2 horizontal bar with a small tick, 4 small cross; 3 and any other kind a cross
// in a diamond.
template <typename Value>
class TSymbolOverlay : public COverlayOf<Value> {
public:
    using typename COverlayOf<Value>::Baseline;
    TSymbolOverlay(int kind, int channelOffset, int colorCode, double x, Value y, Baseline baseline)
        : COverlayOf<Value>(channelOffset, colorCode, baseline), m_kind(kind), m_x(x), m_y(y)
    {
    }
    void Draw(const COverlayTargets& targets, const COverlayMapping& map) const override;

private:
    int m_kind;
    double m_x;
    Value m_y;
};
using CSymbolOverlay = TSymbolOverlay<short>;
using CSymbolOverlayUU = TSymbolOverlay<float>;

// The polylines: an owned copy of the values, value i at sequence start + i.
template <typename Value>
class TDataOverlay : public COverlayOf<Value> {
public:
    using typename COverlayOf<Value>::Baseline;
    TDataOverlay(int channelOffset, int colorCode, UINT start, Baseline baseline)
        : COverlayOf<Value>(channelOffset, colorCode, baseline), m_start(start)
    {
    }
    // Copies the values. FALSE, and no data, for none, a NULL array, more points than a 32-bit
    // size holds, or a failed allocation.
    BOOL Copy(const Value* values, int count);
    BOOL HasData() const override { return m_values.GetData() != NULL; }
    // Nothing when the points cannot be allocated.
    void Draw(const COverlayTargets& targets, const COverlayMapping& map) const override;

private:
    CHeapArray<Value> m_values;
    UINT m_start;
};
using CDataOverlay = TDataOverlay<short>;
using CDataOverlayUU = TDataOverlay<float>;

// A straight line from (x1, y1) to (x2, y2), x in sequences: the diagonal lines, and the
// horizontal ones with y1 = y2.
template <typename Value>
class TLineOverlay : public COverlayOf<Value> {
public:
    using typename COverlayOf<Value>::Baseline;
    TLineOverlay(int channelOffset, int colorCode, double x1, Value y1, double x2, Value y2, Baseline baseline)
        : COverlayOf<Value>(channelOffset, colorCode, baseline), m_x1(x1), m_x2(x2), m_y1(y1), m_y2(y2)
    {
    }
    void Draw(const COverlayTargets& targets, const COverlayMapping& map) const override;

private:
    double m_x1, m_x2;
    Value m_y1, m_y2;
};
using CHLineOverlay = TLineOverlay<short>;
using CHLineOverlayUU = TLineOverlay<float>;
using CDiagonalLineOverlay = TLineOverlay<short>;
using CDiagonalLineOverlayUU = TLineOverlay<float>;

// A vertical line at x (sequences) over the 16-bit trace's pane. Kinds: 0 the pane's height;
// from the top down 1 two ticks, 2 two short ticks; from the bottom up 3 (and any other kind)
// two ticks, 4 two short ticks.
class CVLineOverlay : public CScopeOverlay {
public:
    CVLineOverlay(int kind, int channelOffset, int colorCode, UINT x)
        : CScopeOverlay(channelOffset, colorCode, FALSE), m_kind(kind), m_x(x)
    {
    }
    void Draw(const COverlayTargets& targets, const COverlayMapping& map) const override;

private:
    int m_kind;
    UINT m_x;
};
