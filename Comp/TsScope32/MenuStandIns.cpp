// Stand-ins for the pointer's hit test and drags until they exist: the regions the context menu
// needs, found from the layout, and no drag to end.
#include "ScopeDisplay.h"

namespace {

const int CURSOR_GRAB = 3;   // pixels either side of a cursor's line

}  // namespace

int CScopeDisplay::HitTest(int x, int y, int* index)
{
    if (m_panes.GetCount() == 0)
        return HIT_NOTHING;
    const CTracePane* event = GetEventPane();
    if (AreCursorsShown() && event && event->Mapper() && y < m_dataRect.top) {
        for (int i = 0; i < CScopeCursorSet::COUNT; ++i) {
            const int pixel = event->Mapper()->SampleToPixel((float)m_cursors.GetPosition(i));
            if (m_cursors.IsEnabled(i) && abs(x - pixel) <= CURSOR_GRAB) {
                *index = i;
                return HIT_CURSOR;
            }
        }
    }
    *index = -1;
    if (x > m_dataRect.right || y < m_dataRect.top)
        return HIT_NOTHING;
    if (y >= m_dataRect.bottom)
        return x < m_dataRect.left ? HIT_NOTHING : HIT_XAXIS;
    int pane = -1;
    const int area = m_panes.HitTestPaneArea(x, y, &pane);
    if (x >= m_dataRect.left && area >= 0)
        return HIT_DATA;
    *index = pane;
    switch (area) {
    case 0: return HIT_SEPARATOR;
    case 1: return HIT_YAXIS;
    case 2: return HIT_TRACE_NAME;
    }
    return HIT_NOTHING;
}

void CScopeDisplay::EndDrag()
{
}
