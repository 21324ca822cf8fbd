/*
 * Implements three independent controls. The check box filters messages before the button class
 * sees them and posts some to its partner window. The clear button funnels every way of pressing
 * and letting go through Start and Stop, which share m_bClearing, so that each accepted start is
 * matched by one stop. The volume slider works out its scale once in the constructor, and its two
 * conversion methods then translate between slider positions and raw values.
 */
#include "controls/SmallControls.h"

#include <math.h>

#include "controller/QM417Controller.h"

/* ---- Check box with a glider ------------------------------------------------------------------ */

LRESULT CCheckBoxGliderPair::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without this answer the dialog would use the arrow keys to move the focus, and they would
    // not arrive here as key messages.
    if (message == WM_GETDLGCODE)
        return DLGC_WANTARROWS;
    // The space bar is the check box's own: forwarded, its key-up would reach the glider and
    // leave the box pushed.
    bool gliderKey = message == WM_MOUSEWHEEL ||
                     (message == WM_KEYDOWN &&
                      (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT ||
                       wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END));
    // IsWindow covers a partner that was never set or is already destroyed. The message is posted,
    // so the glider handles it after it has received the focus.
    if (gliderKey && ::IsWindow(m_hPartner)) {
        ::PostMessageA(m_hPartner, message, wParam, lParam);
        ::SetFocus(m_hPartner);
    }
    return CButton::WindowProc(message, wParam, lParam);
}

/* ---- Clear button ----------------------------------------------------------------------------- */

BEGIN_MESSAGE_MAP(CClearButton, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
END_MESSAGE_MAP()

CClearButton::CClearButton(CQM417Controller* pController, UINT uDirection, UINT uChannel, UINT uMode)
    : m_pController(pController), m_uDirection(uDirection), m_uChannel(uChannel), m_uMode(uMode)
{
}

BOOL CClearButton::Start()
{
    if (!m_pController->ClearElectrode(TRUE, m_uDirection, m_uChannel, m_uMode))
        return FALSE;
    // Set only once the amplifier has accepted, so a Stop after a refused start does nothing.
    m_bClearing = TRUE;
    return TRUE;
}

BOOL CClearButton::Stop()
{
    if (!m_bClearing)
        return TRUE;
    // Cleared first because ReleaseCapture sends a capture change, whose handler calls Stop again.
    // That inner call returns at once, and the amplifier is told only once.
    m_bClearing = FALSE;
    SetState(FALSE);
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    return m_pController->ClearElectrode(FALSE, m_uDirection, m_uChannel, m_uMode);
}

// The button's own press handling does not run: no click is sent for a held clear.
void CClearButton::OnLButtonDown(UINT, CPoint)
{
    SetFocus();
    // With the mouse captured, the release arrives here even when the pointer has left the button.
    SetCapture();
    SetState(TRUE);
    if (!Start()) {
        // Stop would return early, as m_bClearing is still FALSE, so the button and the mouse are
        // let go here, before the error box.
        SetState(FALSE);
        if (::GetCapture() == m_hWnd)
            ReleaseCapture();
        m_pController->ShowError();
    }
}

void CClearButton::OnLButtonUp(UINT, CPoint)
{
    if (!Stop())
        m_pController->ShowError();
}

void CClearButton::OnKeyDown(UINT nChar, UINT, UINT)
{
    bool pushed = (GetState() & BST_PUSHED) != 0;
    // Auto-repeat sends this message again while the key is held; the tests keep it from starting
    // twice. A refused start skips the default handling, so the button is not pushed.
    if (nChar == VK_SPACE && !pushed && !m_bClearing && !Start()) {
        m_pController->ShowError();
        return;
    }
    Default();
}

void CClearButton::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar == VK_SPACE && m_bClearing) {
        // Stop releases the button first; the default handling then clicks only when the
        // amplifier took the stop.
        if (!Stop()) {
            m_pController->ShowError();
            return;
        }
    }
    Default();
}

void CClearButton::OnCaptureChanged(CWnd* pOther)
{
    Default();
    // Capture passing to this same window is no loss, so clearing goes on. A null pOther means it
    // was simply released.
    if (pOther == nullptr || pOther->m_hWnd != m_hWnd) {
        if (!Stop())
            m_pController->ShowError();
    }
}

void CClearButton::OnKillFocus(CWnd*)
{
    Default();
    if (!Stop())
        m_pController->ShowError();
}

LRESULT CClearButton::OnCancelMode(WPARAM, LPARAM)
{
    // The default handling releases the mouse, which may already have stopped the clearing through
    // OnCaptureChanged; the Stop below then has nothing to do.
    LRESULT result = Default();
    if (!Stop())
        m_pController->ShowError();
    return result;
}

/* ---- Volume slider ---------------------------------------------------------------------------- */

CVolumeSliderCtrl::CVolumeSliderCtrl(int nMax) : m_nMax(nMax < 0 ? 0 : nMax), m_nMaxPos(0), m_nLogStart(0)
{
    // The first raw step that changes the level by less than a quarter decibel.
    for (int i = 1; i <= m_nMax - 2; ++i) {
        // Step 34 changes the level by 0.252 dB and step 35 by 0.245 dB, so L is 35. With nMax at
        // 36 or less the loop ends earlier and L stays 0.
        if (20 * log10((i + 1.0) / i) < 0.25) {
            m_nLogStart = i;
            break;
        }
    }
    if (m_nLogStart > 0)
        m_nMaxPos = m_nLogStart + (int)floor(20 * log10((double)(m_nMax / m_nLogStart)) / 0.5 + 0.5) - 1;
    m_bLinear = m_nLogStart == 0 || m_nMaxPos <= m_nLogStart;
    if (m_bLinear)
        m_nMaxPos = m_nMax;
}

// Needs the window to exist, and leaves the slider at 0, so a volume has to be set afterwards.
void CVolumeSliderCtrl::Setup()
{
    SetRange(0, m_nMaxPos, FALSE);
    SetLineSize(1);
    SetPageSize(5);
    SendMessage(TBM_CLEARTICS, FALSE, 0);
    SendMessage(TBM_SETTIC, 0, 0);
    // Quarter marks are rounded: a highest position of 10 puts them at 3, 5 and 8.
    for (int k = 1; k <= 3; ++k)
        SendMessage(TBM_SETTIC, 0, (LPARAM)floor(m_nMaxPos / 4.0 * k + 0.5));
    SendMessage(TBM_SETTIC, 0, m_nMaxPos);
    SetPos(0);
}

int CVolumeSliderCtrl::PositionToValue(int nPos) const
{
    if (nPos < 0)
        nPos = 0;
    if (nPos > m_nMaxPos)
        nPos = m_nMaxPos;
    if (m_bLinear || nPos < m_nLogStart)
        return nPos;
    if (nPos == m_nMaxPos)
        return m_nMax;
    // Counts down from the top in half decibels. With N at 255, one position below P gives 241 and
    // two below give 227.
    return (int)(m_nMax / pow(10.0, (m_nMaxPos - nPos) * 0.5 / 20) + 0.5);
}

int CVolumeSliderCtrl::ValueToPosition(int nValue) const
{
    if (nValue < 0)
        nValue = 0;
    if (nValue > m_nMax)
        nValue = m_nMax;
    if (m_bLinear || nValue < m_nLogStart)
        return nValue;
    if (nValue == m_nMax)
        return m_nMaxPos;
    // The inverse, rounded to the nearest position: 241 of 255 lies 0.98 positions below P and
    // lands on P - 1.
    return (int)(m_nMaxPos - 20 * log10((double)m_nMax / nValue) / 0.5 + 0.5);
}

void CVolumeSliderCtrl::SetVolume(int nValue)
{
    // Several raw values can share a position, so GetVolume may return a neighbour: with N at 255,
    // setting 240 reads back as 241.
    SetPos(ValueToPosition(nValue));
}

int CVolumeSliderCtrl::GetVolume() const
{
    return PositionToValue(GetPos());
}
