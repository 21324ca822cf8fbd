// The right button: the host's say, then the context menu of the region under the point, and
// the "#" button's menu of the visible traces. Chosen items come back as WM_COMMAND.
#include "display/ScopeDisplay.h"

#include "input/ScopeCommandIds.h"
#include "PopupMenu.h"
#include "window/ScopeLibrary.h"

namespace {

// Item texts of the string table.
enum : UINT {
    STR_ZOOM_IN = 26, STR_ZOOM_OUT = 27, STR_AUTOSCALE = 28, STR_FULL_SCALE = 29, STR_HIDE_SIGNAL = 30,
    STR_PROPERTIES = 31, STR_EDIT_PROTOCOL = 32, STR_LAB_BENCH = 33, STR_APPLY_TO_ALL = 35, STR_ZOOM_AREA = 36,
    STR_STANDARD_AREA = 37, STR_MAXIMUM_AREA = 38, STR_MAXIMIZE = 39, STR_TILE = 40, STR_FULL_SCALE_ALL = 42,
    STR_UNMAXIMIZE = 45, STR_INVERT = 47, STR_CURSOR_PROPERTIES = 48, STR_LOCK = 49, STR_UNLOCK = 50,
    STR_HIDE = 51, STR_SHOW = 52, STR_SHOW_ALL = 53, STR_HIDE_ALL = 54,
};

// One row of a menu: a separator when the text is 0; rows not present are left out.
struct MenuRow {
    UINT text;
    UINT id;
    bool grayed;
    bool checked;
    bool present;
};

// Builds a row that is always present; rows that may drop out are written as a braced MenuRow,
// since this helper has no argument for it.
MenuRow Item(UINT text, UINT id, bool grayed = false, bool checked = false)
{
    return {text, id, grayed, checked, true};
}

// Pass the condition of the optional row that follows, so that the line vanishes with it and the
// menu does not end in a lone separator.
MenuRow Separator(bool present = true)
{
    return {0, 0, false, false, present};
}

// Adds the rows in list order. Presence is tested before the text, so an absent separator is
// skipped too, and the default is set last, when the row it names is already in the menu.
void AppendRows(CPopupMenu& menu, std::initializer_list<MenuRow> rows, UINT defaultId)
{
    for (const MenuRow& row : rows) {
        if (!row.present)
            continue;
        if (row.text == 0) {
            menu.AppendSeparator();
            continue;
        }
        const UINT flags = MF_STRING | (row.grayed ? MF_GRAYED : 0) | (row.checked ? MF_CHECKED : 0);
        menu.AppendString(flags, row.id, row.text);
    }
    menu.SetDefaultItem(defaultId);
}

}  // namespace

// While this window holds the capture, the release is not passed on to the host.
void CScopeDisplay::OnRButtonUp(int, int, UINT)
{
    if (GetCapture() != m_window)
        Notify(SCOPE_NOTIFY_RBUTTONUP, (LPARAM)m_window);
}

void CScopeDisplay::OnRButtonDown(BOOL doubleClick, int x, int y, UINT keys)
{
    SetFocus(m_window);
    // Any other button or a held Shift or Ctrl leaves a bit set and ends here: the focus has
    // moved, but the host is not asked and no menu opens.
    if (keys & ~(UINT)MK_RBUTTON)
        return;
    // With the capture in this window the host is not asked and the menu may still open; otherwise
    // an answer of 1 from the host suppresses it.
    if (GetCapture() != m_window &&
        Notify(doubleClick ? SCOPE_NOTIFY_RBUTTONDBLCLK : SCOPE_NOTIFY_RBUTTONDOWN, (LPARAM)m_window) == 1)
        return;
    if (doubleClick || (m_flags & SCOPE_FLAG_NO_PROPERTIES))
        return;
    SetFlagBits(SCOPE_FLAG_ZOOM_AREA, FALSE);
    // The bit covers both building and tracking and is cleared below even when the menu could not
    // be created, so an early return must not be put in between.
    m_state.contextMenuOpen = 1;
    CPopupMenu menu(m_window, ScopeModule());
    if (menu.IsValid()) {
        int index = -1;
        const int code = HitTest(x, y, &index);
        AddMenuItems(menu, code, index, x, y);
        menu.Track(x, y, TPM_RIGHTBUTTON);
    }
    m_state.contextMenuOpen = 0;
}

// Fills the menu for one hit code. Ids of rows about one trace or cursor are a base plus its
// index, so Hide for pane 2 is CMD_HIDE + 2 and the command needs no further lookup. An unknown
// code or a missing pane leaves the menu empty.
void CScopeDisplay::AddMenuItems(CPopupMenu& menu, int code, int index, int x, int y)
{
    const bool overlap = (m_flags & SCOPE_FLAG_OVERLAP) != 0;
    const bool editProtocol = !(m_flags & SCOPE_FLAG_NO_EDIT_PROTOCOL);
    const UINT visible = m_panes.GetVisibleCount();
    switch (code) {
    case HIT_DATA:
        // The hit test names panes only outside the data area: the pane list finds this one.
        index = -1;
        m_panes.HitTestPaneArea(x, y, &index);
        // An index still at -1 becomes 4294967295 as UINT, which must find no pane.
        if (!m_panes.GetPane((UINT)index))
            return;
        SetActiveTrace(index, TRUE);
        // Maximize and Hide look at the visible traces, Tile at all of them: with three traces and
        // one visible, the first two are grayed and Tile is not. Overlap grays Maximize,
        // Unmaximize and Tile but leaves Hide alone.
        AppendRows(menu,
                   {Item(STR_PROPERTIES, CMD_PROPERTIES), Separator(), Item(STR_ZOOM_AREA, CMD_ZOOM_AREA),
                    Item(STR_FULL_SCALE_ALL, CMD_FULL_SCALE_ALL), Separator(),
                    Item(STR_MAXIMIZE, CMD_MAXIMIZE + index, visible < 2 || overlap),
                    Item(STR_UNMAXIMIZE, CMD_UNMAXIMIZE, !m_panes.IsMaximized() || overlap),
                    Item(STR_TILE, CMD_TILE, m_panes.GetCount() < 2 || overlap),
                    Item(STR_HIDE_SIGNAL, CMD_HIDE + index, visible < 2), Separator(),
                    Item(STR_STANDARD_AREA, CMD_STANDARD_AREA), Item(STR_MAXIMUM_AREA, CMD_MAXIMUM_AREA),
                    Separator(editProtocol), {STR_EDIT_PROTOCOL, CMD_EDIT_PROTOCOL, false, false, editProtocol}},
                   CMD_PROPERTIES);
        return;
    case HIT_SEPARATOR:
    case HIT_YAXIS:
    case HIT_TRACE_NAME: {
        const CTracePane* pane = m_panes.GetPane((UINT)index);
        if (!pane)
            return;
        // CMD_TRACE_PROPERTIES carries no index, unlike the rows below it; by the time it is
        // chosen the clicked trace is the active one.
        SetActiveTrace(index, TRUE);
        const bool labBench = !(m_flags & SCOPE_FLAG_NO_LAB_BENCH) && !pane->IsFloat();
        // Autoscale needs samples to measure, and is grayed while auto-zero is both switched on
        // and allowed; the flag alone does not gray it.
        const bool autoscale = GetRedrawSampleCount() != 0 && !((m_flags & SCOPE_FLAG_AUTOZERO) && IsAutoZeroAllowed());
        // Only a click on the name changes the default, with the lab bench ahead of the protocol.
        // Each is picked under the same condition that makes its row present, so the default never
        // names a row left out.
        UINT defaultId = CMD_TRACE_PROPERTIES;
        if (code == HIT_TRACE_NAME && labBench)
            defaultId = CMD_LAB_BENCH + index;
        else if (code == HIT_TRACE_NAME && editProtocol)
            defaultId = CMD_TRACE_EDIT_PROTOCOL + index;
        AppendRows(menu,
                   {Item(STR_PROPERTIES, CMD_TRACE_PROPERTIES), Separator(), Item(STR_ZOOM_IN, CMD_ZOOM_IN + index),
                    Item(STR_ZOOM_OUT, CMD_ZOOM_OUT + index, !CanZoomOut(index)),
                    Item(STR_APPLY_TO_ALL, CMD_APPLY_TO_ALL + index, false, m_panes.IsApplyToAll() != FALSE),
                    Item(STR_FULL_SCALE, CMD_FULL_SCALE + index), Item(STR_AUTOSCALE, CMD_AUTOSCALE + index, !autoscale),
                    Separator(), Item(STR_INVERT, CMD_INVERT + index),
                    {STR_EDIT_PROTOCOL, CMD_TRACE_EDIT_PROTOCOL + index, false, false, editProtocol},
                    {STR_LAB_BENCH, CMD_LAB_BENCH + index, false, false, labBench}},
                   defaultId);
        return;
    }
    case HIT_XAXIS: {
        // With the whole sweep on show there is nothing to widen, so Zoom out and Full scale are
        // both grayed.
        const bool partial = IsPartialSweepShown() != FALSE;
        AppendRows(menu,
                   {Item(STR_PROPERTIES, CMD_X_PROPERTIES), Separator(), Item(STR_ZOOM_IN, CMD_X_ZOOM_IN),
                    Item(STR_ZOOM_OUT, CMD_X_ZOOM_OUT, !partial), Item(STR_FULL_SCALE, CMD_X_FULL_SCALE, !partial),
                    Separator(editProtocol), {STR_EDIT_PROTOCOL, CMD_EDIT_PROTOCOL, false, false, editProtocol}},
                   CMD_X_PROPERTIES);
        return;
    }
    case HIT_CURSOR: {
        // The index goes straight into the cursor set below, so anything outside 0 to
        // SCOPE_CURSOR_COUNT - 1 stops here.
        if (index < 0 || index >= SCOPE_CURSOR_COUNT)
            return;
        m_cursors.Select(index);
        InvalidateCursorStrip();
        const bool locked = m_cursors.IsLocked(index) != FALSE;
        const bool shown = m_cursors.IsVisible(index) != FALSE;
        // One visible cursor is enough to offer Hide all; Show all appears only when none is
        // visible.
        const bool anyShown = m_cursors.AnyVisible() != FALSE;
        AppendRows(menu,
                   {Item(STR_CURSOR_PROPERTIES, CMD_CURSOR_PROPERTIES), Separator(),
                    locked ? Item(STR_UNLOCK, CMD_UNLOCK + index) : Item(STR_LOCK, CMD_LOCK + index),
                    shown ? Item(STR_HIDE, CMD_CURSOR_HIDE + index) : Item(STR_SHOW, CMD_CURSOR_SHOW + index),
                    Separator(), anyShown ? Item(STR_HIDE_ALL, CMD_HIDE_ALL) : Item(STR_SHOW_ALL, CMD_SHOW_ALL)},
                   CMD_CURSOR_PROPERTIES);
        return;
    }
    }
}

void CScopeDisplay::ChooseActiveTrace()
{
    CPopupMenu menu(m_window, ScopeModule());
    if (!menu.IsValid())
        return;
    const int active = m_panes.GetActive();
    // The ids count visible panes from 0, so the choice is an index into the pane list as it stood
    // when the menu was built.
    for (UINT i = 0; i < m_panes.GetVisibleCount(); ++i) {
        // The record's name need not end within its field.
        char name[sizeof(SCOPE_Trace::name) + 1];
        // At most sizeof(name) - 1 characters are copied, which is the field's full length, and a
        // terminator is added: a name filling the field stays whole and nothing past it is read.
        lstrcpynA(name, m_panes.GetPane(i)->GetTrace().name, sizeof(name));
        menu.Append(MF_STRING | ((int)i == active ? MF_CHECKED : 0), CMD_ACTIVE_TRACE + i, name);
    }
    POINT point;
    GetCursorPos(&point);
    RECT button;
    // The order of the tests matters: GetWindowRect must have filled the rectangle before PtInRect
    // reads it. A click on the button opens the menu at its top left corner, any other call at the
    // mouse.
    if (m_chooseButton && IsWindowVisible(m_chooseButton) && GetWindowRect(m_chooseButton, &button) &&
        PtInRect(&button, point))
        point = {button.left, button.top};
    // Both candidates are screen coordinates, while Track takes client ones, as in OnRButtonDown.
    ScreenToClient(m_window, &point);
    menu.Track(point.x, point.y, TPM_RIGHTBUTTON);
}
