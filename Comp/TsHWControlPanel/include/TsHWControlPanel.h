#pragma once
// TsHWControlPanel.dll: the Dialbank knob panel driver. One panel per process, on USB or on a COM
// port; while it is open a poll thread of the driver turns its knobs and buttons into registered
// window messages, sent (SendMessage) from that thread:
//
//   "TSHWCP_Knobs"       wParam knob 0-7, lParam the signed turn count      knob window, monitors
//   "TSHWCP_Buttons"     wParam button 0-7, lParam the state (USB: 1 pressed, 0 released; RS-232:
//                        the panel's state digit, non-zero while pressed)   button window, monitors
//   "TSHWCP_Status"      wParam 1 a poll cycle begins, 2 it has ended      monitors
//   "TSHWCP_Disconnect"  wParam the panel's port name (const char*)         disconnect windows
//
// Port names: a name containing "COM" is a serial port ("COM 3", "COM12"); any other name is
// "USB" followed by the serial string of a USB panel.
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TSHWCP_KNOBS_MESSAGE "TSHWCP_Knobs"
#define TSHWCP_BUTTONS_MESSAGE "TSHWCP_Buttons"
#define TSHWCP_STATUS_MESSAGE "TSHWCP_Status"
#define TSHWCP_DISCONNECT_MESSAGE "TSHWCP_Disconnect"

enum {
    TSHWCP_STATUS_BEGIN = 1,
    TSHWCP_STATUS_END = 2,
};

// Errors of TSHWCP_Open.
enum {
    TSHWCP_ERROR_NO_DRIVER = -1,   // no driver object or no reply buffer
    TSHWCP_ERROR_NO_PORT = -2,     // the serial port cannot be opened
    TSHWCP_ERROR_NO_PANEL = -3,    // no panel answered there, or no USB panel of that name
    TSHWCP_ERROR_NO_THREAD = -4,   // the poll thread cannot be started
};

enum {
    TSHWCP_KNOB_COUNT = 8,
    TSHWCP_BUTTON_COUNT = 8,
    TSHWCP_PORT_NAME_SIZE = 32,
};

// The panel handle points at a record that begins with these fields, so that a host can tell the
// disconnect notice of its own panel: its wParam is the address of portName.
typedef struct TSHWCP_PanelRecord {
    int comNumber;                          // the number after "COM"; 9 for a USB name
    char portName[TSHWCP_PORT_NAME_SIZE];   // the name given to TSHWCP_Open, at most 31 characters
} TSHWCP_PanelRecord;

int WINAPI TSHWCP_Initialize(void);
// FALSE with *error set to a TSHWCP_ERROR_ code; *panel is written whenever the driver exists.
BOOL WINAPI TSHWCP_Open(const char* portName, HANDLE* panel, int* error);
// Ends the poll, closes the panel and deletes the driver; handles given out before are dead.
BOOL WINAPI TSHWCP_Close(HANDLE panel, int* error);
// One serial poll cycle on the caller's thread.
BOOL WINAPI TSHWCP_Idle(HANDLE panel, void* reserved);
BOOL WINAPI TSHWCP_IsRS232(HANDLE panel);
BOOL WINAPI TSHWCP_IsUSB(HANDLE panel);
BOOL WINAPI TSHWCP_IsActive(HANDLE panel);

// Scan: TSHWCP_ScanInit, then TSHWCP_ScanNext while TSHWCP_ScanOk. The USB panels come first,
// then COM 8 down to COM 1.
BOOL WINAPI TSHWCP_ScanInit(void);
BOOL WINAPI TSHWCP_ScanOk(void);
BOOL WINAPI TSHWCP_ScanNext(char* portName, int size);
BOOL WINAPI TSHWCP_ScanFor(const char* portName);

// Each returns 1; a taken knob or button, or full slots, refuse the window silently.
BOOL WINAPI TSHWCP_RegisterToKnob(HANDLE panel, int knob, HWND window, int reserved);
BOOL WINAPI TSHWCP_RegisterToButton(HANDLE panel, int button, HWND window, int reserved);
BOOL WINAPI TSHWCP_UnRegisterKnob(HANDLE panel, int knob, HWND window, int reserved);
BOOL WINAPI TSHWCP_UnRegisterButton(HANDLE panel, int button, HWND window, int reserved);
BOOL WINAPI TSHWCP_RegisterMonitor(HANDLE panel, HWND window, int reserved);
BOOL WINAPI TSHWCP_UnRegisterMonitor(HANDLE panel, HWND window, int reserved);
BOOL WINAPI TSHWCP_RegisterDisconnect(HANDLE panel, HWND window, int reserved);
BOOL WINAPI TSHWCP_UnRegisterDisconnect(HANDLE panel, HWND window, int reserved);

#ifdef __cplusplus
}
#endif
