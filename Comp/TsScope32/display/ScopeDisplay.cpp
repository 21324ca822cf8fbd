/*
 * Implements the base part of a scope display: it attaches to a window, makes the child controls,
 * and keeps the colours, pens, fonts, flags and Y-axis width that drawing and layout depend on.
 * Setters store a value, pass it to whatever holds its own copy (pens, bitmap, pane list, X axis)
 * and, where geometry changes, end in Relayout. An object starts from defaults or as a copy of
 * another one that takes over its window and children. Create must follow default construction,
 * since child controls and the window DC exist only after it. Notify sends events to the host
 * synchronously.
 */
#include "display/ScopeDisplay.h"

#include <new>

#include "DrawUtil.h"
#include "window/ScopeLibrary.h"

namespace {

// COLORREF keeps red in the low byte, so 0x0000FF is pure red and 0x808000 is teal. The two
// system-colour entries are placeholders that SetDefaultColors overwrites and DefaultColor answers
// before it reaches the table.
const COLORREF DEFAULT_COLORS[CScopeDisplay::OWN_COLORS] = {
    0xFFFFFF,   // pane background
    0xC0C0C0,   // grids
    0,          // axis background: COLOR_BTNFACE
    0,          // active pane: COLOR_BTNSHADOW
    0x000000,   // pane separators
    0x000000,   // text
    0x000080,   // thresholds
    0x0000FF,   // events and peaks
    0x0000FF,   // averaged sweep
    0xC0C0C0,   // persistent sweep
    0x808000,   // stored sweep
};

// Font descriptions above these are refused in favour of the default font.
const LONG MAX_FONT_HEIGHT = 100;
const LONG MAX_FONT_WEIGHT = 1000;
const LONG VERTICAL_ESCAPEMENT = 900;   // tenths of a degree
// Axis widths are counted in average character widths: at 7 pixels a character a new display gets
// 14 * 7 = 98 pixels and the automatic width is 12 * 7 = 84.
const int NEW_Y_AXIS_CHARS = 14;
const int AUTO_Y_AXIS_CHARS = 12;
const int MAX_Y_AXIS_WIDTH = 200;

// Takes the handle by reference and clears it, so a second call on the same member does nothing.
void DeletePen(HPEN& pen)
{
    if (pen)
        DeleteObject(pen);
    pen = NULL;
}

// Takes the description by value, so the caller's angles stay as they were. Escapement and
// orientation are set alike because GDI's compatible graphics mode expects them to be equal.
HFONT CreateTurnedFont(LOGFONTA font, LONG escapement)
{
    font.lfEscapement = escapement;
    font.lfOrientation = escapement;
    return CreateFontIndirectA(&font);
}

}  // namespace

// Each variant bit counts in one mode only: the rolling bit is ignored outside continuous mode and
// the persistent bit inside it. Every mode value other than continuous gives a sweep class.
DisplayClass DisplayClassFor(int mode, UINT flags)
{
    if (mode == SCOPE_MODE_CONTINUOUS)
        return (flags & SCOPE_FLAG_ROLLING) ? DisplayClass::Rolling : DisplayClass::Continuous;
    return (flags & SCOPE_FLAG_PERSISTENT) ? DisplayClass::PersistentSweep : DisplayClass::Sweep;
}

// The order matters: the width needs the font's character width, and the panes get their colours
// after the table is filled. SetFont is told not to redraw, because layout is virtual and the
// derived class does not exist yet.
CScopeDisplay::CScopeDisplay()
{
    ZeroMemory(&m_logFont, sizeof(m_logFont));
    ZeroMemory(m_timebases, sizeof(m_timebases));
    m_timebases[0].interval = 0.1;
    m_timebases[0].count = 512;
    m_panes.SetTimebases(m_timebases, m_timebaseCount);
    SetDefaultColors();
    SetFont(NULL, FALSE);
    m_yAxisWidth = NEW_Y_AXIS_CHARS * GetAverageCharWidth();
    GivePaneColours();
}

// Handles, ring pointers and counters are taken over, while pens, fonts and the pane list are made
// anew. The active drag, X axis, overlays, state flags, last error and point buffer are left at
// their defaults, so AllocatePointBuffer has to run before points can be drawn. Zoom-area mode is
// dropped from the flags along with the drag. The copy stays quiet until SetQuiet(FALSE).
CScopeDisplay::CScopeDisplay(const CScopeDisplay& other)
    : m_window(other.m_window),
      m_owner(other.m_owner),
      m_notify(other.m_notify),
      m_appCommand(other.m_appCommand),
      m_hScroll(other.m_hScroll),
      m_vScroll(other.m_vScroll),
      m_ySpinner(other.m_ySpinner),
      m_xSpinner(other.m_xSpinner),
      m_chooseButton(other.m_chooseButton),
      m_mode(other.m_mode),
      m_flags(other.m_flags & ~SCOPE_FLAG_ZOOM_AREA),
      m_nvFlags(other.m_nvFlags),
      m_windowDC(other.m_windowDC),
      m_bitmap(other.m_bitmap),
      m_yAxisWidth(other.m_yAxisWidth),
      m_eraseStrategy(other.m_eraseStrategy),
      m_dataRect(other.m_dataRect),
      m_indicatorCentre(other.m_indicatorCentre),
      m_indicatorRadius(other.m_indicatorRadius),
      m_shortRing(other.m_shortRing),
      m_shortRingCount(other.m_shortRingCount),
      m_floatRing(other.m_floatRing),
      m_floatRingCount(other.m_floatRingCount),
      m_position(other.m_position),
      m_eventMode(other.m_eventMode),
      m_eventTrace(other.m_eventTrace),
      m_threshold(other.m_threshold),
      m_pretrigger(other.m_pretrigger),
      m_autoTrigger(other.m_autoTrigger),
      m_fullScreenThreshold(other.m_fullScreenThreshold),
      m_fullScreenActive(other.m_fullScreenActive),
      m_paused(other.m_paused),
      m_timebaseCount(other.m_timebaseCount),
      m_sequencesPerBuffer(other.m_sequencesPerBuffer),
      m_sequencesPerScreen(other.m_sequencesPerScreen),
      m_counters(other.m_counters),
      m_propTab(other.m_propTab),
      m_cursors(other.m_cursors),
      m_dragCursors(other.m_dragCursors),
      m_scopeCursorArg(other.m_scopeCursorArg),
      m_quiet(1)
{
    // A bitmap of its own, drawing to the same window DC (the class's own DC outlives the old
    // object's release of it).
    m_pie.SetWindow(m_window);
    CopyMemory(m_timebases, other.m_timebases, sizeof(m_timebases));
    // A list that cannot be copied stays empty: the object still works, without traces.
    m_panes.Assign(other.m_panes);
    // The panes are given this object's array, as the other object's records go when it is
    // deleted.
    m_panes.SetTimebases(m_timebases, m_timebaseCount);
    CopyMemory(m_colors, other.m_colors, sizeof(m_colors));
    // The pen handles start as NULL rather than as the other object's: both destructors delete
    // their pens, so a shared handle would be deleted twice.
    RemakePens();
    ZeroMemory(&m_logFont, sizeof(m_logFont));
    SetFont(&other.m_logFont, FALSE);
}

// Child windows are left alone, because a replacement may have taken over their handles.
CScopeDisplay::~CScopeDisplay()
{
    AbandonDrag();
    DeletePen(m_gridPen);
    DeletePen(m_thresholdPen);
    DeletePen(m_eventPen);
    // The holder hands back the font it had, and whoever swaps it out must delete it.
    if (HFONT font = m_font.SetFont(NULL))
        DeleteObject(font);
    if (HFONT font = m_verticalFont.SetFont(NULL))
        DeleteObject(font);
    if (m_window && m_windowDC)
        ReleaseDC(m_window, m_windowDC);
    delete[] m_points;
}

// The DC must exist before the bitmap can target it, and the children before their handles go to
// the pane list. On FALSE no children have been made and the notify window is still NULL; the
// destructor still releases the DC.
BOOL CScopeDisplay::Create(HWND window)
{
    m_window = window;
    m_owner = window;
    HWND parent = GetParent(window);
    m_appCommand = parent;
    m_windowDC = GetDC(window);
    m_bitmap.SetTarget(m_windowDC);
    m_pie.SetWindow(window);
    if (!m_bitmap.GetDC())
        return FALSE;
    m_notify = IsWindow(parent) ? parent : NULL;
    CreateChildren();
    m_panes.SetScrollWindows(m_vScroll, m_ySpinner);
    return TRUE;
}

// Scroll bars start with no length, which the layout supplies. The spinners and the button are
// created hidden. A control that cannot be created leaves its handle NULL, which ShowChild and
// SizeSpinners skip.
void CScopeDisplay::CreateChildren()
{
    HINSTANCE module = ScopeModule();
    struct Child {
        HWND* handle;
        const char* className;
        const char* text;
        DWORD style;
        int width, height;
        int id;
    };
    // Spinners follow the font: a character height of 16 gives a vertical one of 16 by 32 pixels
    // and a horizontal one of 32 by 16.
    const int h = GetCharHeight();
    const Child children[] = {
        {&m_vScroll, "Scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, GetSystemMetrics(SM_CXVSCROLL), 0,
         ID_VSCROLL},
        {&m_hScroll, "Scrollbar", "", WS_CHILD | WS_VISIBLE, 0, GetSystemMetrics(SM_CYHSCROLL), ID_HSCROLL},
        {&m_ySpinner, "TSSpinner32", "", WS_CHILD, h, 2 * h, ID_YSPINNER},
        {&m_xSpinner, "TSSpinnerHoriz32", "", WS_CHILD, 2 * h, h, ID_XSPINNER},
        {&m_chooseButton, "Button", "#", WS_CHILD, GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL),
         ID_CHOOSE_TRACE},
    };
    for (const Child& c : children)
        *c.handle = CreateWindowExA(0, c.className, c.text, c.style, CW_USEDEFAULT, 0, c.width, c.height, m_window,
                                    (HMENU)(INT_PTR)c.id, module, NULL);
    ShowChildrenByFlags();
}

HWND CScopeDisplay::GetChild(int id) const
{
    switch (id) {
    case ID_VSCROLL: return m_vScroll;
    case ID_HSCROLL: return m_hScroll;
    case ID_YSPINNER: return m_ySpinner;
    case ID_XSPINNER: return m_xSpinner;
    case ID_CHOOSE_TRACE: return m_chooseButton;
    }
    return NULL;
}

void CScopeDisplay::ShowChild(int id, BOOL show) const
{
    // SW_SHOWNA shows the control without activating it, so the focus stays where it was.
    if (HWND child = GetChild(id))
        ShowWindow(child, show ? SW_SHOWNA : SW_HIDE);
}

// Asks the virtual IsSweepMode, so it must not run from the base constructor. The trace button's
// visibility is not decided here.
void CScopeDisplay::ShowChildrenByFlags() const
{
    ShowChild(ID_HSCROLL, IsSweepMode() && !(m_flags & SCOPE_FLAG_NO_HSCROLL));
    ShowChild(ID_VSCROLL, !(m_flags & SCOPE_FLAG_NO_VSCROLL));
    ShowChild(ID_XSPINNER, !(m_flags & (SCOPE_FLAG_NO_XAXIS | SCOPE_FLAG_NO_XSPINNER)));
    ShowChild(ID_YSPINNER, !(m_flags & SCOPE_FLAG_HIDE_Y_SPINNER));
}

// A handle that is not a window turns notifications off; the answer is what was stored, so the
// caller can see the refusal.
HWND CScopeDisplay::SetNotifyWindow(HWND notify)
{
    m_notify = IsWindow(notify) ? notify : NULL;
    return m_notify;
}

// The window is checked at each call because the host may have destroyed it since. SendMessage
// returns only after the host has handled the message, so host code runs in the middle of the
// calling method and can call back into the display.
LRESULT CScopeDisplay::Notify(int code, LPARAM value) const
{
    UINT message = ScopeNotifyMessage();
    if (m_quiet || !IsWindow(m_notify) || message == 0)
        return 0;
    return SendMessageA(m_notify, message, (WPARAM)code, value);
}

// An unchanged word still runs the whole follow-up, layout included.
UINT CScopeDisplay::ApplyFlags(UINT flags)
{
    // The variant bit of the object's own mode names its class. A caller's word can disagree
    // only when a host replaced the object while the caller ran (or no replacement could be
    // made): the object stays what it is, and its word says so.
    switch (Class()) {
    case DisplayClass::Continuous: flags &= ~SCOPE_FLAG_ROLLING; break;
    case DisplayClass::Rolling: flags |= SCOPE_FLAG_ROLLING; break;
    case DisplayClass::Sweep: flags &= ~SCOPE_FLAG_PERSISTENT; break;
    case DisplayClass::PersistentSweep: flags |= SCOPE_FLAG_PERSISTENT; break;
    }
    const UINT old = m_flags;
    m_flags = flags;
    ShowChildrenByFlags();
    const UINT changed = old ^ flags;
    // Switching zoom-area mode alone changes nothing visible in the layout, so the host is not
    // told and nothing is redrawn.
    if (changed == SCOPE_FLAG_ZOOM_AREA)
        return old;
    if (changed & (SCOPE_FLAG_OVERLAP | SCOPE_FLAG_ZOOM_AREA))
        Notify(SCOPE_NOTIFY_LAYOUT_CHANGED, 0);
    // From here the stored word is read, not the argument, so flags the host set while handling
    // the notification count.
    SetAutoZero((m_flags & SCOPE_FLAG_AUTOZERO) && IsAutoZeroAllowed());
    m_panes.SetFlags(m_flags);
    RecomputeFullScreen();
    Relayout();
    return old;
}

// Only a change of the acquiring bit has an effect. The limited-redraw state is settled at that
// moment, and ApplyFlags does not touch it if the no-redraw flag changes later.
UINT CScopeDisplay::SetNonVisibleFlags(UINT flags)
{
    const UINT old = m_nvFlags;
    m_nvFlags = flags;
    if ((old ^ flags) & SCOPE_NVFLAG_ACQUIRING) {
        m_state.limitedRedraw =
            (flags & SCOPE_NVFLAG_ACQUIRING) && (m_flags & SCOPE_FLAG_NO_REDRAW_DURING_ACQ) ? 1 : 0;
        // When acquisition ends, limitedRedraw is already 0 at this point, so the layout and
        // redraw owed from the run are no longer held back.
        if (m_state.fullRedrawOwed)
            Relayout();
        m_state.fullRedrawOwed = 0;
    }
    return old;
}

BOOL CScopeDisplay::IsAutoZeroAllowed() const
{
    // The pretrigger marker needs the event trace's pane; the display has no panes of its own
    // yet, so the marker is never shown.
    const BOOL pretriggerMarkerShown = FALSE;
    return m_mode == SCOPE_MODE_SWEEP && !pretriggerMarkerShown;
}

COLORREF CScopeDisplay::DefaultColor(UINT index)
{
    switch (index) {
    case SCOPE_COLOR_AXIS_BACKGROUND: return GetSysColor(COLOR_BTNFACE);
    case SCOPE_COLOR_ACTIVE_PANE: return GetSysColor(COLOR_BTNSHADOW);
    }
    if (index < OWN_COLORS)
        return DEFAULT_COLORS[index];
    // Cursor colours come from a newly made cursor set, so they are its defaults and not the
    // colours in use.
    if (index < SCOPE_COLOR_COUNT)
        return CScopeCursorSet().GetPairColor(index - SCOPE_COLOR_CURSOR0);
    return 0;
}

void CScopeDisplay::SetAutoZero(BOOL on)
{
    m_panes.SetAutozero(on);
}

// Writes the table directly instead of through the virtual setters, which suits its use in the
// constructor. The pane list is not told; the constructor calls GivePaneColours afterwards.
void CScopeDisplay::SetDefaultColors()
{
    CopyMemory(m_colors, DEFAULT_COLORS, sizeof(m_colors));
    m_colors[SCOPE_COLOR_AXIS_BACKGROUND] = GetSysColor(COLOR_BTNFACE);
    m_colors[SCOPE_COLOR_ACTIVE_PANE] = GetSysColor(COLOR_BTNSHADOW);
    m_bitmap.SetEraseColor(m_colors[SCOPE_COLOR_PANE_BACKGROUND]);
    RemakePens();
}

// Must follow any change to the grid, threshold or event colour. The old pens must not be selected
// into a DC at that moment, since they are deleted first.
void CScopeDisplay::RemakePens()
{
    DeletePen(m_gridPen);
    DeletePen(m_thresholdPen);
    DeletePen(m_eventPen);
    m_gridPen = CreatePen(PS_SOLID, 1, m_colors[SCOPE_COLOR_GRIDS]);
    m_thresholdPen = CreatePen(PS_SOLID, 1, m_colors[SCOPE_COLOR_THRESHOLDS]);
    m_eventPen = CreatePen(PS_SOLID, 1, m_colors[SCOPE_COLOR_EVENTS]);
}

// Indexes are unsigned, so a negative number from a caller becomes huge and is refused by the
// range check.
BOOL CScopeDisplay::SetColor(UINT index, COLORREF color)
{
    if (index >= SCOPE_COLOR_COUNT)
        return FALSE;
    // The colour is reduced to one the device can show before it is stored, so GetColor may answer
    // with a slightly different value from the one set.
    if (m_windowDC)
        color = GetNearestColor(m_windowDC, color);
    if (index >= OWN_COLORS) {
        SetCursorPairColor(index - SCOPE_COLOR_CURSOR0, color);
        return TRUE;
    }
    // These four go through virtual setters so that a mode class can follow the change; the others
    // are simply stored.
    switch (index) {
    case SCOPE_COLOR_PANE_BACKGROUND:
        SetPaneBackgroundColor(color);
        break;
    case SCOPE_COLOR_AVERAGED_SWEEP:
        SetAveragedSweepColor(color);
        break;
    case SCOPE_COLOR_PERSISTENT_SWEEP:
        SetPersistentSweepColor(color);
        break;
    case SCOPE_COLOR_STORED_SWEEP:
        SetStoredSweepColor(color);
        break;
    default:
        m_colors[index] = color;
        break;
    }
    // Follow-up by use: line colours need new pens, colours shared with the panes are passed on,
    // and those painted directly on the window cause a repaint.
    switch (index) {
    case SCOPE_COLOR_GRIDS:
    case SCOPE_COLOR_THRESHOLDS:
    case SCOPE_COLOR_EVENTS:
        RemakePens();
        break;
    case SCOPE_COLOR_PANE_SEPARATORS:
        GivePaneColours();
        break;
    case SCOPE_COLOR_AXIS_BACKGROUND:
    case SCOPE_COLOR_ACTIVE_PANE:
        GivePaneColours();
        if (m_window)
            InvalidateRect(m_window, NULL, FALSE);
        break;
    case SCOPE_COLOR_TEXT:
        if (m_window)
            InvalidateRect(m_window, NULL, FALSE);
        break;
    }
    return TRUE;
}

COLORREF CScopeDisplay::GetColor(UINT index) const
{
    if (index < OWN_COLORS)
        return m_colors[index];
    if (index < SCOPE_COLOR_COUNT)
        return GetCursorPairColor(index - SCOPE_COLOR_CURSOR0);
    return 0;
}

// The colour is held in three places, the table, the bitmap's eraser and the pane list, and all
// must agree or erased areas would differ from painted ones.
void CScopeDisplay::SetPaneBackgroundColor(COLORREF color)
{
    m_colors[SCOPE_COLOR_PANE_BACKGROUND] = color;
    m_bitmap.SetEraseColor(color);
    GivePaneColours();
}

void CScopeDisplay::GivePaneColours()
{
    m_panes.SetColours(m_colors[SCOPE_COLOR_ACTIVE_PANE], m_colors[SCOPE_COLOR_AXIS_BACKGROUND],
                       m_colors[SCOPE_COLOR_PANE_SEPARATORS], m_colors[SCOPE_COLOR_PANE_BACKGROUND]);
}

void CScopeDisplay::SetAveragedSweepColor(COLORREF color)
{
    m_colors[SCOPE_COLOR_AVERAGED_SWEEP] = color;
}

void CScopeDisplay::SetPersistentSweepColor(COLORREF color)
{
    m_colors[SCOPE_COLOR_PERSISTENT_SWEEP] = color;
}

void CScopeDisplay::SetStoredSweepColor(COLORREF color)
{
    m_colors[SCOPE_COLOR_STORED_SWEEP] = color;
}

// Takes its metrics from the stock variable-width font and its face name from the string resource,
// or Arial when the resource cannot be loaded.
BOOL CScopeDisplay::DescribeDefaultFont(LOGFONTA* font) const
{
    if (!TSU_GetDCLogFont(NULL, (HFONT)GetStockObject(ANSI_VAR_FONT), font))
        return FALSE;
    if (LoadStringA(ScopeModule(), IDS_DEFAULT_FACE, font->lfFaceName, LF_FACESIZE) == 0)
        lstrcpynA(font->lfFaceName, "Arial", LF_FACESIZE);
    return TRUE;
}

// A height of -12 with weight 400 is accepted; a height of -120, or height and width both 0, takes
// the default font. The description is copied before anything changes, so passing this object's
// own m_logFont works. FALSE leaves the present fonts in place.
BOOL CScopeDisplay::SetFont(const LOGFONTA* font, BOOL redraw)
{
    LOGFONTA description;
    // Heights and widths are bounded both ways: a negative height is a character height, and a
    // font of huge metrics would overflow the layout's sums.
    if (font && (font->lfHeight != 0 || font->lfWidth != 0) && font->lfHeight <= MAX_FONT_HEIGHT &&
        font->lfHeight >= -MAX_FONT_HEIGHT && font->lfWidth <= MAX_FONT_HEIGHT && font->lfWidth >= -MAX_FONT_HEIGHT &&
        font->lfWeight <= MAX_FONT_WEIGHT)
        description = *font;
    else if (!DescribeDefaultFont(&description))
        return FALSE;
    // A caller's face name may fill the whole array without a terminator.
    description.lfFaceName[LF_FACESIZE - 1] = '\0';
    // The vertical font has to be turned by 90 degrees, which TrueType fonts can do and raster
    // fonts generally cannot.
    description.lfOutPrecision = OUT_TT_ONLY_PRECIS;

    // The X axis and panes keep the old handles until they are given the new ones below, so
    // nothing may draw in between.
    if (HFONT old = m_font.SetFont(CreateTurnedFont(description, 0)))
        DeleteObject(old);
    if (HFONT old = m_verticalFont.SetFont(CreateTurnedFont(description, VERTICAL_ESCAPEMENT)))
        DeleteObject(old);
    // The recorded description is always upright, whatever angle the caller's had.
    description.lfEscapement = 0;
    description.lfOrientation = 0;
    m_logFont = description;

    SizeSpinners();
    if (m_xAxis)
        m_xAxis->SetFont(m_font.GetFont());
    m_panes.SetFonts(m_font.GetFont(), m_verticalFont.GetFont());
    // Checked after the panes have their fonts, because the minimum includes their name strip. The
    // width only grows here; a smaller font does not shrink it.
    if (m_yAxisWidth < GetMinYAxisWidth())
        m_yAxisWidth = GetMinYAxisWidth();
    if (redraw)
        Relayout();
    return TRUE;
}

void CScopeDisplay::SizeSpinners() const
{
    const int h = GetCharHeight();
    const UINT how = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (m_ySpinner)
        SetWindowPos(m_ySpinner, NULL, 0, 0, h, 2 * h, how);
    if (m_xSpinner)
        SetWindowPos(m_xSpinner, NULL, 0, 0, 2 * h, h, how);
}

int CScopeDisplay::GetMinYAxisWidth() const
{
    return GetSystemMetrics(SM_CXBORDER) + m_panes.GetNameStripWidth();
}

// With the axis switched off only the name strip keeps its room; m_yAxisWidth is untouched, so the
// former width returns when the flag is cleared.
int CScopeDisplay::GetYAxisWidth() const
{
    return (m_flags & SCOPE_FLAG_NO_YAXIS) ? GetMinYAxisWidth() : m_yAxisWidth;
}

// With characters of 7 pixels and a minimum of 20, a request for 250 becomes -1 and then 84, -5
// becomes 0 and then 20, and 150 is kept.
void CScopeDisplay::SetYAxisWidth(int width)
{
    if (width > MAX_Y_AXIS_WIDTH)
        width = -1;
    if (width == -1)
        width = AUTO_Y_AXIS_CHARS * GetAverageCharWidth();
    else if (width < 0)
        width = 0;
    if (width == m_yAxisWidth)
        return;
    const int minimum = GetMinYAxisWidth();
    if (width < minimum)
        width = minimum;
    m_yAxisWidth = width;
    // A width above the minimum leaves room for the axis, so the flag must go, or GetYAxisWidth
    // would go on answering the minimum.
    if (width > minimum)
        m_flags &= ~SCOPE_FLAG_NO_YAXIS;
    Relayout();
}

// The axis must not be NULL. It belongs to the derived object: the base keeps only the pointer and
// never deletes it.
void CScopeDisplay::AttachXAxis(CTimeAxis* axis, const CScopeDisplay* old)
{
    m_xAxis = axis;
    if (old && old->m_xAxis)
        m_xAxis->Assign(*old->m_xAxis);
    // The old object's font dies with it: the axis takes this object's own.
    m_xAxis->SetFont(m_font.GetFont());
}

// The layout comes first because drawing uses its rectangles. InvalidateRect only marks the
// window, so the usual WM_PAINT comes after Redraw has run.
void CScopeDisplay::Relayout()
{
    RecalcLayout();
    if (m_window)
        InvalidateRect(m_window, NULL, FALSE);
    Redraw();
}

// A full-screen width of 1920 gives 3 * 1920 + 5 = 5765 points; a sweep display with 8192
// sequences per buffer raises that to 8193. The old buffer is freed first, so its points are lost,
// and on failure the pointer is NULL and the capacity 0.
BOOL CScopeDisplay::AllocatePointBuffer()
{
    delete[] m_points;
    UINT count = 3 * GetSystemMetrics(SM_CXFULLSCREEN) + 5;
    if (IsSweepMode() && count < m_sequencesPerBuffer + 1)
        count = m_sequencesPerBuffer + 1;
    m_points = new (std::nothrow) POINT[count];
    m_pointCount = m_points ? count : 0;
    if (!m_points) {
        m_lastError = SCOPE_ERROR_OUT_OF_MEMORY;
        return FALSE;
    }
    return TRUE;
}

// The trace number is coded in the command id: 2230 is trace 6 of the protocol range and 2327 is
// trace 3 of the lab-bench range. The ranges hold 100 ids each and adjoin at 2324, so neither can
// be widened without moving the other. Other ids are ignored.
void CScopeDisplay::OnCommand(UINT id)
{
    const UINT EDIT_PROTOCOL = 1132;
    const UINT EDIT_TRACE_PROTOCOL = 2224;   // + trace
    const UINT LAB_BENCH = 2324;             // + trace
    if (id == EDIT_PROTOCOL) {
        Notify(SCOPE_NOTIFY_EDIT_PROTOCOL, 0);
        return;
    }
    const BOOL labBench = id >= LAB_BENCH && id < LAB_BENCH + 100;
    if (!labBench && !(id >= EDIT_TRACE_PROTOCOL && id < EDIT_TRACE_PROTOCOL + 100))
        return;
    const CTracePane* pane = m_panes.GetPane(id - (labBench ? LAB_BENCH : EDIT_TRACE_PROTOCOL));
    if (!pane)
        return;
    // The host gets a copy: what it does with it cannot change the display's record.
    SCOPE_Trace copy = pane->GetTrace();
    // The pointer is to a local copy, valid only until the host returns from the message; a host
    // that needs the record later must copy it.
    Notify(labBench ? SCOPE_NOTIFY_LAB_BENCH : SCOPE_NOTIFY_EDIT_PROTOCOL, (LPARAM)&copy);
}

void CScopeDisplay::SetSizing(BOOL sizing)
{
    // Reduced to 0 or 1 because the field is a BYTE: a true value such as 256 would otherwise be
    // stored as 0.
    m_state.sizing = sizing ? 1 : 0;
}
