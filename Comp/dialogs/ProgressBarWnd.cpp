/*
 * Keeps a range, a position, a step and a text template per window and repaints from them. The
 * window procedure creates the state object at WM_NCCREATE, stores its pointer in the window's
 * extra bytes and hands later messages to OnMessage until WM_DESTROY frees it. Position messages,
 * set, delta and step alike, end in SetPosition, which clamps, invalidates the changed areas and
 * paints at once. Painting and invalidation share BarEdge and TextRect, so what is invalidated
 * matches what is drawn. The layout rests on the client rectangle cached at WM_SIZE.
 */
#include "ProgressBarWnd.h"

#include "DrawScope.h"
#include "DrawUtil.h"
#include "LibraryWindow.h"
#include "MessageFormat.h"
#include "StrUtil.h"

#include <commctrl.h>

#include <algorithm>
#include <new>
#include <stdio.h>

const char TDM_PROGRESSBAR_CLASS[] = "TESSEL_ProgressBar32";

namespace {

const int kFormatSize = 256;
// Size of the buffer that FormatText fills; its callers must pass an array of at least this
// length.
const int kTextSize = 512;

class TDM_ProgressBarWnd {
public:
    explicit TDM_ProgressBarWnd(HWND window) : m_hwnd(window) {}
    virtual ~TDM_ProgressBarWnd() = default;

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT SetRange(DWORD minimum, DWORD maximum);
    LRESULT SetPosition(DWORD value);
    LRESULT MoveBy(int delta);
    DWORD Clamp(DWORD value) const;
    RECT Inner() const;
    int BarEdge(DWORD value) const;
    void FormatText(DWORD value, char* text) const;
    RECT TextRect(DWORD value) const;
    void Paint(HDC dc);

    HWND m_hwnd;
    // Stays empty until the first WM_SIZE; the bar, text and frame geometry all derive from it.
    RECT m_clientRect = {};
    HFONT m_font = NULL;   // not owned
    DWORD m_rangeMin = 0;
    DWORD m_rangeMax = 100;
    DWORD m_position = 0;
    // Signed, so a negative step makes PBM_STEPIT move the bar backwards.
    int m_step = 10;
    // With the default template, position 42 reads "42%". The number is the position itself, not a
    // percentage computed from the range.
    char m_textFormat[kFormatSize] = "%0%%";
};

LRESULT PackRange(DWORD minimum, DWORD maximum)
{
    // Each limit is cut to its low 16 bits: an old range of 0..70000 comes back with 4464 in the
    // high word. TDM_PBM_GETRANGE returns the limits uncut.
    return MAKELONG((WORD)minimum, (WORD)maximum);
}

LRESULT TDM_ProgressBarWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        GetClientRect(m_hwnd, &m_clientRect);
        return 0;
    case WM_PAINT:
        TDM_PaintWindow(m_hwnd, [this](HDC dc) { Paint(dc); });
        return 0;
    case WM_SETFONT:
        // The caller keeps ownership and must keep the font alive while the window uses it; NULL
        // goes back to the system font.
        m_font = (HFONT)wParam;
        if (LOWORD(lParam) && IsWindow(m_hwnd))
            InvalidateRect(m_hwnd, NULL, TRUE);
        return 0;
    case PBM_SETRANGE:
        // Both limits travel in one lParam, so this message can set nothing above 65535;
        // TDM_PBM_SETRANGE32 takes larger ones.
        return SetRange(LOWORD(lParam), HIWORD(lParam));
    case PBM_SETPOS:
        return SetPosition((DWORD)wParam);
    case PBM_DELTAPOS:
        return MoveBy((int)wParam);
    case PBM_SETSTEP: {
        const int old = m_step;
        m_step = (int)wParam;
        InvalidateRect(m_hwnd, NULL, TRUE);
        return old;
    }
    case PBM_STEPIT:
        return MoveBy(m_step);
    case TDM_PBM_SETTEXTFORMAT:
        if (lParam == 0)
            return 0;
        // The template is kept in the object because each measurement and each paint formats the
        // text anew.
        TSU_StrCopy(m_textFormat, (const char*)lParam, sizeof m_textFormat);
        InvalidateRect(m_hwnd, NULL, TRUE);
        return 1;
    case TDM_PBM_SETRANGE32:
        return SetRange((DWORD)wParam, (DWORD)lParam);
    case TDM_PBM_GETRANGE:
        if (lParam) {
            int* range = (int*)lParam;
            range[0] = (int)m_rangeMin;
            range[1] = (int)m_rangeMax;
        }
        return wParam ? m_rangeMin : m_rangeMax;
    }
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}

// The position is kept as it is: a later position message brings it into the new range.
LRESULT TDM_ProgressBarWnd::SetRange(DWORD minimum, DWORD maximum)
{
    const LRESULT old = PackRange(m_rangeMin, m_rangeMax);
    m_rangeMin = minimum;
    m_rangeMax = maximum;
    // The whole window is repainted, since a new range moves the bar's edge and may change a
    // maximum shown in the text.
    InvalidateRect(m_hwnd, NULL, TRUE);
    return old;
}

DWORD TDM_ProgressBarWnd::Clamp(DWORD value) const
{
    if (value < m_rangeMin)
        return m_rangeMin;
    if (value > m_rangeMax)
        return m_rangeMax;
    return value;
}

LRESULT TDM_ProgressBarWnd::SetPosition(DWORD value)
{
    const DWORD old = m_position;
    m_position = Clamp(value);
    RECT dirty;
    // Both texts are measured because the centred rectangle changes with the text: going from
    // "100%" to "5%" must also erase the ends of the wider one.
    const RECT oldText = TextRect(old), newText = TextRect(m_position);
    UnionRect(&dirty, &oldText, &newText);
    InvalidateRect(m_hwnd, &dirty, TRUE);
    const int oldEdge = BarEdge(old), newEdge = BarEdge(m_position);
    // Only the strip between the two edges changes colour. With edges at 51 and 71, x from 51 up
    // to 71 is invalidated and the rest of the bar is left alone, which limits flicker.
    if (oldEdge != newEdge) {
        const RECT inner = Inner();
        const RECT strip = {std::min(oldEdge, newEdge), inner.top, std::max(oldEdge, newEdge),
                            inner.bottom};
        InvalidateRect(m_hwnd, &strip, TRUE);
    }
    // Paints now instead of waiting for the message queue, so progress shows even while the caller
    // is busy in a loop that handles no messages.
    UpdateWindow(m_hwnd);
    return old;
}

LRESULT TDM_ProgressBarWnd::MoveBy(int delta)
{
    // The sum is taken in 64 bits because the position is unsigned: 5 moved by -10 gives -5, which
    // becomes 0, where 32 bits would wrap to a huge position. SetPosition then applies the range.
    const long long moved = (long long)m_position + delta;
    return SetPosition(moved < 0 ? 0 : moved > 0xFFFFFFFFLL ? 0xFFFFFFFFu : (DWORD)moved);
}

RECT TDM_ProgressBarWnd::Inner() const
{
    RECT inner = m_clientRect;
    InflateRect(&inner, -1, -1);
    return inner;
}

// A range whose minimum is not below its maximum draws full; a position outside the range
// (the range changed after it was set) draws at the nearer end.
int TDM_ProgressBarWnd::BarEdge(DWORD value) const
{
    const RECT inner = Inner();
    // Also keeps the division below from meeting a zero span and the unsigned subtraction from
    // wrapping.
    if (m_rangeMax <= m_rangeMin)
        return inner.right;
    // Example: range 0..100 and an inner rectangle from 1 to 201. Position 25 gives 0.25 * 200 =
    // 50, so the edge lies at x = 51. Doubles avoid the overflow that a 32-bit product could have
    // with large ranges.
    const double fraction = (double)(Clamp(value) - m_rangeMin) / (double)(m_rangeMax - m_rangeMin);
    return inner.left + (int)(fraction * (inner.right - inner.left));
}

void TDM_ProgressBarWnd::FormatText(DWORD value, char* text) const
{
    // A 32-bit number has at most ten digits, so 16 characters hold it with its terminator.
    char position[16], maximum[16];
    TSU_StrPrintf(position, sizeof position, "%lu", (unsigned long)value);
    TSU_StrPrintf(maximum, sizeof maximum, "%lu", (unsigned long)m_rangeMax);
    TSU_FormatArgs(text, kTextSize, (const char*)m_textFormat, (const char*)position,
                   (const char*)maximum);
}

RECT TDM_ProgressBarWnd::TextRect(DWORD value) const
{
    char text[kTextSize];
    FormatText(value, text);
    int height = 0, width = 0;
    // The font must be the one Paint selects, or the measured rectangle would not fit the drawn
    // text.
    TSU_GetTextExtent(NULL, m_font ? m_font : (HFONT)GetStockObject(SYSTEM_FONT), text, &height,
                      &width);
    const RECT inner = Inner();
    RECT rect;
    // Centres the text: with an inner rectangle from 1 to 201 and a width of 30, left is 101 - 15
    // = 86 and right is 116. A text wider than the bar sticks out equally on both sides, and Paint
    // clips it.
    rect.left = (inner.left + inner.right) / 2 - width / 2;
    rect.top = (inner.top + inner.bottom) / 2 - height / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

void TDM_ProgressBarWnd::Paint(HDC dc)
{
    CSelection fontSelection(dc, m_font ? m_font : GetStockObject(SYSTEM_FONT));
    TSU_Draw3DFrame(dc, &m_clientRect, TSU_FRAME_SUNKEN2);
    RECT inner2 = m_clientRect;
    // The sunken frame is drawn first and the fill stays two pixels in, while BarEdge works one
    // pixel in; the limits on filled and empty below make up for the difference.
    InflateRect(&inner2, -2, -2);
    const int x = BarEdge(m_position);
    const COLORREF bar = GetSysColor(IsWindowEnabled(m_hwnd) ? COLOR_ACTIVECAPTION : COLOR_BTNFACE);
    const COLORREF back = GetSysColor(COLOR_WINDOW);
    char text[kTextSize];
    FormatText(m_position, text);
    const RECT textRect = TextRect(m_position);
    const int length = lstrlenA(text);

    const COLORREF oldText = GetTextColor(dc);
    const COLORREF oldBack = GetBkColor(dc);
    // The text twice: inverted over the fill, plain over the rest.
    auto drawPart = [&](const RECT& clip, COLORREF background, COLORREF foreground) {
        SetBkColor(dc, background);
        SetTextColor(dc, foreground);
        // Both calls start the text at the same point and differ only in clip and colours, so a
        // character cut by the bar's edge joins up exactly. ETO_OPAQUE also fills the clip
        // rectangle, so no separate background fill is needed.
        ExtTextOutA(dc, textRect.left, textRect.top, ETO_CLIPPED | ETO_OPAQUE, &clip, text,
                    length, NULL);
    };
    RECT filled = inner2, empty = inner2;
    // At the full position x is one pixel past inner2.right; the limit keeps the fill off the
    // frame.
    filled.right = std::min<LONG>(x, inner2.right);
    empty.left = std::max<LONG>(x, inner2.left);
    drawPart(filled, bar, back);
    drawPart(empty, back, bar);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

LRESULT CALLBACK TDM_ProgressBarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer is NULL before WM_NCCREATE and after WM_DESTROY. The class must reserve extra
    // window bytes for a pointer at offset 0.
    auto* object = (TDM_ProgressBarWnd*)GetWindowLongPtrA(window, 0);
    if (message == WM_NCCREATE) {
        // The default creation processing is skipped: the window keeps no caption text.
        object = new (std::nothrow) TDM_ProgressBarWnd(window);
        // Returning FALSE makes the window's creation fail.
        if (object == NULL)
            return FALSE;
        SetWindowLongPtrA(window, 0, (LONG_PTR)object);
        return TRUE;
    }
    if (message == WM_DESTROY && object != NULL) {
        // The slot is cleared before the delete, so messages that still follow, such as
        // WM_NCDESTROY, get default handling instead of reaching a freed object.
        SetWindowLongPtrA(window, 0, 0);
        delete object;
        return 0;
    }
    if (object == NULL)
        return DefWindowProcA(window, message, wParam, lParam);
    return object->OnMessage(message, wParam, lParam);
}

}  // namespace

BOOL TDM_RegisterProgressBarClass(HINSTANCE module)
{
    WNDCLASSA windowClass = {};
    if (!GetClassInfoA(module, TDM_PROGRESSBAR_CLASS, &windowClass))
        TDM_RegisterLibraryClass(module, TDM_PROGRESSBAR_CLASS, TDM_ProgressBarWndProc);
    return TRUE;
}

BOOL TDM_UnregisterProgressBarClass(HINSTANCE)
{
    return TRUE;
}
