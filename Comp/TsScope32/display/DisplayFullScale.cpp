// Full scale of everything: the Y range of every trace and the X range.
#include "display/ScopeDisplay.h"

LRESULT CScopeDisplay::FullScaleAllAxis()
{
    for (UINT i = 0; i < m_panes.GetCount(); ++i)
        m_panes.GetPane(i)->FullScale();
    m_panes.UpdateScrollBar();
    if (m_window)
        InvalidateRect(m_window, NULL, FALSE);
    if (!FullScaleXAxis())
        Redraw();
    return Notify(SCOPE_NOTIFY_SCALE_CHANGED, (LPARAM)m_window);
}
