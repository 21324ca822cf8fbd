#pragma once
// Dialogs from dialog templates, modal (DoModal runs the framework's own loop while the owner is
// disabled) or modeless (Create).
#include "Wnd.h"

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = NULL);
    explicit CDialog(const char* templateName, CWnd* parent = NULL);

    // The button that ended the dialog (EndDialog's value); -1 when it could not be created or
    // WM_QUIT ended it (the quit message is then posted again).
    virtual INT_PTR DoModal();
    virtual BOOL Create(UINT templateId, CWnd* parent = NULL);
    virtual BOOL Create(const char* templateName, CWnd* parent = NULL);

    // UpdateData(FALSE); TRUE lets the system set the focus.
    virtual BOOL OnInitDialog();
    // UpdateData(TRUE), and EndDialog(IDOK) when it succeeded.
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

    // IsDialogMessage for messages of the dialog and its controls.
    BOOL PreTranslateMessage(MSG* msg) override;

    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void SetDefID(UINT id) { ::SendMessageA(m_hWnd, DM_SETDEFID, id, 0); }
    // Dialog units to pixels for this dialog's font.
    void MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL CreateFromTemplate(HWND parent);

    const char* m_lpszTemplateName;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    bool m_inModalLoop;
    bool m_endModal;
    INT_PTR m_nModalResult;
};
