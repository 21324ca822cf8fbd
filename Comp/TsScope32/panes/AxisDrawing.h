#pragma once
// Small drawing helpers shared by the axes' Draw and the window's paint.
#include <windows.h>

const int AXIS_LABEL_SIZE = 64;        // a value's label
const int AXIS_UNIT_LABEL_SIZE = 65;   // "(units)"

// The DC's text alignment for the life of the holder.
class CTextAlign {
public:
    CTextAlign(HDC dc, UINT align) : m_dc(dc), m_previous(SetTextAlign(dc, align)) {}
    ~CTextAlign() { SetTextAlign(m_dc, m_previous); }
    CTextAlign(const CTextAlign&) = delete;
    CTextAlign& operator=(const CTextAlign&) = delete;

private:
    HDC m_dc;
    UINT m_previous;
};

// Transparent text in the given colour for the life of the holder.
class CTextLook {
public:
    CTextLook(HDC dc, COLORREF colour)
        : m_dc(dc), m_mode(SetBkMode(dc, TRANSPARENT)), m_colour(SetTextColor(dc, colour))
    {
    }
    ~CTextLook()
    {
        SetTextColor(m_dc, m_colour);
        SetBkMode(m_dc, m_mode);
    }
    CTextLook(const CTextLook&) = delete;
    CTextLook& operator=(const CTextLook&) = delete;

private:
    HDC m_dc;
    int m_mode;
    COLORREF m_colour;
};

// A line in the DC's pen, from the first point up to (not including) the second.
inline void AxisLine(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, NULL);
    LineTo(dc, x2, y2);
}
