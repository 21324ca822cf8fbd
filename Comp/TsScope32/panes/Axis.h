#pragma once
// The axes of the scope display: the X axis below the data area (CTimeAxis in the sweep modes,
// CContinuousTimeAxis in the continuous ones) and one CTraceAxis per trace pane. An axis knows
// its pixel rectangle, the values at its two ends, its units and its font; every change
// recomputes the ticks at once, and Draw paints ticks and labels into any DC with the DC's pen
// and text colour.
#include <windows.h>

#include <memory>

#include "drawing/FontHolder.h"
#include "panes/TickEngine.h"

// A rectangle that invalidates itself once after changes.
class CRuler {
public:
    virtual ~CRuler() = default;

    virtual void SetRect(const RECT& rect);
    const RECT& GetRect() const { return m_rect; }
    void MarkDirty(BOOL erase);
    // Invalidates the rectangle in the window once, with the erase flag gathered since.
    void InvalidateIfPending(HWND window);

protected:
    CRuler() = default;
    CRuler(const CRuler&) = default;
    CRuler& operator=(const CRuler&) = default;

    RECT m_rect = {0, 0, 0, 0};
    BYTE m_erase = 0;
    BYTE m_pending = 0;
};

class CAxis : public CRuler {
public:
    enum { UNITS_SIZE = 64 };

    ~CAxis() override;
    CAxis& operator=(const CAxis&) = delete;

    void SetRect(const RECT& rect) override;
    virtual void Recalc();
    virtual int GetLabelSpacing() const = 0;
    virtual void SetUnits(const char* units);
    virtual void SetRectVertical(const RECT& rect) = 0;
    virtual void Draw(HDC dc) const = 0;

    void SetRange(double start, double end);
    void GetRange(double* start, double* end) const;
    // The font is the display's: the axis never deletes it.
    void SetFont(HFONT font);
    HFONT GetFont() const { return m_font.GetFont(); }
    int GetAverageCharWidth() const { return m_font.GetAverageCharWidth(); }
    const char* GetUnits() const { return m_units; }
    void GetScale(double* scale, double* offset) const;
    int WorldToPixel(double value) const { return m_scale.WorldToPixel(value); }
    double PixelToNiceValue(int px) const { return m_scale.PixelToNiceValue(px); }
    const TickEntry* GetTicks(int* count) const;
    BOOL IsTickLabelled(int index) const;
    const AxisScale& Scale() const { return m_scale; }
    // Tick lengths from the font's average character width.
    int MajorTickLength() const;
    int MinorTickLength() const;
    // A copy of another axis, its ticks included; FALSE (and no ticks) when they cannot be held.
    BOOL Assign(const CAxis& other);

protected:
    CAxis();
    CAxis(const CAxis&) = delete;

    void SetPixelRange(int start, int end);
    // The label text of a value, in the significant-digits form with 6 digits.
    static void FormatValue(double value, char* text, int size);

    AxisScale m_scale;
    CFontHolder m_font;
    std::unique_ptr<TickEntry[]> m_ticks;
    int m_tickCount = 0;
    int m_tickCapacity = 0;
    char m_units[UNITS_SIZE];
    int m_tickWidth = 0;   // ticks use the DC's pen

private:
    BOOL HoldTicks(int count);
};

// The sweep display's X axis in milliseconds; labels show value / units factor.
class CTimeAxis : public CAxis {
public:
    CTimeAxis();

    void SetRect(const RECT& rect) override;
    int GetLabelSpacing() const override;
    void SetUnits(const char* units) override;
    void SetRectVertical(const RECT& rect) override;
    void Draw(HDC dc) const override;

    float GetUnitsFactor() const { return m_unitsFactor; }
    // The label of an axis value (milliseconds) in the axis's units.
    void FormatLabel(double value, char* text, int size) const;
    BOOL Assign(const CTimeAxis& other);

protected:
    float m_unitsFactor = 1.0f;
};

// The continuous displays' X axis: minor ticks and a marker spanning one step.
class CContinuousTimeAxis : public CTimeAxis {
public:
    void Draw(HDC dc) const override;

    // The span text of one step ("2 s"), and the two ticks the marker spans (FALSE: none).
    void FormatSpan(char* text, int size) const;
    BOOL GetSpanTicks(int* first, int* second) const;
};

// A trace pane's Y axis: given bottom to top, labels right-aligned against the ticks.
class CTraceAxis : public CAxis {
public:
    CTraceAxis();

    void SetRect(const RECT& rect) override;
    void Recalc() override;
    int GetLabelSpacing() const override;
    void SetUnits(const char* units) override;
    void SetRectVertical(const RECT& rect) override;
    void Draw(HDC dc) const override;

    void SetZeroLabel(BOOL on) { m_zeroLabel = on ? 1 : 0; }
    void SetUnitsOnAxis(BOOL on) { m_unitsOnAxis = on ? 1 : 0; }
    // The y of the units label: the middle of the labelled pair nearest the axis's middle.
    int GetUnitsLabelY() const { return m_unitsLabelY; }
    BOOL Assign(const CTraceAxis& other);

private:
    BYTE m_zeroLabel = 0;
    BYTE m_unitsOnAxis = 0;
    int m_unitsLabelY = 0;
};
