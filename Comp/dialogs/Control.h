#pragma once
// The base of every control object of a library dialog: binding to the control window (directly
// or by dialog item ID), the dialog's cycle of showing values, reading them back, detecting
// changes and validating, and the library events that the control raises to its listener.
#include <windows.h>
#include <commctrl.h>

// Library events, raised through OnControlEvent; the data is 0 unless said otherwise.
enum TDM_Event : int {
    TDM_EV_SETFOCUS = 201,      // NM_SETFOCUS (data: the NMHDR), EN/CBN/LBN_SETFOCUS
    TDM_EV_KILLFOCUS = 202,
    TDM_EV_CLICK = 203,         // NM_CLICK, STN_CLICKED
    TDM_EV_DBLCLK = 204,        // NM_DBLCLK, STN_DBLCLK
    TDM_EV_OUTOFMEMORY = 205,
    TDM_EV_RETURN = 206,
    TDM_EV_RCLICK = 207,
    TDM_EV_RDBLCLK = 208,
    TDM_EV_EDIT_CHANGE = 300,
    TDM_EV_EDIT_UPDATE = 301,
    TDM_EV_EDIT_ERRSPACE = 302,
    TDM_EV_EDIT_MAXTEXT = 303,
    TDM_EV_EDIT_HSCROLL = 304,
    TDM_EV_EDIT_VSCROLL = 305,
    TDM_EV_EDIT_ARROW_RELEASED = 306,
    TDM_EV_EDIT_UP = 307,
    TDM_EV_EDIT_DOWN = 308,
    TDM_EV_EDIT_SHIFT_UP = 309,
    TDM_EV_EDIT_SHIFT_DOWN = 310,
    TDM_EV_LIST_SELCHANGE = 400,
    TDM_EV_LIST_DBLCLK = 401,
    TDM_EV_LIST_ERRSPACE = 402,
    TDM_EV_LIST_SELCANCEL = 403,
    TDM_EV_COMBO_SELCHANGE = 500,
    TDM_EV_COMBO_DBLCLK = 501,
    TDM_EV_COMBO_EDITCHANGE = 502,
    TDM_EV_COMBO_ERRSPACE = 503,
    TDM_EV_COMBO_EDITUPDATE = 504,
    TDM_EV_COMBO_DROPDOWN = 505,
    TDM_EV_COMBO_CLOSEUP = 506,
    TDM_EV_COMBO_SELENDOK = 507,
    TDM_EV_COMBO_SELENDCANCEL = 508,
    TDM_EV_BUTTON_CLICKED = 600,   // also: a click from a control the dialog does not list
    TDM_EV_BUTTON_DBLCLK = 601,
    TDM_EV_BUTTON_PAINT = 602,
    TDM_EV_BUTTON_HILITE = 603,
    TDM_EV_BUTTON_UNHILITE = 604,
    TDM_EV_BUTTON_DISABLE = 605,
    TDM_EV_SPIN_STEPPED = 700,
    TDM_EV_SCROLL_BOTTOM = 701,
    TDM_EV_SCROLL_TOP = 702,
    TDM_EV_SCROLL_LINEUP = 703,
    TDM_EV_SCROLL_LINEDOWN = 704,
    TDM_EV_SCROLL_PAGEUP = 705,
    TDM_EV_SCROLL_PAGEDOWN = 706,
    TDM_EV_SCROLL_THUMBPOSITION = 707,   // data: the signed thumb position
    TDM_EV_SCROLL_ENDSCROLL = 708,
    TDM_EV_TAB_SELCHANGE = 801,
    TDM_EV_TAB_LEAVING = 802,
    TDM_EV_TAB_SELCHANGING = 803,        // a listener may refuse
    TDM_EV_STATIC_ENABLE = 1001,
    TDM_EV_STATIC_DISABLE = 1002,
};

// A table row mapping a Windows notification code to a library event.
struct TDM_CodeEvent {
    UINT code;
    int event;
};
// The event of the code in the table; FALSE when the table has no row for it.
template <size_t N>
BOOL TDM_FindCodeEvent(const TDM_CodeEvent (&table)[N], UINT code, int* event)
{
    for (const TDM_CodeEvent& row : table) {
        if (row.code == code) {
            *event = row.event;
            return TRUE;
        }
    }
    return FALSE;
}

// Item ID of a control without a window of its own (radio groups).
const int TDM_NO_ITEM_ID = -3;

// Kinds of OnCtlColor.
enum { TDM_CTL_MSGBOX, TDM_CTL_EDIT, TDM_CTL_LISTBOX, TDM_CTL_BUTTON, TDM_CTL_DLG,
       TDM_CTL_SCROLLBAR, TDM_CTL_STATIC };

class TDM_Control {
public:
    TDM_Control();
    explicit TDM_Control(HWND window);
    virtual ~TDM_Control();
    TDM_Control(const TDM_Control&) = delete;
    TDM_Control& operator=(const TDM_Control&) = delete;

    virtual void Attach(HWND window);
    virtual void SetID(int itemId) { m_itemId = itemId; }
    virtual void UpdateControl() {}
    virtual void UpdateValue() {}
    virtual void SaveBaseline() {}
    virtual BOOL IsChanged() { return FALSE; }
    virtual void SetModified(BOOL modified) { m_modified = modified; }
    virtual BOOL IsModified();
    virtual BOOL Validate(BOOL quiet, TDM_Control** failing);
    virtual BOOL IsEnabled();
    virtual void SelectAllText() {}
    virtual void SetText(const char* text);
    virtual BOOL HasWindow(HWND window) { return window != NULL && window == m_window; }
    virtual void OnCommand(HWND dialog, int itemId, HWND control, UINT code);
    virtual LRESULT OnNotify(HWND dialog, int itemId, NMHDR* header);
    virtual BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data);
    virtual BOOL IsCharAllowed(HWND control, UINT character);
    virtual LRESULT GetDlgCode(HWND control, LRESULT dialogCode);
    virtual void OnDrawItem(HWND dialog, DRAWITEMSTRUCT* item);
    virtual void OnDeleteItem(HWND dialog, DELETEITEMSTRUCT* item);
    virtual int OnCompareItem(HWND dialog, COMPAREITEMSTRUCT* item);
    virtual HBRUSH OnCtlColor(HWND dialog, HDC dc, HWND control, int kind);
    virtual void Show(int showCommand);
    virtual void Enable(BOOL enable);

    void SetTrackChanges(BOOL track) { m_trackChanges = track; }
    BOOL GetTrackChanges() const { return m_trackChanges; }
    BOOL SetName(const char* name);
    const char* GetName() const { return m_name; }
    void SetOwnerWindow(HWND owner) { m_ownerWindow = owner; }
    HWND GetOwnerWindow() const { return m_ownerWindow ? m_ownerWindow : m_window; }
    void SetListener(TDM_Control* listener) { m_listener = listener; }
    TDM_Control* GetListener() const { return m_listener; }
    int GetID() const { return m_itemId; }
    HWND GetWindow() const { return m_window; }

    // The dialog's control list (the dialog links its controls through these).
    TDM_Control* GetNextControl() const { return m_next; }
    void SetNextControl(TDM_Control* next) { m_next = next; }

    // Window operations: nothing (and 0) while no window is bound.
    void SetFocus();
    BOOL HasFocus() const;
    BOOL Move(int x, int y, int width, int height, BOOL repaint = TRUE);
    BOOL Invalidate(const RECT* rect = NULL, BOOL erase = TRUE);
    BOOL GetClientRect(RECT* rect) const;
    BOOL GetWindowRect(RECT* rect) const;
    void SetRedraw(BOOL redraw);
    void Update();
    int GetTextLength() const;
    int GetText(char* buffer, int size) const;
    void LoadText(HINSTANCE module, UINT id);
    BOOL IsWindowEnabled() const;
    BOOL IsVisible() const;
    void SetFont(HFONT font, BOOL redraw = TRUE);
    HFONT GetFont() const;
    HWND GetParent() const;
    BOOL DestroyWindow();

    int ShowMessage(const char* text, const char* heading, UINT style);
    int ShowValidationError(const char* text);

protected:
    // Raises the event on this control: OnControlEvent(this, item ID, event, data).
    BOOL RaiseEvent(int event, LPARAM data = 0);
    void SetWindowHandle(HWND window) { m_window = window; }

private:
    TDM_Control* m_next = NULL;
    HWND m_window = NULL;
    HWND m_ownerWindow = NULL;
    TDM_Control* m_listener = NULL;
    int m_itemId = 0;
    char* m_name = NULL;
    BOOL m_modified = FALSE;
    BOOL m_trackChanges = TRUE;
};
