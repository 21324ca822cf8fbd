/*
 * Keeps the screen position of a dialog between openings. Load names a profile section and reads
 * the stored corner from it, Save takes the window's present corner, and Restore moves a window to
 * the corner held. Save writes to the profile only after Load has named a section; otherwise the
 * position lasts as long as the object.
 */
#include "Dialog.h"

#include "Profile.h"
#include "StrUtil.h"

void TDM_DialogPosition::Load(const char* section, const char* file)
{
    m_profileSet = TRUE;
    TSU_StrCopy(m_section, section, sizeof m_section);
    TSU_StrCopy(m_file, file, sizeof m_file);
    TSU_GetProfileBool(m_section, "Initialized", FALSE, &m_initialized, m_file);
    TSU_GetProfileInt(m_section, "XPosition", 0, &m_x, m_file);
    TSU_GetProfileInt(m_section, "YPosition", 0, &m_y, m_file);
}

// A place on no monitor (a monitor removed since) leaves the window where it is.
BOOL TDM_DialogPosition::Restore(HWND window)
{
    if (!m_initialized)
        return FALSE;
    RECT current;
    GetWindowRect(window, &current);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    int height = current.bottom - current.top;
    // With a caption only the title bar strip is tested, so a window whose title could not be
    // reached with the mouse counts as off screen.
    if ((style & WS_CAPTION) == WS_CAPTION)
        height = GetSystemMetrics(SM_CYCAPTION) +
                 GetSystemMetrics((style & WS_THICKFRAME) ? SM_CYFRAME : SM_CYBORDER);
    const RECT place = {m_x, m_y, m_x + current.right - current.left, m_y + height};
    if (MonitorFromRect(&place, MONITOR_DEFAULTTONULL))
        SetWindowPos(window, NULL, m_x, m_y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // TRUE tells that a position was held, not that the window moved.
    return TRUE;
}

BOOL TDM_DialogPosition::Save(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    m_x = rect.left;
    m_y = rect.top;
    m_initialized = TRUE;
    if (m_profileSet) {
        TSU_WriteProfileBool(m_section, "Initialized", TRUE, m_file);
        TSU_WriteProfileInt(m_section, "XPosition", m_x, m_file);
        TSU_WriteProfileInt(m_section, "YPosition", m_y, m_file);
    }
    return TRUE;
}
