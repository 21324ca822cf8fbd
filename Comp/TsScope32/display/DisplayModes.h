#pragma once
// The four mode classes of the display object and the factory that chooses among them.
#include <memory>

#include "display/AutoTriggerLabel.h"
#include "display/ScopeDisplay.h"
#include "display/StoredSweep.h"

class CContinuousDisplay : public CScopeDisplay {
public:
    CContinuousDisplay();
    explicit CContinuousDisplay(const CScopeDisplay& old);

    DisplayClass Class() const override { return DisplayClass::Continuous; }
    size_t ObjectSize() const override { return sizeof(*this); }
    BOOL IsSweepMode() const override { return FALSE; }

    BOOL SetDisplayLimits(float xMin, float xMax) override;
    BOOL FullScaleXAxis() override;
    BOOL IsPartialSweepShown() const override { return TRUE; }
    void RecalcLayout() override;
    BOOL DrawData(UINT count, const SCOPE_Event* events, UINT eventCount) override;
    void FlushData() override;

protected:
    void ApplyTimebases(const SCOPE_Timebase* timebases, int count) override;
    BOOL AccountNewSamples(UINT* count) override;

private:
    void InitMode(const CScopeDisplay* old);

    CContinuousTimeAxis m_axis;
};

class CRollingDisplay : public CContinuousDisplay {
public:
    CRollingDisplay();
    explicit CRollingDisplay(const CScopeDisplay& old);

    DisplayClass Class() const override { return DisplayClass::Rolling; }
    size_t ObjectSize() const override { return sizeof(*this); }

    BOOL SetDisplayLimits(float xMin, float xMax) override;
    UINT GetSequencesPerColumn() const { return m_sequencesPerColumn; }
    BOOL DrawData(UINT count, const SCOPE_Event* events, UINT eventCount) override;
    void EraseDataArea() override;
    void ResizeBitmaps() override;
    CScopeBitmap& Second() { return m_second; }

protected:
    void SetPaneBackgroundColor(COLORREF color) override;
    BOOL AccountNewSamples(UINT* count) override;

private:
    void InitRolling();
    void UpdateSequencesPerColumn();
    // Background, horizontal grids and separators of a strip of the wrapping screen.
    void EraseSecond(const RECT& rect);

    CScopeBitmap m_second;        // the wrapping screen, shown rotated in the main bitmap
    UINT m_sequencesPerColumn = 1;
};

class CSweepDisplay : public CScopeDisplay {
public:
    CSweepDisplay();
    explicit CSweepDisplay(const CScopeDisplay& old);

    DisplayClass Class() const override { return DisplayClass::Sweep; }
    size_t ObjectSize() const override { return sizeof(*this); }
    BOOL IsSweepMode() const override { return TRUE; }

    BOOL SetDisplayLimits(float xMin, float xMax) override;
    BOOL FullScaleXAxis() override;
    BOOL IsPartialSweepShown() const override;
    void RecalcLayout() override;

    CAutoTriggerLabel& AutoLabel() { return m_autoLabel; }
    double GetSweepDuration() const { return m_sweepDuration; }
    UINT GetAutozeroWait() const { return m_autozeroWait; }
    const SCOPE_ShortBuffer* GetShortBuffer2() const { return m_shortRing2; }
    const SCOPE_FloatBuffer* GetFloatBuffer2() const { return m_floatRing2; }

    // The second rings (the averaged sweep) are taken only when they match the first ones.
    BOOL SetDataBuffers(SCOPE_ShortBuffer* shortRing, SCOPE_ShortBuffer* shortRing2, SCOPE_FloatBuffer* floatRing,
                        SCOPE_FloatBuffer* floatRing2, int count) override;
    BOOL DrawData(UINT count, const SCOPE_Event* events, UINT eventCount) override;
    void FlushData() override;
    // Draws the next stretch of the current sweep; FALSE when nothing is to be drawn now.
    virtual BOOL DrawSweep(UINT count);
    // Whether the sweep about to be drawn erases ahead of itself (the erase strategy).
    BOOL GetSweepEraseAhead() const;

    // Counters, clearing and redraw of a sweep display.
    void ResetAcqCounters() override;
    void EraseDataArea() override;
    void Clear() override;
    void Redraw() override;
    UINT RewindSamples(UINT count) override;
    UINT GetRedrawSampleCount() override;
    void SetSizing(BOOL sizing) override;
    // The horizontal bar moves the shown part of the sweep; with a costly redraw a thumb drag
    // moves only the thumb until its release.
    void OnHScroll(HWND bar, UINT code, int position) override;
    void OnVScroll(HWND bar, UINT code, int position) override;
    BOOL IsRedrawCostly() const;
    void SetAutoTrigger(BOOL on) override;
    // The stored sweep takes its colour before the paint; the "Auto" label goes over it.
    void OnPaint(HDC dc, const RECT& update, BOOL onScreen) override;

    // The stored sweep (StoredSweepDisplay.cpp): FALSE until a sweep has completed since the last
    // clear; a new trace count, sweep length or ClearDisplay discards it.
    BOOL FreezeLastSweep() override;
    void DiscardStoredSweep() override;
    const CStoredSweep* GetStoredSweep() const { return m_stored.get(); }
    BOOL SetTraces(const SCOPE_Trace* traces, UINT count) override;

protected:
    void ApplyTimebases(const SCOPE_Timebase* timebases, int count) override;
    BOOL AccountNewSamples(UINT* count) override;
    void StepRings(BOOL forward) override;
    void SetAutoZero(BOOL on) override;
    void SetStoredSweepColor(COLORREF color) override;
    // Whether the last complete sweep began at or after the last clear.
    BOOL CanFreeze() const;
    // The stored sweep whole into the bitmap, and the data area onto the window.
    void DrawStoredSweep();
    std::unique_ptr<CStoredSweep> m_stored;
    void SkipSweepSamples(UINT count, BOOL advanceIndicator);
    // The current buffers (and the averaged ones) at the read position; TRUE when the int16
    // buffer is marked automatically triggered.
    BOOL DrawCurrentStretch(UINT count);
    // One stretch of the given buffers at the read position with a pane list.
    void DrawStretch(CTracePaneList& panes, const SCOPE_ShortBuffer* shorts, const SCOPE_FloatBuffer* floats,
                     UINT count);
    // The pane lists that draw other sweeps in their own colour become copies of the main one.
    virtual void FollowMainPanes();
    virtual void ResetSweepMappers();
    void SetAveragedSweepColor(COLORREF color) override;
    void SetPersistentSweepColor(COLORREF color) override;
    CTracePaneList m_averaged;   // the averaged sweep, in its colour
    SCOPE_ShortBuffer* m_shortRing2 = NULL;
    SCOPE_FloatBuffer* m_floatRing2 = NULL;
    // The sweep ends when its buffer is used up or it has its length: the rings move on with
    // the first, and the next sweep starts at the left edge.
    void EndSweepIfComplete(BOOL autoTriggered, BOOL countSweep);
    // The cursor lines over the data drawn (the strip and flags lie outside the bitmap).
    void DrawCursorLines(HDC dc) const { DrawCursors(dc); }
    BYTE m_deferredCopy = 0;   // every pending sweep is drawn and the window updated once
    BYTE m_redrawing = 0;

private:
    void InitMode();
    void UpdateHScrollBar(double startMs, double spanMs) const;

    CTimeAxis m_axis;
    double m_sweepDuration = 1000.0;   // milliseconds
    CAutoTriggerLabel m_autoLabel;
    UINT m_autozeroWait = 1;   // sequences that the autozero baseline averages
};

class CPersistentSweepDisplay : public CSweepDisplay {
public:
    CPersistentSweepDisplay();
    explicit CPersistentSweepDisplay(const CScopeDisplay& old);

    DisplayClass Class() const override { return DisplayClass::PersistentSweep; }
    size_t ObjectSize() const override { return sizeof(*this); }
    // The previous sweep turns the persistent colour just before the new one covers it.
    BOOL DrawSweep(UINT count) override;
    // The stored sweep it replaces stays on screen in the persistent colour.
    BOOL FreezeLastSweep() override;

protected:
    void SetAutoZero(BOOL on) override;
    void FollowMainPanes() override;
    void ResetSweepMappers() override;

private:
    CTracePaneList m_persistent;           // the previous sweep, in the persistent colour
    CTracePaneList m_persistentAveraged;   // its averaged sweep, likewise
};

// A new display object of the class that the mode (any nonzero value is sweep) and the flags
// choose: a copy of `old` with its point buffer, or a fresh one without `old`. NULL when memory
// runs out.
CScopeDisplay* CreateDisplay(const CScopeDisplay* old, int mode, UINT flags);
