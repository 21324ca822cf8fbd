/*
 * Moves values between controls and members in the direction set by m_bSaveAndValidate. The DDX
 * functions get their window from PrepareCtrl; when it returns NULL the failure is already
 * recorded, so they just return and leave the member alone. A failure only sets m_failed, and
 * later exchanges still run.
 */
#include "DataExchange.h"

#include "Trace.h"

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (!control) {
        TSU_Trace("Data exchange: window %p has no control %d",
                  static_cast<void*>(m_pDlgWnd->m_hWnd), id);
        Fail();
    }
    return control;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (control.m_hWnd)
        return;
    HWND window = dx->PrepareCtrl(id);
    if (window && !control.SubclassWindow(window))
        dx->Fail();
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        CWnd::FromHandle(control)->GetWindowText(value);
    else
        ::SetWindowTextA(control, value);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(control, BM_SETCHECK, value, 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    // -1 is both the answer for "none checked" and the mark that the search below is still open,
    // so the first checked button wins.
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND button = control; button; button = ::GetWindow(button, GW_HWNDNEXT), ++index) {
        // The first button normally carries WS_GROUP itself, so only a later one ends the group.
        // Other sibling windows in between count too: button, label, checked button gives 2.
        if (button != control && (::GetWindowLongPtrA(button, GWL_STYLE) & WS_GROUP))
            break;
        if (dx->m_bSaveAndValidate) {
            if (value < 0 && ::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            ::SendMessageA(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}
