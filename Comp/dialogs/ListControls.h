#pragma once
// Combo boxes and list boxes bound to the library's controls: every message as a method (each
// sends nothing and returns 0 without a window), the selection kept while no window is bound,
// notifications turned into library events. The owner-data variants list owner-drawn items
// (OwnerDrawItem.h) that draw themselves; the control does not own them.
#include "Control.h"
#include "OwnerDrawItem.h"

// The messages of one kind of list control.
struct TDM_ListMessages {
    UINT addString, insertString, deleteString, resetContent, getCount, setCurSel, getCurSel,
        getItemData, setItemData, findString, findStringExact, selectString, dir, getItemHeight,
        setItemHeight, getText, getTextLen;
    LRESULT error;
};

// What combo boxes and list boxes share.
class TDM_ListControl : public TDM_Control {
public:
    // A notification code and the event it raises.
    struct Notification {
        int code;
        int event;
        bool syncFirst;   // read the selection before raising
    };

    LRESULT AddString(const char* text);   // nothing and 0 for a NULL text
    LRESULT InsertString(int index, const char* text);
    LRESULT DeleteString(int index);
    LRESULT ResetContent();
    LRESULT GetCount();
    // Kept for the window to come when none is bound.
    LRESULT SetCurSel(int index);
    // The kept selection when no window is bound.
    int GetCurSel();
    LPARAM GetItemData(int index);
    LRESULT SetItemData(int index, LPARAM value);
    LRESULT FindString(int start, const char* text);
    LRESULT FindStringExact(int start, const char* text);
    LRESULT SelectString(int start, const char* text);
    LRESULT Dir(UINT attributes, const char* pattern);
    LRESULT GetItemHeight(int index);
    LRESULT SetItemHeight(int index, int height);
    LRESULT GetTextLen(int index);
    int SetSelection(int index) { return (int)SetCurSel(index); }
    int GetSelection() { return GetCurSel(); }

    // The first line after start whose item data is the value; -1 for none.
    int FindItemData(int start, LPARAM value);
    // Selects the first line from start (at least 0) whose item data is the value; -1 for none.
    int SelectItemData(int start, LPARAM value);
    LRESULT AddInt(INT32 value);
    LRESULT AddLong(INT32 value);
    // decimals -1: significant digits; else fixed decimals.
    LRESULT AddDouble(double value, int decimals, int digits);
    LRESULT AddFloat(float value, int decimals, int digits);
    // 0 when the string does not load.
    LRESULT AddResourceString(HINSTANCE module, UINT id);

protected:
    explicit TDM_ListControl(const TDM_ListMessages& messages) : m_messages(messages) {}
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Raises the event of the notification code from the table; returns the event, or 0.
    int RaiseNotification(const Notification* table, int count, UINT code);
    virtual void BeforeSelectionEvent() {}

    const TDM_ListMessages& m_messages;
    int m_selection = 0;
};

LRESULT CALLBACK TDM_ComboEditSubclassProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam);

class TDM_ComboBox : public TDM_ListControl {
public:
    TDM_ComboBox();

    // Subclasses the edit part once per window, then sends the kept selection.
    void UpdateControl() override;
    void UpdateValue() override;
    void SaveBaseline() override;
    // The user picked another line since the baseline.
    BOOL IsChanged() override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    // Reads the selection before the selection events are raised.
    virtual void SyncSelection();

    // Empties the buffer first; "" and 0 for a bad index.
    LRESULT GetText(int index, char* buffer);
    LRESULT LimitText(int count);
    LRESULT GetEditSel();
    LRESULT SetEditSel(int start, int end);
    LRESULT ShowDropDown(BOOL show);
    LRESULT GetDroppedState();
    LRESULT GetDroppedControlRect(RECT* rect);
    LRESULT GetExtendedUI();
    LRESULT SetExtendedUI(BOOL on);
    HWND GetEditWindow() const { return m_editWindow; }

protected:
    void BeforeSelectionEvent() override { SyncSelection(); }

    BOOL m_editSubclassed = FALSE;
    int m_baselineSelection = 0;
    HWND m_editWindow = NULL;

private:
    void SubclassEdit();
};

class TDM_ListBox : public TDM_ListControl {
public:
    TDM_ListBox();

    void UpdateControl() override;
    void UpdateValue() override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    // A selection change asks the dialog to apply it at once.
    BOOL OnControlEvent(TDM_Control* source, int id, int event, LPARAM data) override;

    LRESULT GetText(int index, char* buffer);
    LRESULT GetSel(int index);
    LRESULT SetSel(BOOL select, int index);
    LRESULT GetSelCount();
    LRESULT GetSelItems(int maximum, int* items);
    LRESULT SelItemRange(BOOL select, int first, int last);
    LRESULT GetCaretIndex();
    LRESULT SetCaretIndex(int index);
    LRESULT GetTopIndex();
    LRESULT SetTopIndex(int index);
    LRESULT SetColumnWidth(int width);
    LRESULT GetHorizontalExtent();
    LRESULT SetHorizontalExtent(int width);
    LRESULT SetTabStops(int count, const int* stops);
    LRESULT GetItemRect(int index, RECT* rect);
};

// An owner-drawn list whose lines' item data are TDM_OwnerDrawItem objects.
template <class Base>
class TDM_OwnerData : public Base {
public:
    LRESULT AddItem(TDM_OwnerDrawItem* item);
    LRESULT InsertItem(int index, TDM_OwnerDrawItem* item);
    TDM_OwnerDrawItem* GetItem(int index);
    // NULL when no line is selected.
    TDM_OwnerDrawItem* GetSelectedItem();
    // The line's item draws itself; NULL or unreadable item data is ignored.
    void OnDrawItem(HWND dialog, DRAWITEMSTRUCT* draw) override;
    void OnDeleteItem(HWND dialog, DELETEITEMSTRUCT* item) override;
};

class TDM_OwnerDataCombo : public TDM_OwnerData<TDM_ComboBox> {};
class TDM_OwnerDataListBox : public TDM_OwnerData<TDM_ListBox> {};
