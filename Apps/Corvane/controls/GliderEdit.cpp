// The glider's in-place edit box.
#include <math.h>
#include <stdlib.h>

#include "controls/Glider.h"

BEGIN_MESSAGE_MAP(CGliderEdit, CEdit)
    ON_WM_KILLFOCUS()
    ON_WM_CHAR()
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

void CGlider::BeginEdit(char cFirst)
{
    if (!m_format.bEditable || m_bEditing || !m_pEdit)
        return;
    StopDragging();
    ShowWindow(SW_HIDE);
    if (cFirst == 0) {
        CString text;
        FormatNumber(GetDisplayValue(), text, m_format.nSigDigits, m_format.uMaxDecimals,
                     m_format.nWidth, m_format.bFixedDecimals, m_format.bZeroPad,
                     m_format.bKeepZeros);
        m_pEdit->SetWindowText(text);
        m_pEdit->SetSel(0, -1);
    } else {
        char first[2] = {cFirst, '\0'};
        m_pEdit->SetWindowText(first);
        m_pEdit->SetSel(0, -1);
        m_pEdit->ReplaceSel(first);  // the caret after the character
    }
    m_bEditing = true;
    m_pEdit->ShowWindow(SW_SHOW);
    m_pEdit->SetFocus();
}

void CGlider::EndEdit(BOOL bFocusGlider, BOOL bCancel)
{
    if (!m_format.bEditable || !m_bEditing)
        return;
    // Cleared first: hiding the box moves the focus, which would end the edit again.
    m_bEditing = false;
    CString typed;
    m_pEdit->GetWindowText(typed);
    // A number too large for a double ("1e999" reads as infinity) is no value: it cancels, as
    // the reciprocal of zero does.
    double typedValue = atof(typed);
    if (!isfinite(typedValue))
        bCancel = TRUE;
    // Cut to what the glider can show, then back to the unit of the value.
    CString shown;
    FormatNumber(typedValue, shown, m_format.nSigDigits, m_format.uMaxDecimals, m_format.nWidth,
                 m_format.bFixedDecimals, m_format.bZeroPad, m_format.bKeepZeros);
    double value = atof(shown) * m_displayPrefix.dMultiplier;
    if (m_format.bReciprocal)
        value = 1.0 / value;
    if (!isfinite(value))
        bCancel = TRUE;
    int pos = bCancel ? m_nPos : ValueToPos(value);
    m_pEdit->ShowWindow(SW_HIDE);
    if (!bCancel)
        SetPos(pos, TRUE);
    ShowWindow(SW_SHOW);
    if (bFocusGlider)
        SetFocus();
}

void CGliderEdit::OnKillFocus(CWnd*)
{
    Default();
    if (!m_bClosing)
        m_pGlider->EndEdit(FALSE, FALSE);
}

void CGliderEdit::OnChar(UINT nChar, UINT, UINT)
{
    if (nChar != VK_RETURN && nChar != VK_ESCAPE) {
        Default();
        return;
    }
    m_bClosing = TRUE;
    m_pGlider->EndEdit(TRUE, nChar == VK_ESCAPE);
    m_bClosing = FALSE;
}

LRESULT CGliderEdit::OnGetDlgCode(WPARAM, LPARAM)
{
    return DLGC_WANTALLKEYS;
}
