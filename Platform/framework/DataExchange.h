#pragma once
// Moving data between a dialog's members and its controls (CWnd::UpdateData).
#include "String.h"
#include "Wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL save) : m_bSaveAndValidate(save), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;   // TRUE: controls to members
    CWnd* m_pDlgWnd;
    bool m_failed = false;

    // The control's window; a missing control is traced and fails the exchange.
    HWND PrepareCtrl(int id);
    void Fail() { m_failed = true; }
};

// Subclasses the control into `control` once; later calls leave it attached.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
// BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
void DDX_Check(CDataExchange* dx, int id, int& value);
// The index of the checked button in the group that starts at `id` (up to the next WS_GROUP);
// -1: none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
