#pragma once
// The display object behind a display window: mode, flags, colours, fonts, child controls,
// counters, rings and cursors. Four mode classes derive from it (DisplayModes.h); changing the
// mode or the rolling/persistent flag replaces the object by a copy of another class.
#include <windows.h>

#include <memory>

#include "cursors/ScopeCursorSet.h"
#include "cursors/ScopeOverlay.h"
#include "drawing/ActivityPie.h"
#include "drawing/FontHolder.h"
#include "drawing/ScopeBitmap.h"
#include "panes/Axis.h"
#include "panes/TracePaneList.h"
#include "TsScope32.h"

class CTracker;

// The concrete classes, for the factory's choice and for whoever asks which one is in use.
enum class DisplayClass { Continuous, Rolling, Sweep, PersistentSweep };

class CPopupMenu;

DisplayClass DisplayClassFor(int mode, UINT flags);

class CScopeDisplay {
public:
    enum { OWN_COLORS = 11 };
    // The cursor strip above the data area is this many average character widths high.
    enum { CURSOR_STRIP_CHARS = 3 };
    // Child control ids.
    enum { ID_VSCROLL = 1, ID_HSCROLL = 2, ID_YSPINNER = 3, ID_XSPINNER = 4, ID_CHOOSE_TRACE = 5 };

    virtual ~CScopeDisplay();
    CScopeDisplay& operator=(const CScopeDisplay&) = delete;

    virtual DisplayClass Class() const = 0;
    virtual size_t ObjectSize() const = 0;
    virtual BOOL IsSweepMode() const = 0;

    // Attaches the window, sets the default host windows and makes the child controls.
    BOOL Create(HWND window);

    // Host windows.
    HWND GetWindow() const { return m_window; }
    HWND GetNotifyWindow() const { return m_notify; }
    HWND SetNotifyWindow(HWND notify);
    HWND GetDlgOwner() const { return m_owner; }
    void SetDlgOwner(HWND owner) { m_owner = owner; }
    HWND GetAppCommandWindow() const { return m_appCommand; }
    void SetAppCommandWindow(HWND window) { m_appCommand = window; }
    HWND GetChild(int id) const;
    // Sends the notification to the notify window; 0 when there is none or while quiet.
    LRESULT Notify(int code, LPARAM value) const;
    // A copy under construction tells the host nothing: it is not the window's object yet.
    void SetQuiet(BOOL quiet) { m_quiet = quiet ? 1 : 0; }

    int GetMode() const { return m_mode; }

    // Flags. ApplyFlags stores a new word and follows it up; returns the old word.
    UINT GetFlags() const { return m_flags; }
    UINT ApplyFlags(UINT flags);
    UINT GetNonVisibleFlags() const { return m_nvFlags; }
    UINT SetNonVisibleFlags(UINT flags);
    BOOL IsAutoZeroAllowed() const;

    // Colours 0-19.
    BOOL SetColor(UINT index, COLORREF color);
    COLORREF GetColor(UINT index) const;
    static COLORREF DefaultColor(UINT index);

    // Fonts: NULL or an unusable description takes the default font.
    BOOL SetFont(const LOGFONTA* font, BOOL redraw);
    const LOGFONTA& GetLogFont() const { return m_logFont; }
    HFONT GetNormalFont() const { return m_font.GetFont(); }
    HFONT GetVerticalFont() const { return m_verticalFont.GetFont(); }
    int GetCharHeight() const { return m_font.GetHeight(); }
    int GetAverageCharWidth() const { return m_font.GetAverageCharWidth(); }

    // Y-axis width in pixels (-1 or above 200: the automatic width).
    int GetYAxisWidth() const;
    void SetYAxisWidth(int width);
    int GetMinYAxisWidth() const;
    // The smallest window size that shows every part: the layout grows the window to it.
    SIZE GetMinimumSize() const;

    int GetEraseStrategy() const { return m_eraseStrategy; }
    void SetEraseStrategy(int strategy) { m_eraseStrategy = strategy; }
    int GetPropTab() const { return m_propTab; }
    void SetPropTab(int tab) { m_propTab = tab; }
    void EnableDragCursor(BOOL on) { m_dragCursors = on != FALSE; }
    BOOL IsDragCursorEnabled() const { return m_dragCursors; }
    int GetLastError() const { return m_lastError; }
    const RECT& GetDataRect() const { return m_dataRect; }
    // The activity indicator's disc: right of the X axis, below the data area.
    POINT GetIndicatorCentre() const { return m_indicatorCentre; }
    int GetIndicatorRadius() const { return m_indicatorRadius; }
    CScopeCursorSet& Cursors() { return m_cursors; }
    const CScopeCursorSet& Cursors() const { return m_cursors; }

    // Measurement cursors (DisplayCursors.cpp); every index names a cursor (the exports check
    // theirs). Positions map to pixels through the event pane's mapper.
    const CTracePane* GetEventPane() const;
    // Cursor i to the sequence at column x, kept within the screen; the pair's order is kept and
    // the host told (112 + i). Nothing without an event pane.
    void SetCursorPixel(int x, int i);
    // Selects the cursor of the pair that lies on its own side after cursor i came to `position`,
    // swapping differing visible flags when i crossed its partner; nothing for a locked cursor.
    void KeepPairOrder(int i, int position);
    // "Scope Region  2 Right Cursor = 0.9 ms (10 samples)" to the parent window.
    void ShowCursorStatus(int i, int position) const;
    // The partner's column minus `pixel`, and the columns of the first and last visible sequence.
    int GetPartnerPixelOffset(int i, int pixel, int* partner, int* first, int* last) const;
    void SetCursorPairColor(int pair, COLORREF color);
    COLORREF GetCursorPairColor(int pair) const { return m_cursors.GetPairColor(pair); }
    // Cursor i and its partner, or all cursors, shown or hidden and the display redrawn.
    void SetCursorVisible(int i, BOOL visible);
    void SetAllCursorsVisible(BOOL visible);
    // The host's position, stored as given (no clamp, order or notification).
    void SetScopeCursor(int ignored, int position, int i);
    void SetCursorShowMask(UINT mask);
    void SetEnabledCursors(UINT mask);
    void SetActiveCursor(int i);
    // Copies records into the set, lays out again and tells the host (105); FALSE for a range
    // or records the set refuses, nothing changed.
    BOOL SetCursorRecords(const SCOPE_Cursor* records, int first, int count);
    // Repaints: the flag and line of a cursor at `position`, the strip of flags, and the data
    // area with the strip after the bitmap is redrawn (the sweep classes draw lines into it).
    void InvalidateCursorMark(int position) const;
    void InvalidateCursorStrip() const;
    void RedrawCursors();

    // Time bases: the first `count` records are in use. FALSE, nothing changed, for no records,
    // more than two, or an interval that is not a positive number.
    BOOL SetTimebases(const SCOPE_Timebase* timebases, int count);
    const SCOPE_Timebase& GetTimebase(int i) const { return m_timebases[i]; }
    int GetTimebaseCount() const { return m_timebaseCount; }
    double SequencesToMS(double sequences) const;
    double MStoSequences(double ms) const;
    // Sequences of one screen (continuous modes) or one sweep (sweep modes); the X range's span
    // is one less on a continuous screen.
    UINT GetSequencesPerScreen() const { return m_sequencesPerScreen; }

    // X display limits in sequences; FALSE with the last error set when a continuous span is
    // already at its limit.
    virtual BOOL SetDisplayLimits(float xMin, float xMax) = 0;
    void GetDisplayLimits(float* xMin, float* xMax) const;
    virtual BOOL FullScaleXAxis() = 0;
    // Every trace and the X axis to full scale; the host's answer to notification 100.
    LRESULT FullScaleAllAxis();
    // Zooms the X range by the factor about its left end or its centre; FALSE with a beep when
    // the range is at its limit, FALSE for a factor that is not a positive number.
    BOOL XAxisAdjustZoom(float factor);
    virtual BOOL IsPartialSweepShown() const = 0;

    // Traces: the pane list does the work, the display lays out and tells the host.
    CTracePaneList& Panes() { return m_panes; }
    const CTracePaneList& Panes() const { return m_panes; }
    virtual BOOL SetTraces(const SCOPE_Trace* traces, UINT count);
    BOOL UpdateTrace(UINT index, const SCOPE_Trace& trace);
    void MoveTrace(UINT from, UINT to);
    BOOL ShowTrace(UINT index, BOOL show);
    // Maximize, tile, equal heights, unmaximize, show all and apply-to-all: FALSE under overlap.
    enum class PaneCommand { Maximize, Tile, Equalize, Unmaximize, ShowAll, ApplyToAll };
    BOOL RunPaneCommand(PaneCommand command, UINT index = 0, BOOL on = FALSE);
    BOOL SetActiveTrace(int index, BOOL notify);

    // Event display: the cursor strip shows with modes 3-5 and an event pane.
    void SetEventDisplayState(int mode, int trace);
    BOOL AreCursorsShown() const;
    // Heights of the strip above the data area and of the X-axis strip below it.
    int GetTopStripHeight() const;
    int GetXAxisStripHeight() const;
    // Repaint regions: bit 1 the X-axis strip, 2 the Y-axis strip, 4 the data area; -1 the whole
    // client area without erasing.
    enum { REGION_XAXIS = 1, REGION_YAXIS = 2, REGION_DATA = 4 };
    void InvalidateRegions(int regions) const;

    // The X axis below the data area, of the mode class's kind; its values are milliseconds.
    CTimeAxis* XAxis() const { return m_xAxis; }

    // Counters, clearing and layout.
    virtual void ResetAcqCounters();
    // Sequences per buffer from the first buffer of the rings and the traces' sequence lengths
    // (kept while no ring is set).
    void RecomputeSequencesPerBuffer();
    void FollowSequenceLength();
    UINT GetSequencesPerBuffer() const { return m_sequencesPerBuffer; }
    // Full-screen update: whole screens at a time when a screen passes faster than the threshold
    // (or the flags say so) and a buffer holds a screen.
    void RecomputeFullScreen();
    BOOL IsFullScreenActive() const { return m_fullScreenActive; }
    virtual void Clear();
    virtual void Redraw();
    virtual void RecalcLayout();
    // Looks up the event pane again, lays out, invalidates and redraws.
    void Relayout();
    virtual BOOL AllocatePointBuffer();

    // Rings, counters and live drawing (DataBuffers.cpp, ContinuousDrawing.cpp).
    // FALSE when a given ring is refused (that kind stays without data) or no point buffer.
    virtual BOOL SetDataBuffers(SCOPE_ShortBuffer* shortRing, SCOPE_ShortBuffer* shortRing2,
                                SCOPE_FloatBuffer* floatRing, SCOPE_FloatBuffer* floatRing2, int count);
    virtual BOOL DrawData(UINT count, const SCOPE_Event* events, UINT eventCount);
    virtual void FlushData();
    virtual BOOL FreezeLastSweep() { return FALSE; }
    virtual void DiscardStoredSweep() {}
    void SkipData(UINT count);
    virtual UINT RewindSamples(UINT count);
    // Sequences a redraw shows again; a sweep display may owe a full redraw after a limited one.
    virtual UINT GetRedrawSampleCount();
    virtual void EraseDataArea();
    virtual void ResizeBitmaps();
    void SetPause(BOOL paused) { m_paused = paused != FALSE; }
    void SetDisplayUpdating(BOOL on);
    void SetFullScreenThreshold(float ms) { m_fullScreenThreshold = ms; }
    float GetFullScreenThreshold() const { return m_fullScreenThreshold; }
    void SetSweepCount(int count) { m_counters.sweepCount = (UINT)count; }
    void SetSweepsPerRun(int count) { m_counters.sweepsPerRun = (UINT)count; }
    virtual void SetAutoTrigger(BOOL on) { m_autoTrigger = on != FALSE; }
    void SetEventDisplay(int mode, int trace);
    void SetThreshold(float value);
    void CenterThreshold();
    void SetPretrigger(int samples);
    BOOL IsThresholdShown() const;
    BOOL IsPretriggerMarkerShown() const;
    BOOL GetPretriggerMarkerRect(RECT* rect) const;
    float GetThreshold() const { return m_threshold; }
    int GetPretrigger() const { return m_pretrigger; }
    // The modal "Set Threshold" and "Set Pretrigger Length" dialogs (TriggerDialogs.cpp): OK
    // proposes a changed value to the host (103, 104). 0 without a trace, with
    // SCOPE_FLAG_NO_PROPERTIES or when the dialog cannot run; else the threshold dialog's
    // result and 1 for the pretrigger dialog. The object may be replaced while they run.
    int RunThresholdDialog();
    int RunPretriggerDialog();
    UINT GetSequenceCount() const { return m_counters.totalPassed - m_counters.clearMark; }
    UINT GetSequencesDrawn() const { return m_counters.totalPassed; }
    UINT GetPending() const { return m_counters.pending; }
    UINT GetScreenFill() const { return m_counters.drawn; }
    UINT GetPosition() const { return m_position; }
    UINT GetSweepCount() const { return m_counters.sweepCount; }
    const SCOPE_ShortBuffer* GetShortBuffer() const { return m_shortRing; }
    const SCOPE_FloatBuffer* GetFloatBuffer() const { return m_floatRing; }
    UINT GetPointCapacity() const { return m_pointCount; }
    CScopeBitmap& Bitmap() { return m_bitmap; }
    CActivityPie& Pie() { return m_pie; }

    // Y zoom, full scale and autoscale of trace `trace`, or of every trace with apply-to-all
    // (DisplayZoom.cpp). A refused zoom or autoscale keeps the range, sets the last error,
    // beeps and answers FALSE without notification 100.
    BOOL TraceAdjustZoom(int trace, float factor);
    BOOL FullScaleTrace(int trace);
    BOOL AutoscaleTrace(int trace);
    // The traces from `first` (all when negative) to the last.
    BOOL FullScaleMultipleTraces(int first);
    BOOL AutoscaleMultipleTraces(int first);
    // The trace's range is narrower than its full-scale range.
    BOOL CanZoomOut(int trace) const;

    // The arrow-key move of cursor i: Ctrl proposes sequences to the host, else pixels, at least
    // one sequence; a locked pair moves together or not at all. Nothing for an index that names
    // no cursor.
    void MoveCursorByKey(UINT key, int i);
    // The "#" menu: the visible traces, the active one checked.
    void ChooseActiveTrace();

    // Overlays (DisplayOverlays.cpp). AddOverlay takes the item: one that has data is drawn at
    // once and listed in front; NULL or one without data is deleted, with error 1000 and FALSE.
    BOOL AddOverlay(CScopeOverlay* item);
    // Into the window and the main bitmap, clipped to the data area below the cursor strip (or
    // to the pane with SCOPE_FLAG_CLIP); nothing while its trace has no visible pane.
    void DrawOverlay(const CScopeOverlay& item);
    // Forgets every item; what they drew stays until that area is drawn over.
    void FreeOverlays() { m_overlays.reset(); }
    const CScopeOverlay* GetOverlays() const { return m_overlays.get(); }

    // Context-menu commands the window procedure does not dispatch itself.
    virtual void OnCommand(UINT id);

    // Painting (DisplayPaint.cpp): on screen, or in the export look, which paints colours 2
    // and 3 as colour 0 outside the cursor strip and leaves out the size grip and the indicator.
    virtual void OnPaint(HDC dc, const RECT& update, BOOL onScreen);
    // The cursor strip, then the line and flag of every enabled, visible cursor on the screen
    // (CursorDrawing.cpp).
    void DrawCursors(HDC dc) const;
    // The flag above the data area at a cursor position and the grab area of a cursor's line;
    // FALSE when the position's pixel lies outside the data area.
    BOOL GetCursorFlagRect(int position, RECT* rect) const;
    BOOL GetCursorLineRect(int index, RECT* rect) const;
    // Export (ScopeExport.cpp): the client area in the export look as a bitmap of the window's
    // format (NULL when it cannot be made), drawn into a caller's DC or put on the clipboard.
    HBITMAP CreateSnapshotBitmap();
    BOOL RenderScope(HDC target, const RECT& rect, UINT flags);
    BOOL CopyToClipboard();

    // Window messages. Keys, scrolling and the mouse do nothing yet beyond what is stated here;
    // the display's axes and drags take them over.
    virtual void OnKey(UINT key, BOOL down, UINT repeat, UINT flags);
    virtual void OnHScroll(HWND bar, UINT code, int position);
    virtual void OnVScroll(HWND bar, UINT code, int position);
    virtual void SetSizing(BOOL sizing);
    BOOL IsSizing() const { return m_state.sizing; }
    // Focus: the markers repainted, the host told (107 with the active trace, 109); a drag
    // ends when the focus goes, as when the capture goes.
    void OnSetFocus();
    void OnKillFocus();
    // The host's say (202, 205, 203), then the context menu of the region under the point.
    void OnRButtonDown(BOOL doubleClick, int x, int y, UINT keys);
    void OnRButtonUp(int x, int y, UINT keys);

    // The pointer (PointerHitTest.cpp, PointerInput.cpp, DragCommits.cpp). Regions of the
    // window by hit-test code; a cursor hit also gives the cursor's index, a pane region the
    // pane's.
    enum HitCode {
        HIT_DATA = 1, HIT_SEPARATOR, HIT_XAXIS, HIT_YAXIS_WIDTH, HIT_YAXIS, HIT_TRACE_NAME,
        HIT_THRESHOLD, HIT_PRETRIGGER, HIT_NOTHING, HIT_CURSOR
    };
    virtual int HitTest(int x, int y, int* index) const;
    int HitTestPanes(int x, int y, int* pane) const;
    BOOL IsOnPaneSeparator(int x, int y, int* pane) const;
    HCURSOR GetHitCursor(int code) const;
    int GetEventMode() const { return m_eventMode; }
    int GetEventTrace() const { return m_eventTrace; }
    // The window's object now: a notification may have replaced this one (NULL: window gone).
    CScopeDisplay* Live() const;
    void OnMouseMove(int x, int y, UINT keys);
    void OnLButtonDown(BOOL doubleClick, int x, int y, UINT keys);
    void OnLButtonUp(int x, int y, UINT keys);
    void OnCaptureChanged(HWND window);
    // Ends the active drag: its deletion commits it, takes its feedback off and releases the
    // capture; zoom-area mode ends with it.
    void EndDrag();
    CTracker* GetActiveDrag() const { return m_drag; }
    // The commits of the drags; each notifies the host and may see this object replaced.
    BOOL ZoomYRange(int trace, RECT* pixels);
    BOOL ZoomXRange(RECT* pixels);
    BOOL MovePaneSeparator(int pane, const RECT* move);
    BOOL DropTrace(int trace, int x, int y);
    void OnThresholdDragged(int y);
    void OnPretriggerDragged(int x);
    BOOL ShowPositionReadout(int x, int y);

protected:
    // Live drawing steps shared by the continuous classes.
    virtual BOOL AccountNewSamples(UINT* count);
    void SkipPending(UINT count, BOOL advanceIndicator);
    // Pending sequences older than the rings hold were overwritten before they could be drawn:
    // skipped, so that a huge count never walks the rings for hours.
    void SkipOverwrittenPending();
    void SkipWholeTurns(UINT* count, BOOL advanceIndicator);
    UINT GetRingElements() const;   // elements of the rings in use (1 without rings)
    BOOL PrepareDraw(UINT* count, RECT* eraseRect, RECT* copyRect, BOOL eraseAhead);
    void DrawSamples(CScopeBitmap& bitmap, UINT count, const SCOPE_Event* events, UINT eventCount,
                     const RECT& eraseRect);
    // Into the bitmap drawn, and onto the window as well when that is the main bitmap.
    void DrawEventBars(CScopeBitmap& bitmap, const SCOPE_Event* events, UINT eventCount, const RECT& eraseRect);
    void EraseBitmapArea(const RECT& rect, BOOL fill);
    void DrawVerticalGrid(HDC dc, const RECT& rect) const;
    void CopyBitmapToWindow(const RECT& rect);
    // The frame around the data area and the fill outside it (DisplayPaint.cpp).
    void PaintFrame(HDC dc, const RECT& update, BOOL onScreen) const;
    void DrawMarkers(HDC dc) const;
    // The cursor strip's height (0 while no cursors are shown), and the event pane's pixel of
    // a cursor position: FALSE without cursors or outside the data area (CursorDrawing.cpp).
    int GetCursorStripHeight() const;
    BOOL GetCursorPixel(int position, int* x) const;
    void DrawCursorLine(HDC dc, int x, COLORREF colour) const;
    void DrawCursorFlag(HDC dc, COLORREF colour, int position, int index) const;
    void NotifyScreenFilled();
    // Every item again, newest first, unless the limited redraw during acquisition is in force.
    void RedrawOverlays();
    // Moves the read position's buffers one element on or back; the sweep classes step their
    // second rings with them.
    virtual void StepRings(BOOL forward);
    HPEN GetGridPen() const { return m_gridPen; }
    UINT GetTotalPassed() const { return m_counters.totalPassed; }
    UINT GetClearMark() const { return m_counters.clearMark; }
    BOOL IsPaused() const { return m_paused; }

    CScopeDisplay();
    CScopeDisplay(const CScopeDisplay& other);   // the copy rule of a replacement

    virtual void SetAutoZero(BOOL on);
    virtual void SetPaneBackgroundColor(COLORREF color);
    virtual void SetAveragedSweepColor(COLORREF color);
    virtual void SetPersistentSweepColor(COLORREF color);
    virtual void SetStoredSweepColor(COLORREF color);

    // The mode class's own X axis: takes over the old object's axis (units included) when there
    // is one, and the display's font, strip and range.
    void AttachXAxis(CTimeAxis* axis, const CScopeDisplay* old);

    void SetMode(int mode) { m_mode = mode; }
    void SetLastError(int error) { m_lastError = error; }
    void SetSequencesPerScreen(UINT count) { m_sequencesPerScreen = count; }
    // Stores the records as they are (checked by the caller).
    void StoreTimebases(const SCOPE_Timebase* timebases, int count);
    virtual void ApplyTimebases(const SCOPE_Timebase* timebases, int count) = 0;
    // The base part of the layout: data rectangle, growth to the minimum size, children and
    // panes. FALSE when the window was grown (its WM_SIZE lays out again).
    BOOL RecalcBaseLayout();
    // The X zoom spinner at (0, data bottom + 1) when allowed and it fits.
    void PlaceXSpinner(BOOL needWidthFit) const;
    // The X-axis strip below the data area, less the bottom `reserved` pixels.
    void PlaceXAxis(int reserved);
    void SetXAxisRange(double startMs, double endMs);
    void SetFlagBits(UINT bits, BOOL on) { m_flags = on ? (m_flags | bits) : (m_flags & ~bits); }
    void ShowChild(int id, BOOL show) const;
    // The visibility of the scroll bars and spinners from the flags.
    void ShowChildrenByFlags() const;

private:
    // Left-button handlers per region (PointerInput.cpp).
    void OnDataAreaButtonDown(BOOL doubleClick, int x, int y, UINT keys);
    void OnSeparatorButtonDown(BOOL doubleClick, int x, int y, int pane);
    void OnXAxisButtonDown(BOOL doubleClick, int x, int y);
    void OnYAxisWidthButtonDown(BOOL doubleClick, int x, int y);
    void OnYAxisButtonDown(BOOL doubleClick, int x, int y, int pane);
    void OnTraceNameButtonDown(BOOL doubleClick, int x, int y, int pane);
    void OnThresholdButtonDown(BOOL doubleClick, int x, int y);
    void OnPretriggerButtonDown(BOOL doubleClick, int x, int y);
    void OnCursorButtonDown(BOOL doubleClick, int x, int y, int index, int position);
    void StartDrag(CTracker* drag);
    // A drag of an object that is going ends without its commit.
    void AbandonDrag();

    // The continuous classes' drawing works on the counters and bitmaps directly.
    friend class CContinuousDisplay;
    friend class CRollingDisplay;
    friend class CSweepDisplay;
    friend class CPersistentSweepDisplay;

    // The end of a scale change: notification 100 and TRUE, or the pane list's error and a beep.
    BOOL FinishScaleChange(BOOL ok);
    // The Y-axis strip left of the trace's pane.
    void InvalidateTraceAxis(int trace) const;
    // The menu's items for the region: the pane's or cursor's state decides grayed and checked.
    void AddMenuItems(CPopupMenu& menu, int code, int index, int x, int y);
    // "0" shows or hides all cursors, the digits and "B" select one of a pair.
    void OnCursorKey(UINT key);
    // Proposals to the host (103, 104) a key step from the markers.
    void MoveThresholdByKey(int direction);
    void MovePretriggerByKey(int direction);
    void InvalidateFocusMarks() const;
    void SetDefaultColors();
    // The colour of an overlay's colour code.
    COLORREF OverlayColor(int code) const;
    void GivePaneColours();
    void RemakePens();
    void CreateChildren();
    void SizeSpinners() const;
    void ComputeDataRect(const RECT& client);
    // After the traces changed: layout, fonts, flags and X range of the panes, then the host.
    void FollowTraceChange();
    void PlaceChildren(const RECT& client);
    BOOL DescribeDefaultFont(LOGFONTA* font) const;

    // Host windows and child controls.
    HWND m_window = NULL;
    HWND m_owner = NULL;
    HWND m_notify = NULL;
    HWND m_appCommand = NULL;
    HWND m_hScroll = NULL;
    HWND m_vScroll = NULL;
    HWND m_ySpinner = NULL;
    HWND m_xSpinner = NULL;
    HWND m_chooseButton = NULL;

    int m_mode = SCOPE_MODE_CONTINUOUS;
    UINT m_flags = 0;
    UINT m_nvFlags = 0;

    // Off-screen drawing: the window's own DC (the class has CS_OWNDC) and a memory DC.
    HDC m_windowDC = NULL;
    CScopeBitmap m_bitmap;
    CActivityPie m_pie;

    LOGFONTA m_logFont;
    CFontHolder m_font;
    CFontHolder m_verticalFont;

    COLORREF m_colors[OWN_COLORS];
    HPEN m_gridPen = NULL;
    HPEN m_thresholdPen = NULL;
    HPEN m_eventPen = NULL;

    CTimeAxis* m_xAxis = NULL;   // a member of the mode class; never copied
    int m_yAxisWidth = 0;
    int m_eraseStrategy = SCOPE_ERASE_RUN;
    RECT m_dataRect = {0, 0, 0, 0};
    POINT m_indicatorCentre = {0, 0};
    int m_indicatorRadius = 0;

    // State flags (not copied into a replacement).
    struct StateFlags {
        BYTE sizing, vScrollPending, updatingOff, limitedRedraw, contextMenuOpen, fullRedrawOwed;
        BYTE growing;   // the layout is moving the window to its minimum size
    } m_state = {0, 0, 0, 0, 0, 0, 0};

    // Rings and the read position.
    SCOPE_ShortBuffer* m_shortRing = NULL;
    UINT m_shortRingCount = 0;
    SCOPE_FloatBuffer* m_floatRing = NULL;
    UINT m_floatRingCount = 0;
    UINT m_position = 0;

    // Event display.
    int m_eventMode = 0;
    int m_eventTrace = -1;
    float m_threshold = 0.0f;
    int m_pretrigger = 0;
    BOOL m_autoTrigger = FALSE;

    float m_fullScreenThreshold = 50.0f;
    BOOL m_fullScreenActive = FALSE;
    BOOL m_paused = FALSE;

    CTracePaneList m_panes;

    SCOPE_Timebase m_timebases[SCOPE_MAX_TIMEBASES];
    int m_timebaseCount = 1;
    UINT m_sequencesPerBuffer = 512;
    UINT m_sequencesPerScreen = 512;

    struct Counters {
        UINT drawn, pending, totalPassed, clearMark, sweepsPerRun, sweepCount, filledMark;
    } m_counters = {0, 0, 0, 0, 0, 0, 0};

    POINT* m_points = NULL;
    UINT m_pointCount = 0;

    int m_propTab = 1;
    CScopeCursorSet m_cursors;
    BOOL m_dragCursors = TRUE;
    CTracker* m_drag = NULL;   // the active drag; never copied into a replacement
    int m_scopeCursorArg = 0;
    int m_lastError = 0;
    BYTE m_quiet = 0;
    std::unique_ptr<CScopeOverlay> m_overlays;   // newest first; a replacement starts without
};
