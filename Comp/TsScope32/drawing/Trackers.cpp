/*
 * Draws drag feedback by inverting screen pixels, so the number of draws at a point decides
 * whether the shape shows: odd is visible, even is gone. The base constructor moves the pointer
 * and takes the capture, then the derived constructor draws for the first time. Track undraws the
 * shape, moves the point and draws again; the derived destructor undraws it before the base gives
 * the capture back. Draws must therefore be paired, with the same geometry both times.
 */
#include "drawing/Trackers.h"

#include <stdlib.h>

#include <algorithm>

#include "DrawScope.h"
#include "DrawUtil.h"

void InvertHalftone(HWND window, const RECT& rect, HBRUSH brush)
{
    CGdiObject<HBRUSH> own(brush ? NULL : TSU_CreateHalftoneBrush());
    CWindowDrawDC dc(window);
    if (dc)
        TSU_InvertRectPattern(dc.Get(), &rect, brush ? brush : own.Get());
}

namespace {

void InvertBand(HWND window, int left, int top, int width, int height)
{
    CWindowDrawDC dc(window);
    if (dc)
        PatBlt(dc.Get(), left, top, width, height, DSTINVERT);
}

}  // namespace

CTracker::CTracker(HWND window, int x, int y, HCURSOR cursor)
    : m_window(window), m_start{x, y}, m_current{x, y}, m_cursor(cursor)
{
    POINT screen = m_start;
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    SetCapture(window);
}

CTracker::~CTracker()
{
    // The capture may be gone already: losing it is one way a drag ends.
    if (GetCapture() == m_window)
        ReleaseCapture();
}

void CTracker::Erase()
{
    if (m_erased)
        return;
    // Marked before drawing, so a second call does nothing; one more draw would bring the shape
    // back.
    m_erased = 1;
    Draw(m_current.x, m_current.y);
}

BOOL CTracker::Track(int x, int y)
{
    // The old shape has to go while m_current still holds its point; after the assignment nothing
    // here knows where it was.
    Draw(m_current.x, m_current.y);
    m_current = {x, y};
    Draw(x, y);
    if (m_cursor)
        ::SetCursor(m_cursor);
    return TRUE;
}

void CTracker::SetClipRect(const RECT* rect)
{
    if (!rect) {
        SetRectEmpty(&m_clip);
        return;
    }
    m_clip = *rect;
    // IsRectEmpty takes a reversed rectangle for an empty one, and ClampToClip would then not
    // clamp at all.
    TSU_NormalizeRect(&m_clip);
}

void CTracker::ClampToClip(int* x, int* y) const
{
    if (!IsRectEmpty(&m_clip))
        TSU_ClampPointToRect(&m_clip, x, y);
}

void CTracker::GetDragRect(RECT* rect) const
{
    *rect = {m_start.x, m_start.y, m_current.x, m_current.y};
}

CHLineTracker::CHLineTracker(HWND window, int x, int y, HCURSOR cursor, int left, int right)
    : CTracker(window, x, y, cursor), m_left(left), m_right(right), m_brush(TSU_CreateHalftoneBrush())
{
    // The first draw cannot happen in the base constructor: Draw is still pure there and m_brush
    // is not yet made.
    Draw(x, y);
}

CHLineTracker::~CHLineTracker()
{
    // Undrawing needs the brush that drew the line, so Erase comes before DeleteObject.
    Erase();
    if (m_brush)
        DeleteObject(m_brush);
}

void CHLineTracker::Draw(int, int y)
{
    InvertHalftone(GetWindow(), {m_left, y, m_right, y + 2}, m_brush);
}

CVLineTracker::CVLineTracker(HWND window, int x, int y, HCURSOR cursor, int top, int bottom)
    : CTracker(window, x, y, cursor), m_top(top), m_bottom(bottom), m_brush(TSU_CreateHalftoneBrush())
{
    Draw(x, y);
}

CVLineTracker::~CVLineTracker()
{
    Erase();
    if (m_brush)
        DeleteObject(m_brush);
}

void CVLineTracker::Draw(int x, int)
{
    InvertHalftone(GetWindow(), {x, m_top, x + 2, m_bottom}, m_brush);
}

CHBandTracker::CHBandTracker(HWND window, int x, int y, HCURSOR cursor, int left, int width)
    : CTracker(window, x, y, cursor), m_left(left), m_width(width)
{
    Draw(x, y);
}

CHBandTracker::~CHBandTracker()
{
    Erase();
}

void CHBandTracker::Draw(int, int y)
{
    const int start = GetStart().y;
    // Both ends count: start 100 and y 90 give top 90 and height 11, and y 100 gives one row.
    InvertBand(GetWindow(), m_left, std::min(y, start), m_width, abs(y - start) + 1);
}

CVBandTracker::CVBandTracker(HWND window, int x, int y, HCURSOR cursor, int top, int height)
    : CTracker(window, x, y, cursor), m_top(top), m_height(height)
{
    Draw(x, y);
}

CVBandTracker::~CVBandTracker()
{
    Erase();
}

void CVBandTracker::Draw(int x, int)
{
    const int start = GetStart().x;
    InvertBand(GetWindow(), std::min(x, start), m_top, abs(x - start) + 1, m_height);
}

CBoxTracker::CBoxTracker(HWND window, int x, int y, HCURSOR cursor) : CTracker(window, x, y, cursor)
{
    Draw(x, y);
}

CBoxTracker::~CBoxTracker()
{
    Erase();
}

void CBoxTracker::Draw(int x, int y)
{
    const int sx = GetStart().x, sy = GetStart().y;
    const RECT box = {std::min(x, sx), std::min(y, sy), std::max(x, sx) + 1, std::max(y, sy) + 1};
    CWindowDrawDC dc(GetWindow());
    CGdiObject<HPEN> pen(CreatePen(PS_DOT, 1, 0));
    if (!dc || !pen.Get())
        return;
    // The window's DC is its own (the class has CS_OWNDC): whatever is set here is set back.
    const int rop = SetROP2(dc.Get(), R2_NOT);
    // In opaque mode the gaps of the dotted pen would be inverted as well.
    const int mode = SetBkMode(dc.Get(), TRANSPARENT);
    TSU_DrawRectOutline(dc.Get(), &box, pen.Get());
    SetBkMode(dc.Get(), mode);
    SetROP2(dc.Get(), rop);
}

CLinePairTracker::CLinePairTracker(HWND window, int x, int y, HCURSOR cursor, int top, int bottom, int offset)
    : CTracker(window, x, y, cursor),
      m_top(top),
      m_bottom(bottom),
      m_offset(offset),
      m_brush(TSU_CreateHalftoneBrush())
{
    Draw(x, y);
}

CLinePairTracker::~CLinePairTracker()
{
    Erase();
    if (m_brush)
        DeleteObject(m_brush);
}

void CLinePairTracker::Draw(int x, int)
{
    InvertHalftone(GetWindow(), {x, m_top, x + 2, m_bottom}, m_brush);
    // With an offset of 0 the second XOR undoes the first and no line shows; a negative offset
    // puts this line on the left.
    InvertHalftone(GetWindow(), {x + m_offset, m_top, x + m_offset + 2, m_bottom}, m_brush);
}
