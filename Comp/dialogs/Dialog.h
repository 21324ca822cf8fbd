#pragma once
// The dialog base: runs a dialog from a template, modal or modeless, and manages the control
// objects that stand for its controls. Control messages are routed to the owning control,
// values are shown, read back, validated and applied on OK (or automatically shortly after a
// change), the position can be remembered, "TessAppCommand" goes on to the host, and a Help
// button asks the host for help. All library dialogs share one dialog procedure; the object is
// found through the window property "TessDlgParam".
#include "Button.h"
#include "Control.h"
#include "DialogMessages.h"

#include <vector>

// A remembered screen position of a dialog, optionally kept in a profile section.
class TDM_DialogPosition {
public:
    TDM_DialogPosition() = default;
    virtual ~TDM_DialogPosition() = default;
    // Reads "Initialized", "XPosition" and "YPosition" of the section (missing keys give 0).
    void Load(const char* section, const char* file);
    // Moves the window there when that place lies on a monitor; 0 when nothing is remembered.
    virtual BOOL Restore(HWND window);
    virtual BOOL Save(HWND window);

    BOOL IsInitialized() const { return m_initialized; }

private:
    BOOL m_initialized = FALSE;
    int m_x = 0, m_y = 0;
    BOOL m_profileSet = FALSE;
    char m_section[260] = "";
    char m_file[260] = "";
};

class TDM_Dialog : public TDM_Control {
public:
    TDM_Dialog();
    TDM_Dialog(HINSTANCE module, const char* templ, HWND parent);
    ~TDM_Dialog() override;

    void SetModified(BOOL modified) override;
    BOOL IsModified() override;
    BOOL Validate(BOOL quiet, TDM_Control** failing) override;
    void OnCommand(HWND dialog, int itemId, HWND control, UINT code) override;
    LRESULT OnNotify(HWND dialog, int itemId, NMHDR* header) override;
    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override;
    BOOL IsCharAllowed(HWND control, UINT character) override;
    LRESULT GetDlgCode(HWND control, LRESULT dialogCode) override;
    void OnDrawItem(HWND dialog, DRAWITEMSTRUCT* item) override;
    void OnDeleteItem(HWND dialog, DELETEITEMSTRUCT* item) override;
    int OnCompareItem(HWND dialog, COMPAREITEMSTRUCT* item) override;
    HBRUSH OnCtlColor(HWND dialog, HDC dc, HWND control, int kind) override;

    virtual BOOL IsDialogObject() { return TRUE; }
    virtual INT_PTR DoModal();
    virtual BOOL Create();
    virtual INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnUpdateControls() {}
    virtual BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam);
    virtual void OnDestroy();
    virtual void OnClose() {}
    virtual BOOL FilterMessage(const MSG* msg);
    virtual void OnMeasureItem(HWND dialog, MEASUREITEMSTRUCT* item) {}
    virtual void OnOK();
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    virtual void ShowHelp();
    virtual void EndDialog(INT_PTR result);
    virtual void OnApply() {}
    virtual void OnAutoApply(TDM_Control* source, int event);
    virtual void OnAppCommand(WPARAM wParam, LPARAM lParam);
    virtual void UpdateValues();
    virtual void OnHelp(HELPINFO* info);
    virtual BOOL OnTimer(UINT_PTR id);

    // 0 without module or template; otherwise the modal result.
    INT_PTR RunModal(HINSTANCE module, const char* templ, HWND parent);
    // The window, or NULL (also without module or template).
    HWND CreateModeless(HINSTANCE module, const char* templ, HWND parent);
    // A name (copied, at most 63 characters) or a resource id (MAKEINTRESOURCE).
    void SetTemplate(const char* templ);

    // 0 for a control already listed or an item ID already used (-3 excepted).
    BOOL AddControl(int itemId, TDM_Control* control);
    BOOL RemoveControl(TDM_Control* control);
    TDM_Control* FindControlByID(int itemId) const;
    TDM_Control* FindControlByWindow(HWND window) const;
    BOOL ContainsControl(const TDM_Control* control) const;
    BOOL HasControlID(int itemId) const;

    BOOL SetHelp(int buttonId, HWND helpWindow, const char* topic, int contextId);
    void SetPlaceOnOpen(BOOL place) { m_placeOnOpen = place; }
    void SetPositionMemory(TDM_DialogPosition* memory) { m_positionMemory = memory; }
    BOOL EnableAutoApply(BOOL on, int delayMs);
    BOOL IsAutoApply() const { return m_autoApply; }
    void EnableOwnerChain(BOOL enable);
    void UpdateParentChain();
    void PostUpdate();

    // The library's senders (buttons, list boxes, number fields) ask for an apply, and dialogs
    // with pages for a control's focus, through these: the dialog records each request and acts
    // on a recorded one only, once, and only for a control it still lists.
    void PostApplyRequest(TDM_Control* control, UINT message, int event);
    void PostFocusRequest(TDM_Control* control);

    HINSTANCE GetModule() const { return m_module; }
    HWND GetParentWindow() const { return m_parentWindow; }
    TDM_Button& OkButton() { return m_okButton; }
    TDM_Button& CancelButton() { return m_cancelButton; }
    TDM_Button& HelpButton() { return m_helpButton; }

    static INT_PTR CALLBACK TDM_DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    void SetParentWindow(HWND parent) { m_parentWindow = parent; }
    void SetAttachDefaultButtons(BOOL ok, BOOL cancel) { m_attachOK = ok; m_attachCancel = cancel; }
    void SetUseMessageFilter(BOOL use) { m_useMessageFilter = use; }
    void SetCommandTarget(HWND target) { m_commandTarget = target; }
    HWND GetCommandTarget() const { return m_commandTarget; }
    const char* GetTemplate() const { return m_template; }
    // The controls in list order.
    TDM_Control* FirstControl() const { return m_firstControl; }
    // Sets the message result of the message being handled.
    void SetMessageResult(LRESULT result);

private:
    struct Request {
        UINT_PTR id;
        UINT message;
        TDM_Control* control;
    };
    void InstallFilter();
    void ReleaseFilter();
    void RouteScroll(HWND control, int code, int position);
    void OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result);
    TDM_Control* TakeRequest(UINT message, WPARAM id);
    void DropRequests(const TDM_Control* control);
    static LRESULT CALLBACK TDM_MsgFilterHook(int code, WPARAM wParam, LPARAM lParam);

    TDM_Control* m_firstControl = NULL;
    BOOL m_attachOK = TRUE;
    TDM_Button m_okButton;
    BOOL m_attachCancel = TRUE;
    TDM_Button m_cancelButton;
    TDM_Button m_helpButton;
    HINSTANCE m_module = NULL;
    HWND m_parentWindow = NULL;
    const char* m_template = NULL;
    char m_templateName[64] = "";
    BOOL m_placeOnOpen = TRUE;
    BOOL m_updateAllowed = TRUE;
    HWND m_helpWindow = NULL;
    char* m_helpTopic = NULL;
    int m_helpContext = 0;
    int m_helpButtonId = -1;
    BOOL m_useMessageFilter = TRUE;
    BOOL m_filterInstalled = FALSE;
    HWND m_disabledAncestor = NULL;
    TDM_DialogPosition* m_positionMemory = NULL;
    BOOL m_inUpdate = FALSE;
    BOOL m_autoApply = FALSE;
    DWORD m_lastChangeTime = 0;
    BOOL m_changeWaiting = FALSE;   // a change not applied yet, made at m_lastChangeTime
    BOOL m_timerRunning = FALSE;
    int m_autoApplyDelay = 500;
    HWND m_commandTarget = NULL;
    BOOL m_modified = FALSE;
    std::vector<Request> m_requests;
    UINT_PTR m_nextRequestId;
};
