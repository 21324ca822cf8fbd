#pragma once
// The window object behind a spinner window: mouse capture, hover tracking, auto-repeat timing
// and the WM_COMMAND notifications to the parent. The derived classes give the geometry.
#include <windows.h>

// The auto-repeat rule. The first step of a press is due at once and the next one 10 periods
// later; from 2 s after the press on, a step is due every period. Times are tick counts in ms;
// pressStartTick 0 means no step yet in this press.
BOOL TDM_SpinnerStepDue(DWORD now, int repeatRate, DWORD* pressStartTick, DWORD* lastStepTick);

class TDM_ArrowButtonWnd {
public:
    explicit TDM_ArrowButtonWnd(HWND window);
    virtual ~TDM_ArrowButtonWnd();
    TDM_ArrowButtonWnd(const TDM_ArrowButtonWnd&) = delete;
    TDM_ArrowButtonWnd& operator=(const TDM_ArrowButtonWnd&) = delete;

    virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual void SetDefaultSize() = 0;
    virtual BOOL AttachBuddy(HWND buddy) = 0;
    virtual BOOL OnCreate(HWND window, CREATESTRUCTA* create);
    virtual void Paint(HDC dc) = 0;
    virtual void SetSize(int cx, int cy) = 0;
    virtual void GetPartRect(int part, RECT* rect) = 0;

    // Runs WindowProc for the class window procedure. The object outlives a Detach made while
    // one of its messages is being handled (the parent may destroy the window from its
    // handler of a step) and is deleted when the outermost message returns.
    LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The window is going: deletes the object now, or once its running messages return.
    void Detach();

    int SetRepeatRate(int ms);
    int GetRepeatRate() const { return m_repeatRate; }
    void PressArrow(int part);
    void ReleaseArrow();

protected:
    // Arrows: 1 up or right, 2 down or left.
    struct ArrowShape {
        POINT base1, base2, apex;
    };
    // Stores the drawing size and makes the off-screen bitmap of that size.
    void StoreSize(int cx, int cy);
    // Moves the window (when it has a parent) to its own top-left with the drawing size.
    void KeepPosition();
    struct ArrowPart {
        int part;
        RECT rect;
        int themePart;   // part of the "Spin" visual-style class
        ArrowShape shape;
    };
    // Draws the face and both arrows off-screen, then copies the whole picture to the DC.
    void PaintArrows(HDC dc, const ArrowPart& first, const ArrowPart& second);

    HWND m_hwnd;
    int m_cx = 0, m_cy = 0;

private:
    // One arrow: a themed "Spin" part, or a push-button face with a filled triangle.
    void DrawArrow(HDC dc, const ArrowPart& arrow);
    void Redraw();
    void BeginTracking(int x, int y);
    // Each returns false when the window went away during a notification it sent; the
    // caller then touches nothing more of the window.
    bool Track(int x, int y);
    int HitTest(int x, int y, RECT* rect);
    void OnMouseMove(int x, int y);
    void EndTracking();
    void OnTimer();
    void OnKeyDown(WPARAM key);
    bool Notify();
    void OnSize(int cx, int cy);

    DWORD m_lastStepTick = 0;
    DWORD m_pressStartTick = 0;
    BOOL m_pointerInside = FALSE;
    BOOL m_firstMove = FALSE;
    RECT m_trackedRect = {};
    int m_repeatRate = 0;
    int m_hotPart = 0;
    int m_trackedPart = 0;
    int m_pressedPart = 0;
    HBITMAP m_bitmap = NULL;
    int m_dispatchDepth = 0;
    bool m_detached = false;
};
