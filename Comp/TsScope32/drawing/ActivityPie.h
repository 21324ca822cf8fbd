#pragma once
// The activity indicator: a small white disc whose hand turns 7.5 degrees each time the display
// skips data to keep pace with the host.
#include <windows.h>

class CActivityPie {
public:
    enum { STEPS = 48 };

    void SetWindow(HWND window) { m_window = window; }
    // Radius r (3 when below 4) about (x, y); the bounds use the r given.
    void Place(int x, int y, int r);
    void Step(HDC dc);
    // As many steps at once, drawn once.
    void Advance(ULONGLONG steps, HDC dc);
    void Paint(HDC dc) const { Draw(dc); }
    // Hides the indicator (step 0) and invalidates its bounds.
    void Reset();
    void Draw(HDC dc) const;

    int GetStep() const { return m_step; }
    int GetRadius() const { return m_radius; }
    POINT GetCentre() const { return m_centre; }
    const RECT& GetBounds() const { return m_bounds; }
    // The hand's end point at the current step.
    POINT HandEnd() const;

private:
    HWND m_window = NULL;
    int m_step = 0;
    int m_radius = 3;
    POINT m_centre = {0, 0};
    RECT m_bounds = {0, 0, 0, 0};
};
