/*
 * Derives from POINT, SIZE and RECT without adding data, so the objects can be passed wherever
 * Win32 takes the plain structures. Rectangles are stored as given and not normalised: swapped
 * edges give a negative Width or Height.
 */
#pragma once
// Point, size and rectangle values that convert to and from the Win32 structures.
#include <windows.h>

class CPoint : public POINT {
public:
    CPoint() { x = 0; y = 0; }
    CPoint(int px, int py) { x = px; y = py; }
    CPoint(POINT p) { x = p.x; y = p.y; }
    // The packed coordinates of a mouse message's lParam (signed).
    explicit CPoint(LPARAM packed)
    {
        // The cast to short keeps the sign, needed for monitors left of or above the primary one:
        // 0xFFF6 is -10, not 65526.
        x = static_cast<short>(LOWORD(packed));
        y = static_cast<short>(HIWORD(packed));
    }
    bool operator==(POINT p) const { return x == p.x && y == p.y; }
    bool operator!=(POINT p) const { return !(*this == p); }
};

class CSize : public SIZE {
public:
    CSize() { cx = 0; cy = 0; }
    CSize(int w, int h) { cx = w; cy = h; }
};

class CRect : public RECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& r) { *static_cast<RECT*>(this) = r; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the half: edges 0 and 5 give 2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    CSize Size() const { return CSize(Width(), Height()); }
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // The right and bottom edges lie outside: (0, 0, 10, 10) contains (9, 9) but not (10, 10).
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    bool operator==(const RECT& r) const { return ::EqualRect(this, &r) != FALSE; }
    bool operator!=(const RECT& r) const { return !(*this == r); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    // Both opposite sides move, so a width of 10 with dx 2 becomes 14.
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
