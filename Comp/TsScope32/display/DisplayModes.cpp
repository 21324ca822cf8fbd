/*
 * Builds the display object for each mode and picks the class that the mode and flags call for.
 * Each constructor first lets its base set up or copy the common state, then attaches its own time
 * axis and runs an init routine, so a derived class adjusts what its base has just set.
 * CreateDisplay adds the point buffer to a copy and hands the finished object to the caller,
 * leaving the old display in place.
 */
#include "display/DisplayModes.h"

#include <new>

namespace {
// The continuous modes ask for the widest span; a fresh object has no data width yet and keeps
// its screen of sequences until the host sets its limits.
const double CONTINUOUS_SPAN_MS = 2000000.0;
}  // namespace

CContinuousDisplay::CContinuousDisplay()
{
    AttachXAxis(&m_axis, NULL);
    InitMode(NULL);
}

CContinuousDisplay::CContinuousDisplay(const CScopeDisplay& old) : CScopeDisplay(old)
{
    AttachXAxis(&m_axis, &old);
    InitMode(&old);
}

void CContinuousDisplay::InitMode(const CScopeDisplay* old)
{
    SetMode(SCOPE_MODE_CONTINUOUS);
    SetFlagBits(SCOPE_FLAG_ROLLING, FALSE);
    // Only the first time base is kept, so sequences and milliseconds convert by one constant
    // factor.
    StoreTimebases(&GetTimebase(0), 1);
    // A copy brings its own range. A fresh object spans one screen from zero: 1000 sequences at
    // 0.5 ms end at 499.5 ms.
    if (!old)
        SetXAxisRange(0.0, SequencesToMS(GetSequencesPerScreen() - 1.0));
    // During construction this call reaches CContinuousDisplay's own version, even when a
    // CRollingDisplay is being built.
    SetDisplayLimits(0.0f, (float)MStoSequences(CONTINUOUS_SPAN_MS));
    Panes().SetFlags(GetFlags());
    ShowChild(ID_HSCROLL, FALSE);
}

CRollingDisplay::CRollingDisplay()
{
    InitRolling();
}

CRollingDisplay::CRollingDisplay(const CScopeDisplay& old) : CContinuousDisplay(old)
{
    InitRolling();
}

void CRollingDisplay::InitRolling()
{
    m_second.SetEraseColor(GetColor(SCOPE_COLOR_PANE_BACKGROUND));
    ResizeBitmaps();
    UpdateSequencesPerColumn();
    // The base constructor has cleared this flag and given the panes flags without it, so both
    // steps are repeated here.
    SetFlagBits(SCOPE_FLAG_ROLLING, TRUE);
    Panes().SetFlags(GetFlags());
}

void CRollingDisplay::SetPaneBackgroundColor(COLORREF color)
{
    CContinuousDisplay::SetPaneBackgroundColor(color);
    // The wrapping screen is a bitmap with an erase colour of its own, which would otherwise stay
    // at the old background.
    m_second.SetEraseColor(color);
}

CSweepDisplay::CSweepDisplay()
{
    AttachXAxis(&m_axis, NULL);
    InitMode();
}

CSweepDisplay::CSweepDisplay(const CScopeDisplay& old) : CScopeDisplay(old)
{
    AttachXAxis(&m_axis, &old);
    InitMode();
}

void CSweepDisplay::InitMode()
{
    SetMode(SCOPE_MODE_SWEEP);
    SetFlagBits(SCOPE_FLAG_PERSISTENT, FALSE);
    m_sweepDuration = 1000.0;
    Panes().SetFlags(GetFlags());
    m_autoLabel.SetWindow(GetWindow());
    m_autoLabel.SetFont(GetNormalFont());
    ApplyTimebases(&GetTimebase(0), GetTimebaseCount());
}

CPersistentSweepDisplay::CPersistentSweepDisplay()
{
    SetFlagBits(SCOPE_FLAG_PERSISTENT, TRUE);
}

CPersistentSweepDisplay::CPersistentSweepDisplay(const CScopeDisplay& old) : CSweepDisplay(old)
{
    SetFlagBits(SCOPE_FLAG_PERSISTENT, TRUE);
}

namespace {

template <class T>
CScopeDisplay* Make(const CScopeDisplay* old)
{
    // The nothrow form turns a failed allocation of the object into NULL, which CreateDisplay
    // passes on.
    return old ? new (std::nothrow) T(*old) : new (std::nothrow) T();
}

}  // namespace

CScopeDisplay* CreateDisplay(const CScopeDisplay* old, int mode, UINT flags)
{
    CScopeDisplay* display = NULL;
    switch (DisplayClassFor(mode ? SCOPE_MODE_SWEEP : SCOPE_MODE_CONTINUOUS, flags)) {
    case DisplayClass::Continuous: display = Make<CContinuousDisplay>(old); break;
    case DisplayClass::Rolling: display = Make<CRollingDisplay>(old); break;
    case DisplayClass::Sweep: display = Make<CSweepDisplay>(old); break;
    case DisplayClass::PersistentSweep: display = Make<CPersistentSweepDisplay>(old); break;
    }
    // Only a copy needs its point buffer now. If that fails the half-ready copy is deleted, and
    // the caller still has the old display.
    if (display && old && !display->AllocatePointBuffer()) {
        delete display;
        return NULL;
    }
    if (display)
        display->SetQuiet(FALSE);
    return display;
}
