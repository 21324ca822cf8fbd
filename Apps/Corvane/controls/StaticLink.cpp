#include "controls/StaticLink.h"

#include <shellapi.h>

BEGIN_MESSAGE_MAP(CStaticLink, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
    ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
END_MESSAGE_MAP()

void CStaticLink::SetLinkText(const char* pszText)
{
    m_text = pszText;
    SetWindowText(pszText);
}

HBRUSH CStaticLink::CtlColor(CDC* pDC, UINT)
{
    // Only plain text statics are links; icons, frames and the like keep the parent's colours.
    const DWORD style = GetStyle();
    const DWORD kind = style & 0xFF;
    if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT)
        return NULL;
    // Without it the static never reports a click.
    if ((style & SS_NOTIFY) == 0)
        ModifyStyle(0, SS_NOTIFY);

    if (m_underlinedFont.GetSafeHandle() == NULL) {
        LOGFONTA font = {};
        HFONT current = GetFont();
        GetObjectA(current != NULL ? current : (HFONT)GetStockObject(DEFAULT_GUI_FONT), sizeof font,
                   &font);
        font.lfUnderline = TRUE;
        m_underlinedFont.CreateFontIndirect(&font);
        // Some static controls select their own font after asking for colours: it becomes the
        // control's font as well.
        SetFont(m_underlinedFont.GetSafeHandle(), FALSE);
    }
    pDC->SelectObject(&m_underlinedFont);
    pDC->SetTextColor(m_bVisited ? m_visitedColour : m_unvisitedColour);
    pDC->SetBkMode(TRANSPARENT);
    return (HBRUSH)GetStockObject(NULL_BRUSH);
}

void CStaticLink::OnClicked()
{
    if (m_url.IsEmpty())
        GetWindowText(m_url);
    HINSTANCE result = ShellExecuteA(NULL, "open", m_url, NULL, NULL, SW_SHOWNORMAL);
    if ((INT_PTR)result <= 32) {
        MessageBeep(MB_OK);
        return;
    }
    m_bVisited = TRUE;
    Invalidate();
}

LRESULT CStaticLink::OnSetCursor(WPARAM, LPARAM)
{
    if (m_hCursor != NULL)
        ::SetCursor(m_hCursor);
    return TRUE;
}
