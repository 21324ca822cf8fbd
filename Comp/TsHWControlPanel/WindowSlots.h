#pragma once
// The windows that receive the panel's messages: one window bound to each knob and each button,
// and ten slots each of monitors (every knob, button and status message) and of disconnect
// windows. The caller holds the driver's slot lock around every call.
#include <windows.h>

#include "PanelEvents.h"

enum { kPanelControls = 8, kWindowSlots = 10, kMaxTargets = 1 + kWindowSlots };

class CWindowSlots {
public:
    CWindowSlots();

    // A knob or button index outside 0 to 7 is ignored; an occupied one refuses the window.
    void Bind(PanelEvent::Kind kind, int index, HWND window);
    // Clears the binding if that window holds it.
    void Unbind(PanelEvent::Kind kind, int index, HWND window);
    // Adds the window to the first empty slot unless it is there already or the slots are full.
    void AddMonitor(HWND window) { Add(monitors, window); }
    void RemoveMonitor(HWND window) { Remove(monitors, window); }
    void AddDisconnect(HWND window) { Add(disconnects, window); }
    void RemoveDisconnect(HWND window) { Remove(disconnects, window); }

    // The receivers of an event, in order, and the value to send. A knob turn is added to the
    // knob's count first; nothing is sent (0 targets) until the count is at least 1 either way.
    int EventTargets(const PanelEvent& event, HWND* targets, int* value);
    int MonitorTargets(HWND* targets) const { return Copy(monitors, targets); }
    int DisconnectTargets(HWND* targets) const { return Copy(disconnects, targets); }

    // Drops the monitor, button and knob windows that no longer exist.
    void DropClosedWindows();
    void ClearBindings();

private:
    static void Add(HWND* slots, HWND window);
    static void Remove(HWND* slots, HWND window);
    static int Copy(const HWND* slots, HWND* targets);
    HWND* Bindings(PanelEvent::Kind kind) { return kind == PanelEvent::Knob ? knobs : buttons; }

    HWND buttons[kPanelControls];
    HWND knobs[kPanelControls];
    int knobCounts[kPanelControls];
    HWND monitors[kWindowSlots];
    HWND disconnects[kWindowSlots];
};
