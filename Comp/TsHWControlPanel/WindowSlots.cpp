/*
 * Keeps the window tables and works out who receives each event. Registration fills or empties
 * slots, where NULL means free, and the target functions copy the used ones into a packed list.
 * The class sends nothing itself, so a caller can take the list under its lock and send after
 * releasing it.
 */
#include "WindowSlots.h"

#include <stdlib.h>
#include <string.h>

namespace {

bool IsControlIndex(int index)
{
    return index >= 0 && index < kPanelControls;
}

void DropClosed(HWND* windows, int count)
{
    for (int i = 0; i < count; ++i) {
        if (windows[i] != NULL && !IsWindow(windows[i]))
            windows[i] = NULL;
    }
}

}  // namespace

CWindowSlots::CWindowSlots()
{
    memset(buttons, 0, sizeof buttons);
    memset(knobs, 0, sizeof knobs);
    memset(knobCounts, 0, sizeof knobCounts);
    memset(monitors, 0, sizeof monitors);
    memset(disconnects, 0, sizeof disconnects);
}

void CWindowSlots::Bind(PanelEvent::Kind kind, int index, HWND window)
{
    if (IsControlIndex(index) && Bindings(kind)[index] == NULL)
        Bindings(kind)[index] = window;
}

void CWindowSlots::Unbind(PanelEvent::Kind kind, int index, HWND window)
{
    if (IsControlIndex(index) && Bindings(kind)[index] == window)
        Bindings(kind)[index] = NULL;
}

void CWindowSlots::Add(HWND* slots, HWND window)
{
    // The scan runs to the end before a slot is taken, since the window may sit behind a gap: with
    // slots {NULL, w}, adding w changes nothing.
    HWND* empty = NULL;
    for (int i = 0; i < kWindowSlots; ++i) {
        if (slots[i] == window)
            return;
        if (slots[i] == NULL && empty == NULL)
            empty = &slots[i];
    }
    if (empty != NULL)
        *empty = window;
}

void CWindowSlots::Remove(HWND* slots, HWND window)
{
    for (int i = 0; i < kWindowSlots; ++i) {
        // One match is enough, because Add keeps a window in at most one slot.
        if (slots[i] == window) {
            slots[i] = NULL;
            return;
        }
    }
}

int CWindowSlots::Copy(const HWND* slots, HWND* targets)
{
    int count = 0;
    for (int i = 0; i < kWindowSlots; ++i) {
        if (slots[i] != NULL)
            targets[count++] = slots[i];
    }
    return count;
}

// targets needs room for kMaxTargets windows, the bound one and ten monitors. The bound window
// comes first, and one that is also a monitor is listed twice.
int CWindowSlots::EventTargets(const PanelEvent& event, HWND* targets, int* value)
{
    if (!IsControlIndex(event.index))
        return 0;
    *value = event.value;
    if (event.kind == PanelEvent::Knob) {
        int& count = knobCounts[event.index];
        count += event.value;
        // A turn of -3 is sent at once as -3 and the count returns to 0; a turn of 0 sends
        // nothing.
        if (abs(count) < 1)
            return 0;
        *value = count;
        count = 0;
    }
    int n = 0;
    if (Bindings(event.kind)[event.index] != NULL)
        targets[n++] = Bindings(event.kind)[event.index];
    return n + Copy(monitors, targets + n);
}

void CWindowSlots::DropClosedWindows()
{
    DropClosed(monitors, kWindowSlots);
    DropClosed(buttons, kPanelControls);
    DropClosed(knobs, kPanelControls);
}

void CWindowSlots::ClearBindings()
{
    // Monitors, disconnect windows and knob counts are kept.
    memset(buttons, 0, sizeof buttons);
    memset(knobs, 0, sizeof knobs);
}
