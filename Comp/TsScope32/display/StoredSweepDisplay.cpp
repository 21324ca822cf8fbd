// The sweep displays' stored sweep: freezing the last complete sweep, discarding it, and the
// changes it follows (colour, autozero, traces).
#include <new>

#include "display/DisplayModes.h"

// A freeze copies the last complete sweep from the previous ring elements into m_stored, which
// then follows the display's colour and autozero. CanFreeze first requires that sweep to start at
// or after the clear mark: with 1000 sequences per screen, 2500 passed and position 500 it starts
// at 1000, which a mark of 0 allows and one of 2000 does not. The persistent display also repaints
// the outgoing stored sweep before it is replaced.
BOOL CSweepDisplay::CanFreeze() const
{
    if (!m_shortRing && !m_floatRing)
        return FALSE;
    const LONGLONG total = m_counters.totalPassed;
    const LONGLONG span = GetSequencesPerScreen();
    return total >= span && total - (LONGLONG)m_position - span >= (LONGLONG)m_counters.clearMark;
}

BOOL CSweepDisplay::FreezeLastSweep()
{
    if (!CanFreeze())
        return FALSE;
    DiscardStoredSweep();
    std::unique_ptr<CStoredSweep> stored(new (std::nothrow) CStoredSweep());
    if (!stored)
        return FALSE;
    stored->SetColour(GetColor(SCOPE_COLOR_STORED_SWEEP));
    float xMin = 0.0f, xMax = 0.0f;
    GetDisplayLimits(&xMin, &xMax);
    // The last complete sweep is in the buffers before the current ones; the copy of the panes
    // carries the display's autozero switch.
    if (!stored->Capture(m_shortRing ? m_shortRing->previous : NULL, m_floatRing ? m_floatRing->previous : NULL,
                         Panes(), xMin, xMax, m_autozeroWait, &GetTimebase(0), GetTimebaseCount()))
        return FALSE;
    // Taken over only once the capture has succeeded, so m_stored never holds a partial copy.
    m_stored = std::move(stored);
    DrawStoredSweep();
    return TRUE;
}

BOOL CPersistentSweepDisplay::FreezeLastSweep()
{
    const BOOL replacing = m_stored && CanFreeze();
    if (replacing) {
        // The old copy's line restarts at the left edge and is painted over in the persistent
        // colour, which has to happen before the base class discards it.
        m_stored->ResetMappers();
        m_stored->SetColour(GetColor(SCOPE_COLOR_PERSISTENT_SWEEP));
        m_stored->DrawPart(m_bitmap.Surface(), 0, m_sequencesPerBuffer, m_points, m_pointCount);
    }
    const BOOL frozen = CSweepDisplay::FreezeLastSweep();
    // On success DrawStoredSweep has copied the bitmap; after a failure the repainted line still
    // has to reach the window.
    if (replacing && !frozen)
        CopyBitmapToWindow(GetDataRect());
    return frozen;
}

void CSweepDisplay::DiscardStoredSweep()
{
    m_stored.reset();
}

void CSweepDisplay::DrawStoredSweep()
{
    m_stored->DrawAll(m_bitmap.Surface(), m_points, m_pointCount);
    CopyBitmapToWindow(GetDataRect());
}

BOOL CSweepDisplay::SetTraces(const SCOPE_Trace* traces, UINT count)
{
    // Tested before the base call, against the number of panes so far.
    if (count != Panes().GetCount())
        DiscardStoredSweep();
    return CScopeDisplay::SetTraces(traces, count);
}

void CSweepDisplay::SetStoredSweepColor(COLORREF color)
{
    CScopeDisplay::SetStoredSweepColor(color);
    if (m_stored)
        m_stored->SetColour(color);
}

void CSweepDisplay::SetAutoZero(BOOL on)
{
    CScopeDisplay::SetAutoZero(on);
    m_averaged.SetAutozero(on);
    if (m_stored)
        m_stored->SetAutoZero(on);
}

void CPersistentSweepDisplay::SetAutoZero(BOOL on)
{
    CSweepDisplay::SetAutoZero(on);
    m_persistent.SetAutozero(on);
    m_persistentAveraged.SetAutozero(on);
}
