#pragma once
// A static text that behaves like a web link: blue and underlined, purple once opened, a click
// opens its address with the shell, and it shows its own cursor while the mouse is over it.
// Attached to a static control by subclassing; works through the parent's reflected colour and
// click notices.
#include <windows.h>

#include "Framework.h"

class CStaticLink : public CStatic
{
public:
    CStaticLink() = default;

    virtual void SetLinkUrl(const char* pszUrl) { m_url = pszUrl; }
    // Also the window's text.
    virtual void SetLinkText(const char* pszText);
    virtual void SetLinkCursor(HCURSOR hCursor) { m_hCursor = hCursor; }

    const char* GetLinkUrl() const { return m_url; }
    BOOL IsVisited() const { return m_bVisited; }

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnClicked();
    afx_msg LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    COLORREF m_unvisitedColour = RGB(0, 0, 255);
    COLORREF m_visitedColour = RGB(128, 0, 128);
    BOOL m_bVisited = FALSE;
    CString m_url;
    CString m_text;
    CFont m_underlinedFont;  // made from the control's font on first use
    HCURSOR m_hCursor = NULL;
};
