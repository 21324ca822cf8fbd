// The glider's input: drag with a hidden cursor, keys, wheel, typed characters and clicks.
#include "controls/Glider.h"

namespace {

bool KeyHeld(int key)
{
    return (GetKeyState(key) & 0x80) != 0;
}

}  // namespace

/* ---- Drag -------------------------------------------------------------------------------------- */

void CGlider::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    SetCapture();
    if (!m_bDragging)
        BeginDrag(point);
}

void CGlider::BeginDrag(CPoint point)
{
    ShowCursor(FALSE);
    SetTimer(kDragTimer, kDragTimerMs);
    m_bDragging = true;
    m_lastPoint = point;
    m_dragOrigin = point;
    m_nAccumulator = 0;
    Redraw();
}

void CGlider::EndDrag()
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    KillTimer(kDragTimer);
    CPoint origin = m_dragOrigin;
    ClientToScreen(&origin);
    SetCursorPos(origin.x, origin.y);
    ShowCursor(TRUE);
    Redraw();
}

void CGlider::StopDragging()
{
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    EndDrag();
}

void CGlider::OnLButtonUp(UINT, CPoint)
{
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    EndDrag();
}

// A box, another popup or a task switch took the mouse: the drag ends there, or the cursor would
// stay hidden and keep being pulled back to the origin.
void CGlider::OnCaptureChanged(CWnd* pOther)
{
    if (pOther == nullptr || pOther->m_hWnd != m_hWnd)
        EndDrag();
    Default();
}

LRESULT CGlider::OnCancelMode(WPARAM, LPARAM)
{
    StopDragging();
    return Default();
}

void CGlider::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bDragging)
        return;
    // Up raises the position, at most one step per message; travel past the threshold is
    // dropped, not carried.
    int up = m_format.bInverted ? -1 : 1;
    m_nAccumulator += point.y - m_lastPoint.y;
    if (m_nAccumulator <= -m_format.nPixelsPerStep) {
        m_nAccumulator = 0;
        Step(up, (nFlags & MK_SHIFT) != 0, (nFlags & MK_CONTROL) != 0);
    }
    if (m_nAccumulator >= m_format.nPixelsPerStep) {
        m_nAccumulator = 0;
        Step(-up, (nFlags & MK_SHIFT) != 0, (nFlags & MK_CONTROL) != 0);
    }
    m_lastPoint = point;
}

// The hidden cursor goes back to where the drag began, so that it never meets a screen edge.
void CGlider::OnTimer(UINT_PTR nId)
{
    if (nId != kDragTimer || !m_bDragging)
        return;
    CPoint origin = m_dragOrigin;
    ClientToScreen(&origin);
    SetCursorPos(origin.x, origin.y);
    m_lastPoint = m_dragOrigin;
}

LRESULT CGlider::OnSetCursor(WPARAM wParam, LPARAM lParam)
{
    if ((HWND)wParam == m_hWnd && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(m_hDragCursor);
        return TRUE;
    }
    return Default();
}

/* ---- Keys, wheel and characters ---------------------------------------------------------------- */

void CGlider::OnKeyDown(UINT nChar, UINT nRepCnt, UINT)
{
    int steps = m_format.bInverted ? -(int)nRepCnt : (int)nRepCnt;
    BOOL shift = KeyHeld(VK_SHIFT);
    BOOL control = KeyHeld(VK_CONTROL);
    switch (nChar) {
    case VK_UP:
    case VK_RIGHT:
        Step(steps, shift, control);
        break;
    case VK_DOWN:
    case VK_LEFT:
        Step(-steps, shift, control);
        break;
    case VK_PRIOR:
        Step(steps, TRUE, FALSE);
        break;
    case VK_NEXT:
        Step(-steps, TRUE, FALSE);
        break;
    case VK_HOME:
        SetPos(m_format.bInverted ? m_nMaxPos : m_nMinPos, TRUE);
        break;
    case VK_END:
        SetPos(m_format.bInverted ? m_nMinPos : m_nMaxPos, TRUE);
        break;
    default:
        break;
    }
}

LRESULT CGlider::OnMouseWheel(WPARAM wParam, LPARAM)
{
    int steps = (short)HIWORD(wParam) / WHEEL_DELTA;
    Step(m_format.bInverted ? -steps : steps, KeyHeld(VK_SHIFT), KeyHeld(VK_CONTROL));
    return Default();
}

void CGlider::OnChar(UINT nChar, UINT, UINT)
{
    bool number = nChar == '+' || nChar == '-' || nChar == '.' || (nChar >= '0' && nChar <= '9');
    if (!number) {
        Default();
        return;
    }
    if (m_format.bEditable)
        BeginEdit((char)nChar);
}

LRESULT CGlider::OnGetDlgCode(WPARAM, LPARAM)
{
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

LRESULT CGlider::OnSwallow(WPARAM, LPARAM)
{
    return 0;
}

/* ---- Clicks, focus and enabling ---------------------------------------------------------------- */

void CGlider::OnLButtonDblClk(UINT, CPoint point)
{
    if (m_format.bEditable) {
        BeginEdit(0);
    } else if (m_format.bValueMenu) {
        SetFocus();
        ShowPopupMenu(point);
    }
}

void CGlider::OnRButtonDown(UINT, CPoint point)
{
    SetFocus();
    ShowPopupMenu(point);
}

void CGlider::OnSetFocus(CWnd*)
{
    Invalidate(FALSE);
}

void CGlider::OnKillFocus(CWnd*)
{
    Invalidate(FALSE);
}

LRESULT CGlider::OnEnable(WPARAM, LPARAM)
{
    LRESULT result = Default();
    Invalidate(FALSE);
    return result;
}
