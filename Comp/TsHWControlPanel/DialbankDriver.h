#pragma once
// The process's one Dialbank driver: it opens a panel on USB or on a COM port, polls it on a thread
// of its own and sends the panel's knob turns and button presses to the windows registered for them.
//
// Threads: callers' threads run the exports; the poll thread runs the exchanges and sends the
// messages. The I/O lock goes around each whole exchange with the panel and each change of the
// open port; the slot lock around the window slots. Neither is held while a message is sent, so
// a handler may call any export. The object is reference counted: the process holds one
// reference until TSHWCP_Close, each poll thread one (through its run) until it ends.
#include <windows.h>

#include "HeapArray.h"
#include "PanelEvents.h"
#include "SlimLock.h"
#include "TsHIDManager.h"
#include "TsHWControlPanel.h"
#include "UsbProtocol.h"
#include "WindowSlots.h"

class CPollRun;

// The scan counter: the USB phase, then the COM number to try next, 0 when done.
enum { kScanUsbPhase = 9, kScanFirstCom = 8 };

class CDialbankDriver {
public:
    // The process's driver with a reference for the caller; made on first use when create is
    // set (NULL when it cannot be made).
    static CDialbankDriver* GetDialbankDriver(bool create);
    // The driver that the handle names, with a reference, or NULL when it is not the live one.
    static CDialbankDriver* FromHandle(HANDLE panel);
    // Detaches the process's driver and stops its panel; the object goes with its last reference.
    static void DeleteDialbankDriver();

    void AddRef() { InterlockedIncrement(&references); }
    void Release();

    HANDLE Handle() { return &record; }
    // Stores the port name and runs Start: 0 or a TSHWCP_ERROR_ code.
    int Open(const char* portName);
    // One serial poll cycle on the caller's thread, while a serial panel is open.
    void Idle();
    bool IsRS232() const;
    bool IsActive() const { return running != FALSE; }

    void ScanInit();
    bool ScanOk();
    bool ScanNext(char* portName, int size);
    bool ScanFor(const char* portName);

    // Runs change(slots) under the slot lock.
    template <typename Change>
    void ChangeSlots(Change change)
    {
        CLockScope scope(slotLock);
        change(slots);
    }

    // What the poll threads call.
    bool PollSerial(CPollRun* run);
    // One USB read and its events; false when the read failed (the panel is gone).
    bool PollUsb(CPollRun* run);
    // Whether the open USB panel is still there; asks without reading, so that no second read is
    // ever in flight beside the poll's.
    bool IsUsbDevicePresent();
    // Ends the run as lost: the port closes, the bindings go and the disconnect windows are told.
    void StopLost(CPollRun* run);

private:
    CDialbankDriver();
    ~CDialbankDriver();
    CDialbankDriver(const CDialbankDriver&) = delete;
    CDialbankDriver& operator=(const CDialbankDriver&) = delete;

    int Start();
    int StartSerial(CPollRun* newRun);
    int StartUsb(CPollRun* newRun);
    bool StartThread(CPollRun* newRun);
    // Under the I/O lock: looks for the USB panel of that name and, with open, opens it.
    bool FindUsbDevice(const char* portName, bool open);
    // Ends the current run from a caller's thread; waits a little for its thread.
    void Stop();
    // Under the I/O lock.
    void ClosePort();
    bool Exchange(const char* command, int* received);
    // An exchange whose reply is parsed into events; true with none when the run has stopped.
    bool ExchangeEvents(CPollRun* run, const char* command, PanelEvents* events);

    void Deliver(CPollRun* run, const PanelEvents& events);
    void NotifyStatus(CPollRun* run, int phase);
    void NotifyDisconnect(CPollRun* run);

    // The fields of the public record come first: the handle points at them.
    TSHWCP_PanelRecord record;
    int serialReference;
    BOOL running;
    CHeapArray<char> replyBuffer;
    CWindowSlots slots;
    UINT messages[4];
    HANDLE pollThread;
    int scanCounter;
    BOOL scanFound;
    TSHID_HIDDevice* hidDevice;
    TSHID_HIDManager* hidManager;   // NULL where HID cannot be used
    unsigned inputPayloadLength;
    unsigned outputPayloadLength;
    int buttonStates[8];

    LONG references;
    LONG closed;
    CSlimLock ioLock;
    CSlimLock slotLock;
    CPollRun* run;   // the current run, NULL while idle
};
