#pragma once
// The edit control wrapper, base of every text-entry field: binds a dialog's edit control, puts
// the library's key-filtering procedure on it (EditSubclass.h), turns its notifications into
// library events, and offers the edit messages as methods (each returns 0 without a window).
#include "Control.h"
#include "EditSubclass.h"

class TDM_Edit : public TDM_Control {
public:
    TDM_Edit() = default;

    // Subclasses the edit once per binding; forgets the subclassing when the window goes.
    void UpdateControl() override;
    virtual void Subclass();
    void SelectAllText() override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    // With select-on-focus set, getting the focus selects the whole text.
    BOOL OnControlEvent(TDM_Control* source, int id, int event, LPARAM data) override;
    // The edit's own answer to WM_GETDLGCODE.
    LRESULT GetDlgCode(HWND window, LRESULT dialogCode) override;

    void SetSelectOnFocus(BOOL on) { m_selectOnFocus = on; }
    BOOL GetSelectOnFocus() const { return m_selectOnFocus; }
    // Set before the control is bound.
    void EnableSubclass(BOOL on) { m_subclassEnabled = on; }
    BOOL IsSubclassEnabled() const { return m_subclassEnabled; }

    LRESULT SetSel(int start, int end);
    void GetSel(int* start, int* end);
    LRESULT LimitText(int count);
    LRESULT GetLineCount();
    // The line into buffer (size bytes, at most 65535); 0 for a buffer under 2 bytes.
    LRESULT GetLine(int line, char* buffer, int size);
    LRESULT GetRect(RECT* rect);
    LRESULT SetRect(RECT* rect);
    LRESULT SetRectNP(RECT* rect);
    LRESULT GetModify();
    LRESULT SetModify(BOOL modified);
    LRESULT LineFromChar(int index);
    LRESULT LineIndex(int line);
    LRESULT LineLength(int index);
    LRESULT LineScroll(int lines, int characters);
    LRESULT CanUndo();
    LRESULT Undo();
    LRESULT EmptyUndoBuffer();
    LRESULT SetPasswordChar(char c);
    char GetPasswordChar();
    LRESULT SetTabStops(int count, const int* stops);
    LRESULT FmtLines(BOOL on);
    HLOCAL GetHandle();
    LRESULT SetHandle(HLOCAL handle);
    LRESULT GetFirstVisibleLine();
    LRESULT SetReadOnly(BOOL on);
    LRESULT SetWordBreakProc(EDITWORDBREAKPROCA proc);
    EDITWORDBREAKPROCA GetWordBreakProc();
    HICON SetIcon(HICON icon);
    HICON GetIcon();
    // The replacement cannot be undone.
    LRESULT ReplaceSel(const char* text);
    LRESULT Copy();
    LRESULT Clear();
    LRESULT Paste();
    LRESULT Cut();

protected:
    // Sends the message to the bound window; 0 without one.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    BOOL m_subclassed = FALSE;
    BOOL m_selectOnFocus = TRUE;
    BOOL m_subclassEnabled = TRUE;
};
