#pragma once
// Tool tips of a dialog or page (CWnd::EnableToolTips): one tool-tip control holding a tool per
// child control (those made later get theirs when the pointer first rests on them), each named by its window (TTF_IDISHWND) with its text asked of the owner
// (TTN_NEEDTEXTA, looked up in the owner's message table under id 0). The owner relays mouse
// messages from PreTranslateMessage, addressed to the child under the pointer, disabled
// children included, so that disabled controls show their tips too.
#include "Wnd.h"

#include <commctrl.h>

class CToolTipCtrl : public CWnd {
public:
    // A tool-tip control owned by `owner`, with a tool for each of its child windows.
    BOOL Create(CWnd* owner);
    BOOL AddTool(HWND control);
    void SetDelayTime(UINT which, int ms) { SendMessage(TTM_SETDELAYTIME, which, MAKELONG(ms, 0)); }
    // Hands a mouse message of the owner or one of its children to the control.
    void RelayEvent(const MSG* msg);

protected:
    afx_msg LRESULT OnWindowFromPoint(WPARAM, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The owner's child under a screen point, disabled ones included, the innermost where
    // children overlap (a control on a frame); NULL over none.
    HWND ChildAt(POINT screen) const;
    // Adds the control's tool unless it has one.
    void AddToolOnce(HWND control);
    HWND m_owner = NULL;
};
