#pragma once
// The modeless progress dialog behind the TPD_ exports. The window carries the property
// "ProgressDlgObject" from its initialisation to its destruction; the exports find the object
// through it and do nothing for a window without one.
#include "Dialog.h"
#include "StaticFields.h"

// The dialog's text: a template with items, or a text shown as it is (a compacted path, or a
// format already filled in), which the control's updates keep.
class CProgressText : public TDM_FormattedStatic {
public:
    void UpdateControl() override;
    // A path or a finished text in place of the template's rendering.
    void ShowFixed(const char* text, BOOL asPath);
    // Back to rendering the template.
    void DropFixed() { m_fixed = FALSE; }

private:
    BOOL m_fixed = FALSE;
    BOOL m_asPath = FALSE;
    char m_text[512] = "";
};

class CProgressDialog : public TDM_Dialog {
public:
    explicit CProgressDialog(HINSTANCE resources);
    ~CProgressDialog() override;

    // The object of a progress dialog window, or NULL.
    static CProgressDialog* FromWindow(HWND dialog);

    // Creates the hidden dialog from the caller's template, or the library's when the id is 0.
    BOOL CreateDialogWindow(HWND parent, UINT flags, UINT templateId);

    BOOL SetTitle(LPCSTR title);
    BOOL SetStaticText(LPCSTR text);
    BOOL SetStaticTextItem(int index, LPCSTR text);
    // Replaces the shown text; the text's template stays as it was.
    void ShowExpandedText(const char* text);
    // Sends the percentage to the bar, shows the dialog once the task proves long, and handles
    // the waiting messages.
    void Update(int percent);
    void Show();
    void PumpMessages();
    void ShowCancelButton(BOOL show);
    void SetNotifyWindow(HWND notify) { m_notify = notify; }
    BOOL HasCancelled() const { return m_cancelled; }
    // Enables the owners again, destroys the window and deletes the object; from inside one of
    // the dialog's own handlers (a cancel notification whose receiver closes the dialog) the
    // object is deleted once that handler has returned.
    void Close();

    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void OnCancel() override;

private:
    HINSTANCE m_resources;
    CProgressText m_text;
    BOOL m_pathText = FALSE;
    BOOL m_disableParent = FALSE;
    BOOL m_parentDisabled = FALSE;
    BOOL m_cancelled = FALSE;
    DWORD m_createdAt = 0;
    int m_lastPercent = 0;
    HWND m_notify = NULL;
    HCURSOR m_savedCursor = NULL;
    int m_handlerDepth = 0;
    BOOL m_closed = FALSE;
};
