// The display's keys and focus: the measurement cursors' selection and moves, the threshold and
// pretrigger proposals, the active trace, the scroll bars' Page keys; every other key goes on
// to the host.
#include "display/ScopeDisplay.h"

#include <algorithm>

#include "drawing/PixelMath.h"

namespace {

bool Held(int key)
{
    return GetKeyState(key) < 0;
}

// One step in the direction, five with Shift.
int KeyStep(int direction)
{
    return Held(VK_SHIFT) ? 5 * direction : direction;
}

// The keypad's cursor keys arrive as digits only while Num Lock is on.
UINT CursorKeyOf(UINT key)
{
    switch (key) {
    case VK_NUMPAD8: return VK_UP;
    case VK_NUMPAD2: return VK_DOWN;
    case VK_NUMPAD4: return VK_LEFT;
    case VK_NUMPAD6: return VK_RIGHT;
    case VK_NUMPAD9: return VK_PRIOR;
    case VK_NUMPAD3: return VK_NEXT;
    }
    return key;
}

// A locked pair's move goes no further than the visible range: either cursor reaching its edge
// refuses it.
bool IsMoveRefused(int direction, LONGLONG mine, LONGLONG partner, LONGLONG first, LONGLONG last)
{
    if (direction < 0)
        return mine <= first || partner <= first;
    return mine >= last || partner >= last;
}

}  // namespace

void CScopeDisplay::OnKey(UINT key, BOOL down, UINT repeat, UINT flags)
{
    key = CursorKeyOf(key);
    HWND target = m_notify;   // where the key goes on; NULL when the display keeps it
    const BOOL cursors = AreCursorsShown();
    switch (key) {
    case VK_ESCAPE:
        SetFlagBits(SCOPE_FLAG_ZOOM_AREA, FALSE);
        SetCursor(LoadCursorA(NULL, (const char*)IDC_ARROW));
        break;
    case '0':
    case 'B':
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8':
        if (!cursors)
            break;
        target = NULL;
        if (down)
            OnCursorKey(key);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        target = NULL;
        if (!down)
            break;
        if (cursors && m_cursors.IsSelected()) {
            const int i = m_cursors.GetSelected();
            MoveCursorByKey(key, i);
            if (i >= 0 && i < CScopeCursorSet::COUNT)
                ShowCursorStatus(i, m_cursors.GetPosition(i));
            InvalidateRegions(REGION_YAXIS);
        } else {
            MovePretriggerByKey(key == VK_LEFT ? -1 : 1);
        }
        break;
    case VK_UP:
    case VK_DOWN:
        target = NULL;
        if (down)
            MoveThresholdByKey(key == VK_UP ? -1 : 1);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (Held(VK_SHIFT)) {
            target = NULL;
            const int index = m_panes.GetActive() + (key == VK_PRIOR ? -1 : 1);
            if (down && m_panes.GetVisibleCount() > 1 && index >= 0 && (UINT)index < m_panes.GetVisibleCount())
                SetActiveTrace(index, TRUE);
            break;
        }
        // A scroll bar takes the arrow keys: one line, then the end of the scroll.
        target = Held(VK_CONTROL) ? m_hScroll : m_vScroll;
        key = key == VK_PRIOR ? VK_UP : VK_DOWN;
        break;
    }
    if (target && IsWindow(target))
        SendMessageA(target, down ? WM_KEYDOWN : WM_KEYUP, key, MAKELPARAM(repeat, flags));
}

void CScopeDisplay::OnCursorKey(UINT key)
{
    if (key == '0') {
        if (m_cursors.AnyVisible()) {
            m_cursors.SetRememberedMask(m_cursors.GetVisibleMask());
            m_cursors.SetVisibleMask(0);
        } else {
            m_cursors.SetVisibleMask(m_cursors.GetRememberedMask());
        }
        if (const CTracePane* pane = m_panes.GetPane((UINT)m_panes.GetActive()))
            InvalidateRect(m_window, &pane->GetRect(), TRUE);
        Redraw();
        return;
    }
    // A pair's left cursor first, its right one when the left one is already selected.
    const int left = key == 'B' ? 2 * CScopeCursorSet::BASELINE_PAIR : 2 * (int)(key - '1');
    const bool leftSelected = m_cursors.IsSelected() && m_cursors.GetSelected() == left;
    const int i = leftSelected ? left + 1 : left;
    m_cursors.Select(i);
    ShowCursorStatus(i, m_cursors.GetPosition(i));
    InvalidateCursorStrip();
}

void CScopeDisplay::MoveCursorByKey(UINT key, int i)
{
    if (i < 0 || i >= CScopeCursorSet::COUNT)
        return;
    const int direction = key == VK_LEFT ? -1 : 1;
    int step = KeyStep(direction);
    const int partner = CScopeCursorSet::Partner(i);
    const BOOL locked = m_cursors.IsLocked(i);
    if (Held(VK_CONTROL)) {
        // In sequences, proposed to the host, which sets the positions.
        const LONGLONG proposed = (LONGLONG)m_cursors.GetPosition(i) + step;
        if (locked) {
            float xMin = 0.0f, xMax = 0.0f;
            GetDisplayLimits(&xMin, &xMax);
            if (IsMoveRefused(direction, proposed, proposed + m_cursors.GetPartnerOffset(i), (LONGLONG)xMin,
                              (LONGLONG)xMax))
                return;
            Notify(SCOPE_NOTIFY_CURSOR_MOVED + partner,
                   ClampToInt((double)m_cursors.GetPosition(partner) + step));
        }
        Notify(SCOPE_NOTIFY_CURSOR_MOVED + i, ClampToInt((double)std::max<LONGLONG>(0, proposed)));
        return;
    }
    const CTracePane* pane = GetEventPane();
    const CSampleMapper* mapper = pane ? pane->Mapper() : NULL;
    if (!mapper)
        return;
    // In pixels; one press moves at least one sequence.
    const int position = m_cursors.GetPosition(i);
    const int x = mapper->SampleToPixel((float)position);
    const int width = mapper->SampleToPixel((float)position + 1.0f) - x;
    if (width > 1)
        step *= width;
    if (locked) {
        int other = 0, first = 0, last = 0;
        const int offset = GetPartnerPixelOffset(i, x, &other, &first, &last);
        if (IsMoveRefused(direction, x + step, (LONGLONG)x + offset + step, first, last))
            return;
        SetCursorPixel(x + offset + step, partner);
    }
    SetCursorPixel(x + step, i);
}

void CScopeDisplay::MoveThresholdByKey(int direction)
{
    if (!IsThresholdShown())
        return;
    const CTracePane* pane = GetEventPane();
    double scale = 0.0, offset = 0.0;
    pane->Axis().GetScale(&scale, &offset);
    if (scale == 0.0)
        return;
    const int row = pane->Axis().WorldToPixel(m_threshold) + KeyStep(direction);
    float value = (float)((row - offset) / scale);
    Notify(SCOPE_NOTIFY_THRESHOLD_SET, (LPARAM)&value);
}

void CScopeDisplay::MovePretriggerByKey(int direction)
{
    if (!IsPretriggerMarkerShown())
        return;
    const int step = KeyStep(direction);
    if (Held(VK_CONTROL)) {
        Notify(SCOPE_NOTIFY_PRETRIGGER_SET, std::max(0, ClampToInt((double)m_pretrigger + step)));
        return;
    }
    // The marker's mapper: the first pane's.
    const CTracePane* first = m_panes.GetPane(0);
    const CSampleMapper* mapper = first ? first->Mapper() : NULL;
    if (!mapper)
        return;
    const int x = mapper->SampleToPixel((float)m_pretrigger);
    const int width = mapper->SampleToPixel((float)m_pretrigger + 1.0f) - x;
    const int column = width < 2 ? x + step : x + step * width;
    const double sequence = (double)mapper->PixelToSample(column) + 0.5;
    const int samples = sequence > 0.0 ? ClampToInt(sequence) : 0;
    Notify(SCOPE_NOTIFY_PRETRIGGER_SET, samples);
}

void CScopeDisplay::InvalidateFocusMarks() const
{
    // The threshold and pretrigger markers take the threshold colour only while focused.
    InvalidateRegions(REGION_XAXIS | REGION_YAXIS);
    if (!m_window)
        return;
    RECT client;
    GetClientRect(m_window, &client);
    const RECT top = {0, 0, client.right, m_dataRect.top};
    InvalidateRect(m_window, &top, TRUE);
}

void CScopeDisplay::OnSetFocus()
{
    InvalidateFocusMarks();
    if (const CTracePane* pane = m_panes.GetPane((UINT)m_panes.GetActive()))
        Notify(SCOPE_NOTIFY_ACTIVE_TRACE, (LPARAM)&pane->GetTrace());
    Notify(SCOPE_NOTIFY_FOCUS, (LPARAM)m_window);
}

void CScopeDisplay::OnKillFocus()
{
    if (m_drag)
        EndDrag();
    InvalidateFocusMarks();
    Notify(SCOPE_NOTIFY_FOCUS, 0);
}
