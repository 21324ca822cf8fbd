/*
 * Reads the suggested corner from the process's start-up information and clamps each axis to the
 * nearest monitor's work area, keeping the window's size, stacking order and activation.
 */
#include "StartPosition.h"

#include <algorithm>

BOOL MoveToStartPosition(HWND window)
{
    STARTUPINFOA startup = {sizeof startup};
    GetStartupInfoA(&startup);
    RECT rect;
    if (!(startup.dwFlags & STARTF_USEPOSITION) || !GetWindowRect(window, &rect))
        return FALSE;
    // The cast restores negative coordinates, as on a monitor left of the primary one: 0xFFFFFF9C
    // becomes -100.
    const POINT position = {static_cast<LONG>(startup.dwX), static_cast<LONG>(startup.dwY)};
    MONITORINFO monitor = {sizeof monitor};
    if (!GetMonitorInfoA(MonitorFromPoint(position, MONITOR_DEFAULTTONEAREST), &monitor))
        return FALSE;
    const RECT& work = monitor.rcWork;
    const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
    // Its left and top edges win where the window is larger than the work area.
    const LONG x = std::max(work.left, std::min(position.x, work.right - width));
    // With a work area from 0 to 1040, a window 600 high suggested at 900 moves to 440; one 1200
    // high would get -160 and is put at 0.
    const LONG y = std::max(work.top, std::min(position.y, work.bottom - height));
    return SetWindowPos(window, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
