/*
 * Runs a window with two arrows, numbered 1 and 2 with 0 for none, and turns mouse, Page Up and
 * Page Down input into WM_COMMAND messages to its parent. A mouse press goes through BeginTracking
 * and Track to Notify, and the timer and further moves repeat the step until EndTracking. The
 * parent's handler may detach the object during a step, so Dispatch puts off the deletion until
 * its outermost call ends, and Notify and Track return false to stop their callers. Painting goes
 * through a bitmap kept at the window's size.
 */
#include "ArrowButtonWnd.h"

#include "DrawScope.h"
#include "DrawUtil.h"
#include "LibraryWindow.h"
#include "VisualStyles.h"

#include <commctrl.h>

#include <initializer_list>

namespace {

const UINT_PTR kRepeatTimer = 0;
const int kDefaultRepeatRate = 20;
const DWORD kSlowPhaseMs = 2000;

// One notification at a time in the process: a step caused from inside the parent's handler
// of another step is dropped, not queued.
bool g_notifying = false;

bool LeftButtonDown()
{
    // The high bit means the button is down now, and it makes the returned short negative.
    return GetAsyncKeyState(VK_LBUTTON) < 0;
}

}  // namespace

// A start tick of 0 marks a new press, which steps at once. With a rate of 20, a press at time t
// sets the base to t + 200, so the second step is due at t + 400. Further steps follow at least
// 200 ms apart, and 20 ms apart once 2000 ms have passed.
BOOL TDM_SpinnerStepDue(DWORD now, int repeatRate, DWORD* pressStartTick, DWORD* lastStepTick)
{
    if (*pressStartTick == 0) {
        *pressStartTick = now;
        *lastStepTick = now + 10 * repeatRate;   // the base of the second step's wait
        return TRUE;
    }
    const int period = now - *pressStartTick < kSlowPhaseMs ? 10 * repeatRate : repeatRate;
    // The base can lie in the future after the first step. The signed difference is then negative
    // and means "wait", where an unsigned one would be huge and step at once.
    if ((int)(now - *lastStepTick) < period)
        return FALSE;
    *lastStepTick = now;
    return TRUE;
}

TDM_ArrowButtonWnd::TDM_ArrowButtonWnd(HWND window) : m_hwnd(window) {}

TDM_ArrowButtonWnd::~TDM_ArrowButtonWnd()
{
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

BOOL TDM_ArrowButtonWnd::OnCreate(HWND, CREATESTRUCTA*)
{
    m_repeatRate = kDefaultRepeatRate;
    m_pressedPart = 0;
    RECT rect;
    GetWindowRect(m_hwnd, &rect);
    SetSize(rect.right - rect.left, rect.bottom - rect.top);
    KeepPosition();
    return TRUE;
}

// Messages can nest, because a step sends to the parent, whose handler may send messages back to
// this window. Only the outermost call may delete the object; after that just the local result is
// used.
LRESULT TDM_ArrowButtonWnd::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++m_dispatchDepth;
    const LRESULT result = WindowProc(window, message, wParam, lParam);
    if (--m_dispatchDepth == 0 && m_detached)
        delete this;
    return result;
}

// Deletes at once when no message is being handled, so the caller must not use the object
// afterwards.
void TDM_ArrowButtonWnd::Detach()
{
    m_detached = true;
    if (m_dispatchDepth == 0)
        delete this;
}

LRESULT TDM_ArrowButtonWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(window, (CREATESTRUCTA*)lParam) ? 0 : -1;
    case WM_SIZE:
        OnSize((short)LOWORD(lParam), (short)HIWORD(lParam));
        return 0;
    case WM_ERASEBKGND:
        // PaintArrows fills the whole area in one copy; erasing first would only make it flicker.
        return 0;
    case WM_ENABLE:
        InvalidateRect(m_hwnd, NULL, FALSE);
        Redraw();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw();
        return 0;
    case WM_PAINT:
        TDM_PaintWindow(m_hwnd, [this](HDC dc) { Paint(dc); });
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_KEYUP:
        m_pressedPart = 0;
        Redraw();
        return 0;
    case WM_TIMER:
        OnTimer();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        BeginTracking(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_LBUTTONUP:
        EndTracking();
        return 0;
    case WM_MOUSELEAVE:
        m_hotPart = 0;
        Redraw();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void TDM_ArrowButtonWnd::OnSize(int cx, int cy)
{
    HWND parent = GetParent(m_hwnd);
    if (parent == NULL)
        return;
    SetSize(cx, cy);
    RECT rect;
    GetWindowRect(m_hwnd, &rect);
    // Converts only the top left corner; the right and bottom edges stay in screen coordinates and
    // are not used.
    MapWindowPoints(NULL, parent, (POINT*)&rect, 1);
    MoveWindow(m_hwnd, rect.left, rect.top, m_cx, m_cy, TRUE);
}

// The bitmap must match m_cx and m_cy, as PaintArrows draws and copies that whole area.
void TDM_ArrowButtonWnd::StoreSize(int cx, int cy)
{
    m_cx = cx;
    m_cy = cy;
    if (m_bitmap)
        DeleteObject(m_bitmap);
    CWindowDrawDC dc(m_hwnd);
    // Made for the window's DC, because one made for a fresh memory DC would be monochrome.
    m_bitmap = dc ? CreateCompatibleBitmap(dc.Get(), cx, cy) : NULL;
}

void TDM_ArrowButtonWnd::KeepPosition()
{
    HWND parent = GetParent(m_hwnd);
    if (parent == NULL)
        return;
    RECT rect;
    GetWindowRect(m_hwnd, &rect);
    MapWindowPoints(NULL, parent, (POINT*)&rect, 1);
    MoveWindow(m_hwnd, rect.left, rect.top, m_cx, m_cy, TRUE);
}

// The new rate counts for the next due step, but a running timer keeps its interval until the next
// press.
int TDM_ArrowButtonWnd::SetRepeatRate(int ms)
{
    const int old = m_repeatRate;
    m_repeatRate = ms;
    return old;
}

// Changes only the look; the parent gets no notification.
void TDM_ArrowButtonWnd::PressArrow(int part)
{
    if (part == m_pressedPart)
        return;
    m_pressedPart = part;
    Redraw();
}

void TDM_ArrowButtonWnd::ReleaseArrow()
{
    if (m_pressedPart == 0)
        return;
    m_pressedPart = 0;
    Redraw();
}

void TDM_ArrowButtonWnd::Redraw()
{
    CWindowDrawDC dc(m_hwnd);
    if (dc)
        Paint(dc.Get());
}

void TDM_ArrowButtonWnd::PaintArrows(HDC dc, const ArrowPart& first, const ArrowPart& second)
{
    if (m_cx < 0 || m_cy < 0)
        return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, m_bitmap);
    const RECT all = {0, 0, m_cx, m_cy};
    TSU_FillRectNearest(memory, &all, GetSysColor(COLOR_BTNFACE));
    DrawArrow(memory, first);
    DrawArrow(memory, second);
    BitBlt(dc, 0, 0, m_cx, m_cy, memory, 0, 0, SRCCOPY);
    // Takes the bitmap out of the DC, so that it outlives this paint and StoreSize can delete it
    // later.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void TDM_ArrowButtonWnd::DrawArrow(HDC dc, const ArrowPart& arrow)
{
    const int part = arrow.part;
    const RECT& rect = arrow.rect;
    const ArrowShape& shape = arrow.shape;
    const bool disabled = !IsWindowEnabled(m_hwnd);
    const bool pressed = part == m_pressedPart;
    const bool hot = part == m_hotPart;
    if (HTHEME theme = TSU_OpenThemeData(m_hwnd, L"Spin")) {
        // The order decides: a disabled arrow gets 4 even when it is pressed, and a pressed one
        // gets 3 even under the mouse.
        const int state = disabled ? 4 : pressed ? 3 : hot ? 2 : 1;
        TSU_DrawThemeBackground(theme, dc, arrow.themePart, state, &rect, &rect);
        TSU_CloseThemeData(theme);
        return;
    }
    RECT face = rect;
    DrawFrameControl(dc, &face, DFC_BUTTON,
                     DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0) |
                         (disabled ? DFCS_INACTIVE : 0) | (hot ? DFCS_HOT : 0));
    const int shift = pressed ? 1 : 0;
    POINT points[4] = {shape.base1, shape.base2, shape.apex, shape.base1};
    for (POINT& p : points) {
        p.x += shift;
        p.y += shift;
    }
    const int colourIndex = disabled ? COLOR_GRAYTEXT
                            : (part == m_trackedPart || hot) ? COLOR_HOTLIGHT
                                                             : COLOR_BTNTEXT;
    const COLORREF colour = GetSysColor(colourIndex);
    CGdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    CGdiObject<HPEN> pen(CreatePen(PS_SOLID, 0, colour));
    // Declared after the brush and the pen and so destroyed before them, since GDI objects must
    // not be deleted while selected.
    CSelection brushSelection(dc, brush.Get());
    CSelection penSelection(dc, pen.Get());
    Polygon(dc, points, 4);
}

void TDM_ArrowButtonWnd::BeginTracking(int x, int y)
{
    // With the capture, moves and the release still arrive when the mouse leaves the window.
    SetCapture(m_hwnd);
    m_pointerInside = FALSE;
    m_firstMove = TRUE;
    m_lastStepTick = 0;
    // This makes the first step. When the parent detached the object during it, no timer may be
    // started.
    if (!Track(x, y))
        return;
    // Half the rate, 10 ms for 20, so a due step is noticed soon. If the button is already up, the
    // first tick ends the tracking.
    SetTimer(m_hwnd, kRepeatTimer, m_repeatRate / 2, NULL);
}

bool TDM_ArrowButtonWnd::Track(int x, int y)
{
    if (m_firstMove) {
        m_pressStartTick = 0;
        m_trackedPart = HitTest(x, y, &m_trackedRect);
        m_firstMove = FALSE;
    }
    if (m_trackedPart == 0)
        return true;
    POINT point = {x, y};
    // The arrow is fixed at the press. Sliding off it sets the pressed part to 0, so Notify sends
    // nothing, and sliding back resumes the steps.
    const BOOL inside = PtInRect(&m_trackedRect, point);
    if (inside != m_pointerInside) {
        m_pointerInside = inside;
        m_pressedPart = inside ? m_trackedPart : 0;
        Redraw();
    }
    if (TDM_SpinnerStepDue(GetTickCount(), m_repeatRate, &m_pressStartTick, &m_lastStepTick))
        return Notify();
    return true;
}

int TDM_ArrowButtonWnd::HitTest(int x, int y, RECT* rect)
{
    const POINT point = {x, y};
    // Where the two rectangles overlap, part 2 wins.
    for (int part : {2, 1}) {
        RECT partRect;
        GetPartRect(part, &partRect);
        if (PtInRect(&partRect, point)) {
            if (rect)
                *rect = partRect;
            return part;
        }
    }
    if (rect)
        SetRectEmpty(rect);
    return 0;
}

void TDM_ArrowButtonWnd::OnMouseMove(int x, int y)
{
    if (m_trackedPart != 0) {
        // The release may have gone unseen, for instance while the parent showed a message box.
        if (!LeftButtonDown()) {
            EndTracking();
            return;
        }
        if (!Track(x, y))
            return;
    } else if (m_hotPart == 0) {
        // Windows reports a leave once per request, so it is asked for again while no arrow is
        // hot.
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hwnd, 0};
        _TrackMouseEvent(&track);
    }
    const int part = HitTest(x, y, NULL);
    if (part != m_hotPart) {
        m_hotPart = part;
        Redraw();
    }
}

void TDM_ArrowButtonWnd::EndTracking()
{
    ReleaseCapture();
    KillTimer(m_hwnd, kRepeatTimer);
    m_pointerInside = FALSE;
    m_pressedPart = 0;
    m_trackedPart = 0;
    Redraw();
}

void TDM_ArrowButtonWnd::OnTimer()
{
    // Ending the tracking sets m_trackedPart to 0, so no step follows below.
    if (!LeftButtonDown())
        EndTracking();
    if (m_trackedPart != 0 &&
        TDM_SpinnerStepDue(GetTickCount(), m_repeatRate, &m_pressStartTick, &m_lastStepTick))
        Notify();
}

void TDM_ArrowButtonWnd::OnKeyDown(WPARAM key)
{
    int part = 0, other = 0;
    if (key == VK_PRIOR) {
        part = 1;
        other = 2;
    } else if (key == VK_NEXT) {
        part = 2;
        other = 1;
    }
    // A key does nothing while the opposite arrow is pressed. Otherwise each key message asks for
    // one step, without the timing of TDM_SpinnerStepDue.
    if (part == 0 || m_pressedPart == other)
        return;
    const bool changed = m_pressedPart != part;
    m_pressedPart = part;
    if (!Notify())
        return;
    if (changed)
        Redraw();
}

// Returns false only when the object was detached during the send; a step dropped because another
// is running still returns true.
bool TDM_ArrowButtonWnd::Notify()
{
    HWND parent = GetParent(m_hwnd);
    if (parent == NULL || g_notifying)
        return true;
    if (m_pressedPart == 1 || m_pressedPart == 2) {
        const bool shift = (GetKeyState(VK_SHIFT) & 0x80) != 0;
        // Codes are 1 and 2, or 11 and 12 with Shift held.
        const WORD code = (WORD)(m_pressedPart + (shift ? 10 : 0));
        g_notifying = true;
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_hwnd), code), (LPARAM)m_hwnd);
        g_notifying = false;
        // Still readable after a detach, because the Dispatch call around this one holds back the
        // deletion.
        if (m_detached)
            return false;
    }
    if (!LeftButtonDown())
        EndTracking();
    return true;
}
