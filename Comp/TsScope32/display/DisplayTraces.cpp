// The display's trace operations: the pane list does the work; the display lays the panes out
// again and tells the host (notification 105, or 107 for the active trace).
#include <algorithm>

#include "display/ScopeDisplay.h"

BOOL CScopeDisplay::SetTraces(const SCOPE_Trace* traces, UINT count)
{
    if (!m_panes.SetTraces(traces, count)) {
        if (m_panes.GetError() == SCOPE_ERROR_OUT_OF_MEMORY)
            m_lastError = SCOPE_ERROR_OUT_OF_MEMORY;
        return FALSE;
    }
    m_panes.SetTimebases(m_timebases, m_timebaseCount);
    FollowSequenceLength();
    FollowTraceChange();
    return TRUE;
}

void CScopeDisplay::RecomputeSequencesPerBuffer()
{
    if (m_shortRing) {
        const UINT length = m_panes.GetShortSequenceLength();
        m_sequencesPerBuffer = length ? m_shortRing->sampleCount / length : 0;
    } else if (m_floatRing) {
        const UINT length = m_panes.GetFloatSequenceLength();
        m_sequencesPerBuffer = length ? m_floatRing->sampleCount / length : 0;
    }
    // Both rings are read as far as the sweep goes: the float ring's elements may hold fewer
    // sequences once the traces changed after the rings were set.
    const UINT floatLength = m_panes.GetFloatSequenceLength();
    if (m_shortRing && m_floatRing && floatLength)
        m_sequencesPerBuffer = std::min(m_sequencesPerBuffer, (UINT)(m_floatRing->sampleCount / floatLength));
}

// The traces' strides set how many sequences an element of the rings holds. When that changes
// under attached rings, the read position and the point buffer follow it: otherwise the next
// DrawData reads past the elements.
void CScopeDisplay::FollowSequenceLength()
{
    const UINT before = m_sequencesPerBuffer;
    RecomputeSequencesPerBuffer();
    if (m_sequencesPerBuffer != before) {
        m_position = std::min(m_position, m_sequencesPerBuffer);
        AllocatePointBuffer();
    }
}

void CScopeDisplay::RecomputeFullScreen()
{
    if (m_sequencesPerBuffer == 0 || m_sequencesPerBuffer < m_sequencesPerScreen)
        m_fullScreenActive = FALSE;
    else if (m_flags & SCOPE_FLAG_FULL_SCREEN_UPDATE)
        m_fullScreenActive = TRUE;
    else if (m_flags & SCOPE_FLAG_NO_FULL_SCREEN_UPDATE)
        m_fullScreenActive = FALSE;
    else
        m_fullScreenActive = SequencesToMS(m_sequencesPerScreen) < m_fullScreenThreshold;
}

BOOL CScopeDisplay::UpdateTrace(UINT index, const SCOPE_Trace& trace)
{
    if (!m_panes.UpdateTrace(index, trace))
        return FALSE;
    FollowSequenceLength();
    FollowTraceChange();
    return TRUE;
}

void CScopeDisplay::FollowTraceChange()
{
    m_panes.Layout(m_dataRect);
    m_panes.SetFonts(m_font.GetFont(), m_verticalFont.GetFont());
    RecomputeFullScreen();
    m_panes.SetFlags(m_flags);
    float xMin = 0.0f, xMax = 0.0f;
    GetDisplayLimits(&xMin, &xMax);
    SetDisplayLimits(xMin, xMax);
    Relayout();
    Notify(SCOPE_NOTIFY_LAYOUT_CHANGED, 0);
}

void CScopeDisplay::MoveTrace(UINT from, UINT to)
{
    m_panes.MovePane(from, to);
    Relayout();
    Notify(SCOPE_NOTIFY_LAYOUT_CHANGED, 0);
}

BOOL CScopeDisplay::ShowTrace(UINT index, BOOL show)
{
    const BOOL changed = show ? m_panes.ShowPane(index) : m_panes.HidePane(index);
    if (changed)
        Relayout();
    Notify(SCOPE_NOTIFY_LAYOUT_CHANGED, 0);
    return changed;
}

BOOL CScopeDisplay::RunPaneCommand(PaneCommand command, UINT index, BOOL on)
{
    if (m_flags & SCOPE_FLAG_OVERLAP)
        return FALSE;
    switch (command) {
    case PaneCommand::Maximize:
        if (!m_panes.MaximizePane(index))
            return FALSE;
        break;
    case PaneCommand::Tile: m_panes.TileAll(m_dataRect); break;
    case PaneCommand::Equalize: m_panes.EqualizeHeights(m_dataRect); break;
    case PaneCommand::Unmaximize: m_panes.UnmaximizeAll(m_dataRect); break;
    case PaneCommand::ShowAll: m_panes.ShowAll(m_dataRect); break;
    case PaneCommand::ApplyToAll: m_panes.SetApplyToAll(on); break;
    }
    Relayout();
    Notify(SCOPE_NOTIFY_LAYOUT_CHANGED, 0);
    return TRUE;
}

BOOL CScopeDisplay::SetActiveTrace(int index, BOOL notify)
{
    const int old = m_panes.GetActive();
    m_panes.SetActive(index);
    const int active = m_panes.GetActive();
    if (active != old && m_window) {
        for (int i : {old, active}) {
            if (const CTracePane* pane = m_panes.GetPane((UINT)i)) {
                const RECT strip = {0, pane->GetRect().top, m_dataRect.left, pane->GetRect().bottom};
                InvalidateRect(m_window, &strip, TRUE);
            }
        }
    }
    if (notify) {
        // The host reads the display's own copy of the record.
        const CTracePane* pane = m_panes.GetPane((UINT)active);
        Notify(SCOPE_NOTIFY_ACTIVE_TRACE, pane ? (LPARAM)&pane->GetTrace() : 0);
    }
    return index == old;
}
