// Counters, clearing and redraw of the sweep displays: a clear keeps the partial sweep, a redraw
// shows the sweeps of the current run that the rings still hold and then the stored sweep, and a
// size move defers an expensive redraw to its end.
#include <algorithm>

#include "display/DisplayModes.h"

namespace {

const UINT MAX_REDRAW_SWEEPS = 200;
// A size move redraws only at its end when a redraw covers more sweeps than this.
const UINT CHEAP_REDRAW_SWEEPS = 20;

// A copy of the main panes drawing in one colour.
void CopyPanes(CTracePaneList& to, const CTracePaneList& from, COLORREF colour)
{
    if (!to.Assign(from))
        return;
    for (UINT i = 0; i < to.GetCount(); ++i)
        to.GetPane(i)->SetColour(colour);
}

}  // namespace

void CSweepDisplay::FollowMainPanes()
{
    CopyPanes(m_averaged, m_panes, m_colors[SCOPE_COLOR_AVERAGED_SWEEP]);
    if (m_stored)
        m_stored->Relayout(m_panes, m_autozeroWait);
}

void CSweepDisplay::SetAveragedSweepColor(COLORREF color)
{
    CScopeDisplay::SetAveragedSweepColor(color);
    FollowMainPanes();
}

void CSweepDisplay::SetPersistentSweepColor(COLORREF color)
{
    CScopeDisplay::SetPersistentSweepColor(color);
    FollowMainPanes();
}

void CPersistentSweepDisplay::FollowMainPanes()
{
    CSweepDisplay::FollowMainPanes();
    CopyPanes(m_persistent, m_panes, m_colors[SCOPE_COLOR_PERSISTENT_SWEEP]);
    CopyPanes(m_persistentAveraged, m_averaged, m_colors[SCOPE_COLOR_PERSISTENT_SWEEP]);
}

void CSweepDisplay::ResetAcqCounters()
{
    CScopeDisplay::ResetAcqCounters();
    m_autoLabel.SetVisible(FALSE);
    FollowMainPanes();
}

void CSweepDisplay::EraseDataArea()
{
    CScopeDisplay::EraseDataArea();
    m_autoLabel.SetVisible(FALSE);
    FollowMainPanes();
}

void CSweepDisplay::SetAutoTrigger(BOOL on)
{
    CScopeDisplay::SetAutoTrigger(on);
    if (!on)
        m_autoLabel.SetVisible(FALSE);
}

void CSweepDisplay::Clear()
{
    CScopeDisplay::Clear();
    // The sweep being drawn still counts and stays on screen.
    m_counters.clearMark = m_counters.totalPassed - std::min(m_position, m_counters.totalPassed);
    if (m_position > 0 && m_position < m_sequencesPerBuffer)
        Redraw();
}

UINT CSweepDisplay::RewindSamples(UINT count)
{
    const UINT r = CScopeDisplay::RewindSamples(count);
    if (m_sequencesPerBuffer)
        m_counters.sweepCount -= std::min(m_counters.sweepCount, r / m_sequencesPerBuffer);
    return r;
}

UINT CSweepDisplay::GetRedrawSampleCount()
{
    ULONGLONG n = m_position;
    const UINT perRun = m_counters.sweepsPerRun;
    const UINT buffers = m_shortRing ? m_shortRingCount : m_floatRingCount;
    if (GetEraseStrategy() != SCOPE_ERASE_SWEEP && perRun > 1) {
        UINT k = m_counters.sweepCount % perRun;
        if (k == 0 && m_counters.sweepCount != 0 && m_position == 0)
            k = std::min(perRun, buffers);
        k = std::min(k, MAX_REDRAW_SWEEPS);
        if (m_state.limitedRedraw && k > 1) {
            k = 1;
            m_state.fullRedrawOwed = 1;
        }
        // Older sweeps than the ring holds are gone: rewinding further would wrap onto newer ones.
        const UINT held = buffers - std::min(buffers, m_position > 0 ? 1u : 0u);
        k = std::min(k, held);
        n += (ULONGLONG)k * m_sequencesPerBuffer;
    }
    if (n == 0)
        n = m_sequencesPerBuffer;
    return (UINT)std::min<ULONGLONG>(n, m_counters.totalPassed - m_counters.clearMark);
}

void CSweepDisplay::Redraw()
{
    if (IsSizing()) {
        CScopeDisplay::EraseDataArea();
        CopyBitmapToWindow(GetDataRect());
        return;
    }
    // The stored sweep is drawn once, whole, after the sweeps.
    std::unique_ptr<CStoredSweep> stored = std::move(m_stored);
    m_redrawing = 1;
    CScopeDisplay::Redraw();
    m_redrawing = 0;
    m_stored = std::move(stored);
    if (m_stored) {
        m_stored->Relayout(m_panes, m_autozeroWait);
        DrawStoredSweep();
    }
}

void CSweepDisplay::SetSizing(BOOL sizing)
{
    if (GetEraseStrategy() == SCOPE_ERASE_SWEEP || m_counters.sweepsPerRun <= CHEAP_REDRAW_SWEEPS)
        return;
    CScopeDisplay::SetSizing(sizing);
    if (!sizing)
        Redraw();
}
