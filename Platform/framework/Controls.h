/*
 * Turns typed method calls into the window messages of the button, static, edit, trackbar,
 * animation, tab and list-view controls. The wrappers add no data members of their own, so a
 * control's state lives in its window and is asked for anew on each call. Owner-drawing runs the
 * other way: the message comes in through OnChildNotify, which passes it to the virtual DrawItem.
 * Results are message results cast to the method's type, so the failure values are those of the
 * messages.
 */
#pragma once
// Thin wrappers of the standard and common controls. Controls that can be owner-drawn get
// their WM_DRAWITEM from the parent as a call of their DrawItem.
#include "Wnd.h"

#include <commctrl.h>

// A control whose owner-draw requests the parent hands to DrawItem.
class COwnerDrawWnd : public CWnd {
public:
    // Does nothing by default, yet the request still counts as handled, so an owner-drawn control
    // without an override stays unpainted.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    // For WM_DRAWITEM both *result and the return value are TRUE, which marks the message as
    // handled; other messages go on to CWnd. The structure behind lParam is valid only during the
    // call.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_DRAWITEM) {
            DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            *result = TRUE;
            return TRUE;
        }
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    }
};

class CButton : public COwnerDrawWnd {
public:
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, check); }
    // Combines the check state with bits such as BST_PUSHED and BST_FOCUS, so test it with a mask,
    // not by equality.
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    // Changes only the pushed look; the check state stays as it is.
    void SetState(BOOL pushed) { SendMessage(BM_SETSTATE, pushed); }
    // The low word of a window style holds the button's own BS_ bits, the high word the general
    // WS_ bits. Example: 0x5001000B gives 0x000B.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    // Returns the icon set before, or NULL. The button does not destroy icons, so the caller keeps
    // this one alive while it is shown.
    HICON SetIcon(HICON icon)
    {
        return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
    }
};

class CStatic : public COwnerDrawWnd {
public:
    HICON SetIcon(HICON icon)
    {
        return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
    }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
};

class CEdit : public CWnd {
public:
    // 0 and -1 select the whole text; a start of -1 removes the selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE)
    {
        SendMessage(EM_SETSEL, start, end);
        // EM_SETSEL does not scroll by itself, so the caret could stay out of view.
        if (!noScroll)
            SendMessage(EM_SCROLLCARET);
    }
    void GetSel(int& start, int& end) const
    {
        // The positions are read through pointers because the packed return value has only 16 bits
        // for each. end is the position after the last selected character: the first three
        // characters selected give 0 and 3.
        DWORD s = 0, e = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        start = static_cast<int>(s);
        end = static_cast<int>(e);
    }
    // Without a selection the text is inserted at the caret.
    void ReplaceSel(const char* text, BOOL canUndo = FALSE)
    {
        SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
    }
    // Limits what the user can type or paste; text set by the program may be longer.
    void LimitText(int length) { SendMessage(EM_LIMITTEXT, length); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
};

class CSliderCtrl : public CWnd {
public:
    // Sets the bounds by two messages, each with a full 32-bit value, where TBM_SETRANGE would
    // pack both into 16 bits each. Only the second passes on redraw, so the control is redrawn at
    // most once.
    void SetRange(int low, int high, BOOL redraw = FALSE)
    {
        SendMessage(TBM_SETRANGEMIN, FALSE, low);
        SendMessage(TBM_SETRANGEMAX, redraw, high);
    }
    int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
    int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
    void SetPos(int position) { SendMessage(TBM_SETPOS, TRUE, position); }
    void SetTicFreq(int frequency) { SendMessage(TBM_SETTICFREQ, frequency); }
    int SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
    int SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
};

class CAnimateCtrl : public CWnd {
public:
    // A clip from the application's resources.
    BOOL Open(UINT resourceId)
    {
        // The id travels as the value of the name pointer, so it must fit in 16 bits; wParam names
        // the module to search.
        return static_cast<BOOL>(SendMessage(ACM_OPENA, reinterpret_cast<WPARAM>(AfxResourceModule()),
                                             reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(resourceId))));
    }
    // MAKELONG keeps 16 bits of each frame number. from 0 with to -1 (packed as 0xFFFF) plays to
    // the last frame, and repeat -1 plays until stopped.
    BOOL Play(UINT from, UINT to, UINT repeat)
    {
        return static_cast<BOOL>(SendMessage(ACM_PLAY, repeat, MAKELONG(from, to)));
    }
    BOOL Stop() { return static_cast<BOOL>(SendMessage(ACM_STOP)); }
    // ACM_OPEN with a NULL name closes the clip.
    BOOL Close() { return static_cast<BOOL>(SendMessage(ACM_OPENA)); }

private:
    static HINSTANCE AfxResourceModule();
};

class CTabCtrl : public COwnerDrawWnd {
public:
    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    // Returns the tab selected before, or -1. The control sends no TCN_SELCHANGE for this message,
    // so the caller has to switch its page itself.
    int SetCurSel(int item) { return static_cast<int>(SendMessage(TCM_SETCURSEL, item)); }
    BOOL GetItemRect(int item, LPRECT rect) const
    {
        return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, item, reinterpret_cast<LPARAM>(rect)));
    }
    // info->mask must name the wanted fields before the call; for the text, pszText and cchTextMax
    // must describe a buffer of the caller's.
    BOOL GetItem(int item, TCITEMA* info) const
    {
        return static_cast<BOOL>(SendMessage(TCM_GETITEMA, item, reinterpret_cast<LPARAM>(info)));
    }
    BOOL SetItem(int item, TCITEMA* info)
    {
        return static_cast<BOOL>(SendMessage(TCM_SETITEMA, item, reinterpret_cast<LPARAM>(info)));
    }
    // larger TRUE turns a display area into the window rectangle it needs; FALSE turns a window
    // rectangle into its display area.
    void AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect)); }
};

// A list view in report view: columns, rows with sub-item texts and a number of the caller's
// per row (its item data).
class CListCtrl : public CWnd {
public:
    // The mask of 0 makes style replace all the extended bits. To add one, combine it with
    // GetExtendedStyle first.
    DWORD SetExtendedStyle(DWORD style)
    {
        return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style));
    }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // The new column's index, -1 on failure. format: LVCFMT_LEFT, LVCFMT_RIGHT or LVCFMT_CENTER.
    int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1);
    // width: pixels, or LVSCW_AUTOSIZE (to the widest text) / LVSCW_AUTOSIZE_USEHEADER.
    BOOL SetColumnWidth(int column, int width)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0)));
    }
    int GetColumnWidth(int column) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, column)); }

    // The new row's index, -1 on failure.
    int InsertItem(int item, const char* text);
    int InsertItem(int item, const char* text, LPARAM data);
    BOOL SetItemText(int item, int subItem, const char* text);
    // The text of a cell, cut to fit the buffer.
    int GetItemText(int item, int subItem, char* buffer, int size) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    // The next row after `after` (-1: from the start) with the state flags (LVNI_SELECTED...).
    int GetNextItem(int after, int flags) const
    {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, after, MAKELPARAM(flags, 0)));
    }
    // With rows 2 and 5 selected this returns 2; GetNextItem(2, LVNI_SELECTED) then returns 5, and
    // from 5 it returns -1, which ends the walk.
    int GetFirstSelectedItem() const { return GetNextItem(-1, LVNI_SELECTED); }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    BOOL SetItemState(int item, UINT state, UINT mask);
};
