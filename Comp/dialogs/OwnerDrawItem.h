#pragma once
// An item of an owner-drawn list box or combo box: the line's item data points at it, and the
// control asks it to draw itself. The control does not own its items.
#include <windows.h>

class TDM_OwnerDrawItem {
public:
    virtual ~TDM_OwnerDrawItem() = default;

    // Notes whether the request came from a list box and calls Paint with the item's rectangle
    // and state bits.
    virtual void Draw(HWND control, DRAWITEMSTRUCT* draw);
    // The line was deleted; the item stays alive.
    virtual void OnDelete(HWND control, DELETEITEMSTRUCT* item);
    virtual void Paint(HDC dc, int left, int top, int right, int bottom, BOOL checked,
                       BOOL disabled, BOOL focus, BOOL grayed, BOOL selected);

    int GetUserData() const { return m_userData; }
    void SetUserData(int data) { m_userData = data; }

protected:
    // Two nested one-pixel frames in the highlight colour.
    void DrawSelectionFrame(HDC dc, const RECT* rect);

    int m_isListItem = 0;   // the last draw request came from a list box
    int m_userData = 0;
};
