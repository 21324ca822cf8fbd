/*
 * Gives each spinner window one C++ object, kept in the window's extra bytes: the window procedure
 * creates it on WM_CREATE, hands messages to its Dispatch and unlinks it on WM_DESTROY. The two
 * window types supply just the geometry, that is sizes, part rectangles and arrow shapes, on top
 * of a shared arrow-button base. Outside code holds a plain HWND, and the functions at the end
 * look up the object behind it, so the classes must be registered and the window created before
 * they have an effect.
 */
#include "SpinnerWnd.h"

#include "ArrowButtonWnd.h"
#include "LibraryWindow.h"

#include <new>

const char TDM_SPINNER_CLASS[] = "TSSpinner32";
const char TDM_SPINNER_HORIZ_CLASS[] = "TSSpinnerHoriz32";

namespace {

// Visual-style parts of the "Spin" class.
enum { SPNP_UP = 1, SPNP_DOWN = 2, SPNP_UPHORZ = 3, SPNP_DOWNHORZ = 4 };

int DefaultArrowWidth()
{
    // Truncated, not rounded: a scroll bar 17 pixels high gives 11.
    return (int)(0.7 * GetSystemMetrics(SM_CYHSCROLL));
}

class TDM_SpinnerWnd : public TDM_ArrowButtonWnd {
public:
    using TDM_ArrowButtonWnd::TDM_ArrowButtonWnd;

    void SetDefaultSize() override
    {
        const int w = DefaultArrowWidth();
        SetSize(w, 2 * w);
        KeepPosition();
    }
    BOOL AttachBuddy(HWND buddy) override
    {
        HWND parent = GetParent(buddy);
        if (parent == NULL)
            return FALSE;
        // The screen rectangle has to become parent coordinates, because MoveWindow places a child
        // relative to its parent.
        RECT rect;
        GetWindowRect(buddy, &rect);
        const int height = rect.bottom - rect.top;
        // SetSize goes first, so that the move uses the adjusted numbers: a buddy 21 high asks for
        // 14 x 21 and gets 13 x 20.
        SetSize(height / 2 + 4, height);
        MapWindowPoints(NULL, parent, (POINT*)&rect, 2);
        return MoveWindow(m_hwnd, rect.right + 1, rect.top, m_cx, m_cy, TRUE);
    }
    void Paint(HDC dc) override;
    void SetSize(int cx, int cy) override
    {
        // An even height splits into two equal halves, and an odd width gives the arrow a middle
        // pixel: at width 13 the base runs from x 2 to 8 with the apex at 5.
        StoreSize(cx % 2 == 0 ? cx - 1 : cx, cy % 2 != 0 ? cy - 1 : cy);
    }
    void GetPartRect(int part, RECT* rect) override
    {
        if (part == 2)
            SetRect(rect, 0, m_cy / 2, m_cx, m_cy / 2 + m_cy / 2);
        else
            SetRect(rect, 0, 0, m_cx, m_cy / 2);
    }
};

class TDM_SpinnerHorizWnd : public TDM_ArrowButtonWnd {
public:
    using TDM_ArrowButtonWnd::TDM_ArrowButtonWnd;

    void SetDefaultSize() override
    {
        const int w = DefaultArrowWidth();
        SetSize(2 * w, w);
        KeepPosition();
    }
    BOOL AttachBuddy(HWND) override { return FALSE; }
    void Paint(HDC dc) override;
    void SetSize(int cx, int cy) override
    {
        // The vertical rule with the axes swapped: even width for equal halves, odd height for a
        // centred apex.
        StoreSize(cx % 2 != 0 ? cx - 1 : cx, cy % 2 == 0 ? cy - 1 : cy);
    }
    void GetPartRect(int part, RECT* rect) override
    {
        // Part 1 is the right half here, so the part numbers run against the left-to-right order.
        if (part == 1)
            SetRect(rect, m_cx / 2, 0, m_cx / 2 + m_cx / 2, m_cy);
        else
            SetRect(rect, 0, 0, m_cx / 2, m_cy);
    }
};

void TDM_SpinnerWnd::Paint(HDC dc)
{
    const RECT upper = {0, 0, m_cx, m_cy / 2};
    const RECT lower = {0, m_cy / 2, m_cx, m_cy};
    auto shape = [this](const RECT& r, bool up) {
        // In a spinner 20 high the upper arrow has its base at y 6 and apex at 2, the lower one
        // its base at 12 and apex at 16.
        const LONG baseY = up ? r.bottom - 4 : r.top + 2;
        const LONG apexY = up ? r.top + 2 : r.bottom - 4;
        return ArrowShape{{r.left + 2, baseY}, {r.left + m_cx - 5, baseY},
                          {r.left + m_cx / 2 - 1, apexY}};
    };
    // The leading number is the part as GetPartRect knows it; both must agree, or an arrow is
    // drawn in one half and answers for the other.
    PaintArrows(dc, {1, upper, SPNP_UP, shape(upper, true)},
                {2, lower, SPNP_DOWN, shape(lower, false)});
}

void TDM_SpinnerHorizWnd::Paint(HDC dc)
{
    const RECT left = {0, 0, m_cx / 2, m_cy};
    const RECT right = {m_cx / 2, 0, m_cx, m_cy};
    auto shape = [this](const RECT& r, bool pointsRight) {
        const LONG baseX = pointsRight ? r.left + 2 : r.right - 4;
        const LONG apexX = pointsRight ? r.right - 4 : r.left + 2;
        return ArrowShape{{baseX, r.top + 2}, {baseX, r.top + m_cy - 5},
                          {apexX, r.top + m_cy / 2 - 1}};
    };
    PaintArrows(dc, {2, left, SPNP_DOWNHORZ, shape(left, false)},
                {1, right, SPNP_UPHORZ, shape(right, true)});
}

template <class Wnd>
LRESULT CALLBACK TDM_SpinnerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Still NULL for messages that come before WM_CREATE, such as WM_NCCREATE, and again after
    // WM_DESTROY; those get default handling.
    auto* object = (TDM_ArrowButtonWnd*)GetWindowLongPtrA(window, 0);
    if (message == WM_CREATE) {
        object = new (std::nothrow) Wnd(window);
        // Answering -1 to WM_CREATE makes the window's creation fail.
        if (object == NULL)
            return -1;
        // WM_CREATE then goes on to Dispatch like other messages.
        SetWindowLongPtrA(window, 0, (LONG_PTR)object);
    } else if (message == WM_DESTROY) {
        // Cleared before Detach, so that a message or call arriving meanwhile finds no object.
        SetWindowLongPtrA(window, 0, 0);
        if (object)
            object->Detach();
        return 0;
    }
    if (object == NULL)
        return DefWindowProcA(window, message, wParam, lParam);
    return object->Dispatch(window, message, wParam, lParam);
}

// The window object of a spinner window; NULL for a window of any other class, whose extra
// bytes hold something else.
TDM_ArrowButtonWnd* SpinnerObject(HWND window)
{
    char name[32];
    if (window == NULL || !GetClassNameA(window, name, sizeof name))
        return NULL;
    // Window class names ignore case. A name cut to the 31 characters of the buffer cannot match,
    // as both names are shorter.
    if (lstrcmpiA(name, TDM_SPINNER_CLASS) != 0 && lstrcmpiA(name, TDM_SPINNER_HORIZ_CLASS) != 0)
        return NULL;
    return (TDM_ArrowButtonWnd*)GetWindowLongPtrA(window, 0);
}

}  // namespace

void TDM_RegisterSpinnerClasses(HINSTANCE module)
{
    // The template argument fixes which object type a window of the class gets.
    TDM_RegisterLibraryClass(module, TDM_SPINNER_HORIZ_CLASS, TDM_SpinnerWndProc<TDM_SpinnerHorizWnd>);
    TDM_RegisterLibraryClass(module, TDM_SPINNER_CLASS, TDM_SpinnerWndProc<TDM_SpinnerWnd>);
}

int TDM_SpinnerSetRepeatRate(HWND spinner, int ms)
{
    TDM_ArrowButtonWnd* object = SpinnerObject(spinner);
    return object ? object->SetRepeatRate(ms) : 0;
}

int TDM_SpinnerGetRepeatRate(HWND spinner)
{
    TDM_ArrowButtonWnd* object = SpinnerObject(spinner);
    return object ? object->GetRepeatRate() : 0;
}

void TDM_SpinnerSetDefaultSize(HWND spinner)
{
    if (TDM_ArrowButtonWnd* object = SpinnerObject(spinner))
        object->SetDefaultSize();
}

void TDM_SpinnerPressArrow(HWND spinner, int part)
{
    if (TDM_ArrowButtonWnd* object = SpinnerObject(spinner))
        object->PressArrow(part);
}

void TDM_SpinnerReleaseArrow(HWND spinner)
{
    if (TDM_ArrowButtonWnd* object = SpinnerObject(spinner))
        object->ReleaseArrow();
}

BOOL TDM_SpinnerAttachBuddy(HWND spinner, HWND buddy)
{
    TDM_ArrowButtonWnd* object = SpinnerObject(spinner);
    return object ? object->AttachBuddy(buddy) : FALSE;
}
