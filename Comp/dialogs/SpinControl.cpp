// Spin controls and spinner windows.
#include "SpinControl.h"

#include "SpinnerWnd.h"

#include <limits.h>

#include <algorithm>

namespace {

// Pairs an arrow's notification code with the scroll event that TDM_Spinner::OnCommand raises for
// it.
struct SpinnerCommand {
    UINT code;
    int event;
};
// Arrow 1 steps up: it raises the line-down event, which spin fields take as one step up.
const SpinnerCommand kSpinnerCommands[] = {
    {TDM_SPIN_ARROW1, TDM_EV_SCROLL_LINEDOWN},
    {TDM_SPIN_ARROW2, TDM_EV_SCROLL_LINEUP},
    {TDM_SPIN_ARROW1 + TDM_SPIN_SHIFT, TDM_EV_SCROLL_PAGEDOWN},
    {TDM_SPIN_ARROW2 + TDM_SPIN_SHIFT, TDM_EV_SCROLL_PAGEUP},
};

// The position moved by a step, summed wide enough not to wrap; SetPos then brings it into
// the range.
int Moved(int pos, int step)
{
    // Example: INT_MAX - 3 moved by 10 gives INT_MAX, where an int sum would overflow.
    return (int)std::clamp<long long>((long long)pos + step, INT_MIN, INT_MAX);
}

}  // namespace

// ---- spin control ----------------------------------------------------------------------------

void TDM_SpinControl::UpdateControl()
{
    TDM_Control::UpdateControl();
    // The call is virtual, so for a TDM_Spinner it also enables or disables the window that is now
    // bound.
    SetRange(m_min, m_max);
    SetPos(m_pos);
}

void TDM_SpinControl::UpdateValue()
{
    if (GetWindow() == NULL)
        return;
    // Reads through the virtual getters, so a derived class that overrides them can supply the
    // window's values; the getters of this class return the members unchanged.
    GetRange(&m_min, &m_max);
    m_pos = GetPos();
}

void TDM_SpinControl::SetRange(int min, int max)
{
    m_min = min;
    m_max = max;
    // Writes the member directly, not through SetPos, so a position pulled in by a new range does
    // not mark the control modified.
    if (m_pos < m_min)
        m_pos = m_min;
    if (m_pos > m_max)
        m_pos = m_max;
}

void TDM_SpinControl::SetPos(int pos)
{
    // Setting the current position again leaves the modified flag as it was.
    if (pos == m_pos)
        return;
    if (pos < m_min)
        pos = m_min;
    if (pos > m_max)
        pos = m_max;
    m_pos = pos;
    SetModified(TRUE);
}

void TDM_SpinControl::GetRange(int* min, int* max)
{
    if (min != nullptr)
        *min = m_min;
    if (max != nullptr)
        *max = m_max;
}

int TDM_SpinControl::GetPos() { return m_pos; }

BOOL TDM_SpinControl::OnControlEvent(TDM_Control* source, int id, int event, LPARAM data)
{
    int old = m_pos;
    // A field that drives the spinner computes the new value and sets the position itself; moving
    // it here as well would step twice.
    if (!m_fieldDriven) {
        switch (event) {
        case TDM_EV_SCROLL_BOTTOM: SetPos(m_max); break;
        case TDM_EV_SCROLL_TOP: SetPos(m_min); break;
        // The line-up event takes the down step: position 10 with a step of -1 becomes 9. The
        // names follow a scroll bar, where up means towards the minimum.
        case TDM_EV_SCROLL_LINEUP: SetPos(Moved(m_pos, m_smallDown)); break;
        case TDM_EV_SCROLL_LINEDOWN: SetPos(Moved(m_pos, m_smallUp)); break;
        case TDM_EV_SCROLL_PAGEUP: SetPos(Moved(m_pos, m_largeDown)); break;
        case TDM_EV_SCROLL_PAGEDOWN: SetPos(Moved(m_pos, m_largeUp)); break;
        case TDM_EV_SCROLL_THUMBPOSITION: SetPos((int)data); break;
        }
    }
    // Passed on only after the move, so a listener that calls GetPos sees the new position.
    BOOL result = TDM_Control::OnControlEvent(source, id, event, data);
    // At a limit nothing follows: 100 in 0..100 moved by 1 is clamped back to 100, equals the old
    // position and raises no stepped event.
    if (!m_fieldDriven && m_pos != old)
        TDM_Control::OnControlEvent(source, id, TDM_EV_SPIN_STEPPED, data);
    return result;
}

void TDM_SpinControl::PageUp(BOOL raise)
{
    // Spin fields pass FALSE, since they have already made the step and only want the arrow shown;
    // raising the event would make them step again.
    if (raise)
        RaiseEvent(TDM_EV_SCROLL_PAGEDOWN);
}

void TDM_SpinControl::PageDown(BOOL raise)
{
    if (raise)
        RaiseEvent(TDM_EV_SCROLL_PAGEUP);
}

void TDM_SpinControl::LineUp(BOOL raise)
{
    if (raise)
        RaiseEvent(TDM_EV_SCROLL_LINEDOWN);
}

void TDM_SpinControl::LineDown(BOOL raise)
{
    if (raise)
        RaiseEvent(TDM_EV_SCROLL_LINEUP);
}

// A plain spin control has no arrow window, so there is nothing to let go.
void TDM_SpinControl::Release() {}

void TDM_SpinControl::SetBuddy(TDM_Control* control)
{
    SetListener(control);
}

void TDM_SpinControl::SetSteps(int largeDown, int largeUp)
{
    // Steps are added as given, so a down step is normally negative, like the defaults -10 and -1.
    m_largeDown = largeDown;
    m_largeUp = largeUp;
}

void TDM_SpinControl::SetSmallSteps(int smallDown, int smallUp)
{
    m_smallDown = smallDown;
    m_smallUp = smallUp;
}

void TDM_SpinControl::GetLargeSteps(int* down, int* up) const
{
    if (down != nullptr)
        *down = m_largeDown;
    if (up != nullptr)
        *up = m_largeUp;
}

void TDM_SpinControl::GetSmallSteps(int* down, int* up) const
{
    if (down != nullptr)
        *down = m_smallDown;
    if (up != nullptr)
        *up = m_smallUp;
}

// ---- spinner window --------------------------------------------------------------------------

void TDM_Spinner::SetRange(int min, int max)
{
    TDM_SpinControl::SetRange(min, max);
    // Without a window only the numbers are kept; UpdateControl calls this again and sets the
    // enabled state then.
    if (GetWindow() != NULL)
        Enable(min != max);
}

void TDM_Spinner::PressArrow(int part)
{
    if (GetWindow() != NULL)
        TDM_SpinnerPressArrow(GetWindow(), part);
}

void TDM_Spinner::PageUp(BOOL raise)
{
    // The event goes out first and the arrow is shown pressed afterwards. It stays so until
    // Release, which spin fields call when the arrow key is let go.
    TDM_SpinControl::PageUp(raise);
    PressArrow(TDM_SPIN_ARROW1);
}

void TDM_Spinner::PageDown(BOOL raise)
{
    TDM_SpinControl::PageDown(raise);
    PressArrow(TDM_SPIN_ARROW2);
}

void TDM_Spinner::LineUp(BOOL raise)
{
    TDM_SpinControl::LineUp(raise);
    PressArrow(TDM_SPIN_ARROW1);
}

void TDM_Spinner::LineDown(BOOL raise)
{
    TDM_SpinControl::LineDown(raise);
    PressArrow(TDM_SPIN_ARROW2);
}

void TDM_Spinner::Release()
{
    if (GetWindow() != NULL)
        TDM_SpinnerReleaseArrow(GetWindow());
}

void TDM_Spinner::SetBuddy(TDM_Control* control)
{
    // Attaching needs both windows, but the listener is set in either case, so a null control
    // still replaces the old listener.
    if (GetWindow() != NULL && control != nullptr)
        TDM_SpinnerAttachBuddy(GetWindow(), control->GetWindow());
    SetListener(control);
}

void TDM_Spinner::OnCommand(HWND, int, HWND, UINT code)
{
    // Example: arrow 1 with Shift finds the page-down event, which moves the position by the large
    // up step. A code not in the table is ignored.
    for (const SpinnerCommand& command : kSpinnerCommands) {
        if (command.code == code) {
            RaiseEvent(command.event);
            return;
        }
    }
}

void TDM_Spinner::SetRepeatRate(int ms)
{
    if (GetWindow() != NULL)
        TDM_SpinnerSetRepeatRate(GetWindow(), ms);
}

int TDM_Spinner::GetRepeatRate()
{
    // 0 means that no window is bound; the rate is kept by the window, not by this object.
    return GetWindow() != NULL ? TDM_SpinnerGetRepeatRate(GetWindow()) : 0;
}

void TDM_Spinner::SetDefaultSize()
{
    if (GetWindow() != NULL)
        TDM_SpinnerSetDefaultSize(GetWindow());
}
