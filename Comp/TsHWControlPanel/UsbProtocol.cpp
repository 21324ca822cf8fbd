/*
 * Turns one report into events by passing on non-zero knob turns and comparing the button bits
 * with the caller's stored states.
 */
#include "UsbProtocol.h"

PanelEvents DecodeUsbReport(const BYTE (&payload)[kUsbPanelPayload], int (&buttonStates)[8])
{
    PanelEvents events;
    for (int knob = 0; knob < 8; ++knob) {
        // Read as signed: 0xFE is a turn of -2.
        const int turn = (signed char)payload[knob];
        if (turn != 0)
            events.push_back({PanelEvent::Knob, knob, turn});
    }
    for (int button = 0; button < 8; ++button) {
        const int down = payload[kUsbButtonByte] & (1 << button);
        if (buttonStates[button] != 0 && down == 0)
            events.push_back({PanelEvent::Button, button, 0});
        else if (buttonStates[button] == 0 && down != 0)
            events.push_back({PanelEvent::Button, button, 1});
        // The masked bit is stored, 8 for button 3, so states are compared with zero only.
        buttonStates[button] = down;
    }
    return events;
}
