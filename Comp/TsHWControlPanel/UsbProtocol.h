#pragma once
// The panel's USB link: a HID device (vendor 0x09C0, product 0x1102) whose input report carries
// 9 payload bytes: the turns of knobs 1 to 8 since the last report (signed), then the button
// bitmask (bit i set while button i+1 is down). The driver never writes to the panel.
#include <windows.h>

#include "PanelEvents.h"

enum {
    kUsbPanelVendorId = 0x09C0,
    kUsbPanelProductId = 0x1102,
    kUsbPanelPayload = 9,        // the only input payload length a panel has
    kUsbButtonByte = 8,
    kUsbSerialSize = 16,         // a serial string of at most 15 characters
};

// Events of one report: the knobs that turned, then the buttons whose state changed against the
// stored states, which are updated (non-zero: down).
PanelEvents DecodeUsbReport(const BYTE (&payload)[kUsbPanelPayload], int (&buttonStates)[8]);
