/*
 * Keeps a window's position, size and show state in a profile section. Store reads the window into
 * the inherited WINDOWPLACEMENT and hands it to Save; Restore goes through Load, adjusts the
 * fields to the window and the displays, then applies them. A marker entry, written last and read
 * first, tells a saved section from one without a placement.
 */
#include "WindowPlacement.h"

#include "Profile.h"

#include <string.h>

namespace {
const char kShowCmd[] = "showCmd";
const char kFlags[] = "flags";
const char kMinPosition[] = "ptMinPosition";
const char kMaxPosition[] = "ptMaxPosition";
const char kNormalPosition[] = "rcNormalPosition";
const char kSaved[] = "Saved";
}  // namespace

CWindowPlacement::CWindowPlacement()
{
    memset(static_cast<WINDOWPLACEMENT*>(this), 0, sizeof(WINDOWPLACEMENT));
    length = sizeof(WINDOWPLACEMENT);
}

BOOL CWindowPlacement::Save(const char* section, const char* profile) const
{
    TSU_WriteProfileInt(section, kShowCmd, (int)showCmd, profile);
    TSU_WriteProfileInt(section, kFlags, (int)flags, profile);
    TSU_WriteProfilePoint(section, kMinPosition, &ptMinPosition, profile);
    TSU_WriteProfilePoint(section, kMaxPosition, &ptMaxPosition, profile);
    TSU_WriteProfileRect(section, kNormalPosition, &rcNormalPosition, profile);
    return TSU_WriteProfileBool(section, kSaved, TRUE, profile);
}

BOOL CWindowPlacement::Load(const char* section, const char* profile)
{
    BOOL saved = FALSE;
    // Without the marker the fields stay as they were.
    if (!TSU_GetProfileBool(section, kSaved, FALSE, &saved, profile) || !saved)
        return FALSE;
    static const POINT noPoint = {0, 0};
    static const RECT noRect = {0, 0, 0, 0};
    unsigned value = 0;
    TSU_GetProfileUInt(section, kShowCmd, 0, &value, profile);
    showCmd = value;
    TSU_GetProfileUInt(section, kFlags, 0, &value, profile);
    flags = value;
    TSU_GetProfilePoint(section, kMinPosition, &noPoint, &ptMinPosition, profile);
    TSU_GetProfilePoint(section, kMaxPosition, &noPoint, &ptMaxPosition, profile);
    TSU_GetProfileRect(section, kNormalPosition, &noRect, &rcNormalPosition, profile);
    return TRUE;
}

BOOL CWindowPlacement::Store(HWND window, const char* section, const char* profile,
                             BOOL hiddenIfInvisible)
{
    length = sizeof(WINDOWPLACEMENT);
    // A placement that cannot be read is not saved: a zero rectangle would be restored as a
    // good one.
    if (!GetWindowPlacement(window, this))
        return FALSE;
    if (hiddenIfInvisible && !IsWindowVisible(window))
        showCmd = SW_HIDE;
    // showCmd may just have become SW_HIDE; this flag still records that the window was maximized.
    if (IsZoomed(window))
        flags |= WPF_RESTORETOMAXIMIZED;
    return Save(section, profile);
}

BOOL CWindowPlacement::Restore(HWND window, const char* section, const char* profile,
                               BOOL keepHidden)
{
    if (!Load(section, profile))
        return FALSE;

    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    if (!(style & WS_THICKFRAME)) {
        // A fixed-size window keeps its size: only the position is restored.
        RECT current;
        GetWindowRect(window, &current);
        // Only differences of the screen rectangle are used: a saved left of 100 and a window now
        // 300 wide give a right of 400.
        rcNormalPosition.right = rcNormalPosition.left + (current.right - current.left);
        rcNormalPosition.bottom = rcNormalPosition.top + (current.bottom - current.top);
    }

    // Only the title strip has to lie on a display for the user to get hold of the window.
    RECT test = rcNormalPosition;
    if (style & WS_CAPTION) {
        const int frame = GetSystemMetrics((style & WS_THICKFRAME) ? SM_CYFRAME : SM_CYBORDER);
        // With a caption of 23 and a frame of 4, a top of 200 tests only down to 227.
        test.bottom = test.top + GetSystemMetrics(SM_CYCAPTION) + frame;
    }
    // NULL means the strip touches no display, for instance after a monitor was removed; the
    // window then stays where it is.
    if (MonitorFromRect(&test, MONITOR_DEFAULTTONULL) == NULL)
        return FALSE;

    // A window saved while minimized comes back at its normal position, not as a taskbar button.
    if (showCmd == SW_SHOWMINIMIZED)
        showCmd = SW_SHOWNORMAL;
    // Any other show command could make a window visible that its owner still keeps hidden.
    if (keepHidden && !IsWindowVisible(window))
        showCmd = SW_HIDE;
    length = sizeof(WINDOWPLACEMENT);
    return SetWindowPlacement(window, this);
}

// Rewrites this one entry and leaves both the marker and the object's own showCmd alone.
BOOL CWindowPlacement::SaveShowCmd(int value, const char* section, const char* profile) const
{
    return TSU_WriteProfileInt(section, kShowCmd, value, profile);
}
