/*
 * Opens a panel on a serial port or USB, polls it and turns its replies into window messages.
 * Start ends the previous run, makes a new CPollRun, opens the port and starts the thread, which
 * calls back into PollSerial or PollUsb. A poll reads and parses under the I/O lock, copies the
 * target windows under the slot lock, then sends with both released. A run ends through Stop on a
 * caller's thread or StopLost on the poll thread; whichever takes the I/O lock first clears the
 * run, and the other finds nothing to do.
 */
#include "DialbankDriver.h"

#include <process.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include "PollRun.h"
#include "PortName.h"
#include "SerialProtocol.h"
#include "StrUtil.h"
#include "TsSerialManager32.h"

unsigned __stdcall DialbankSerialPollThread(void* run);
unsigned __stdcall DialbankUsbPollThread(void* run);

// The record that hosts read through the panel handle keeps one layout in both builds.
static_assert(sizeof(TSHWCP_PanelRecord) == 36, "panel record layout");

namespace {

const DWORD kStopWaitMs = 500;
const unsigned kPollStackSize = 2048;
// The I/O lock is held for the whole read, so a Stop or a scan on another thread can wait about
// this long for it.
const unsigned kUsbReadTimeoutMs = 100;

// The order matches kMessageNames, because one index serves both the names and the registered ids
// in messages.
enum { kKnobsMessage, kButtonsMessage, kStatusMessage, kDisconnectMessage };
const char* const kMessageNames[] = {TSHWCP_KNOBS_MESSAGE, TSHWCP_BUTTONS_MESSAGE, TSHWCP_STATUS_MESSAGE,
                                     TSHWCP_DISCONNECT_MESSAGE};

CSlimLock g_driverLock;
CDialbankDriver* g_driver = NULL;

// Waits for a thread to end, handling the messages other threads send to this one meanwhile:
// the poll thread may be waiting for this thread to take one of its messages. A message that
// was already waiting when the call began is handled first: the wait alone wakes only for new
// ones, and the caller may have looked at its queue since that message came.
void WaitForThread(HANDLE thread, DWORD timeoutMs)
{
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps: from 0xFFFFFFF0
    // to 0x10 gives 32 ms.
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        PeekMessageA(&message, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        const DWORD elapsed = GetTickCount() - start;
        // Without this test a late pass, say 510 of 500 ms, would underflow the remaining time
        // into a wait of weeks.
        if (elapsed >= timeoutMs)
            return;
        DWORD woken = MsgWaitForMultipleObjects(1, &thread, FALSE, timeoutMs - elapsed, QS_SENDMESSAGE);
        if (woken != WAIT_OBJECT_0 + 1)
            return;
    }
}

}  // namespace

CDialbankDriver::CDialbankDriver()
    : serialReference(-1), running(FALSE), pollThread(NULL), scanCounter(kScanUsbPhase), scanFound(FALSE),
      hidDevice(NULL), hidManager(NULL), inputPayloadLength(0), outputPayloadLength(0), references(1),
      closed(0), run(NULL)
{
    memset(&record, 0, sizeof record);
    memset(buttonStates, 0, sizeof buttonStates);
    int error;
    hidManager = TSHID_OpenManager(&error);
    replyBuffer.ResizeByte(kPanelReplySize);
    for (int i = 0; i < 4; ++i)
        messages[i] = RegisterWindowMessageA(kMessageNames[i]);
}

CDialbankDriver::~CDialbankDriver()
{
    if (pollThread != NULL)
        CloseHandle(pollThread);
    if (hidManager != NULL)
        TSHID_CloseManager(hidManager);
}

CDialbankDriver* CDialbankDriver::GetDialbankDriver(bool create)
{
    CLockScope scope(g_driverLock);
    if (g_driver == NULL && create)
        g_driver = new (std::nothrow) CDialbankDriver;
    // The reference is taken under the lock, or DeleteDialbankDriver could free the object before
    // the caller holds it.
    if (g_driver != NULL)
        g_driver->AddRef();
    return g_driver;
}

CDialbankDriver* CDialbankDriver::FromHandle(HANDLE panel)
{
    CLockScope scope(g_driverLock);
    if (panel == NULL || g_driver == NULL || panel != g_driver->Handle())
        return NULL;
    g_driver->AddRef();
    return g_driver;
}

// Detaching comes first, so that new calls no longer find this object. The closed flag is set
// before Stop so that a disconnect notice under way ends its loop, and the HID manager goes after
// the device opened through it. The object lives on while an export or a run holds a reference.
void CDialbankDriver::DeleteDialbankDriver()
{
    CDialbankDriver* driver;
    {
        CLockScope scope(g_driverLock);
        driver = g_driver;
        g_driver = NULL;
    }
    if (driver == NULL)
        return;
    InterlockedExchange(&driver->closed, 1);
    driver->Stop();
    {
        CLockScope io(driver->ioLock);
        if (driver->hidManager != NULL)
            TSHID_CloseManager(driver->hidManager);
        driver->hidManager = NULL;
    }
    driver->Release();
}

void CDialbankDriver::Release()
{
    if (InterlockedDecrement(&references) == 0)
        delete this;
}

int CDialbankDriver::Open(const char* portName)
{
    TSU_StrCopy(record.portName, portName, sizeof record.portName);
    record.comNumber = ComNumberOf(record.portName);
    return Start();
}

bool CDialbankDriver::IsRS232() const
{
    return IsSerialPortName(record.portName);
}

// The new run is born with one reference for this method; the opener adds one for the run member
// and StartThread one for the thread. The last Release drops the first, leaving 2 after success, 1
// when just the thread failed, and 0, which frees the run, when the open failed.
int CDialbankDriver::Start()
{
    if (replyBuffer.GetData() == NULL)
        return TSHWCP_ERROR_NO_DRIVER;
    Stop();
    CPollRun* newRun = new (std::nothrow) CPollRun(this);
    if (newRun == NULL)
        return TSHWCP_ERROR_NO_DRIVER;
    int code = TSHWCP_ERROR_NO_DRIVER;
    if (newRun->Valid())
        code = IsSerialPortName(record.portName) ? StartSerial(newRun) : StartUsb(newRun);
    if (code == 0 && !StartThread(newRun))
        code = TSHWCP_ERROR_NO_THREAD;   // the panel stays open until the next Stop
    newRun->Release();
    return code;
}

int CDialbankDriver::StartSerial(CPollRun* newRun)
{
    CLockScope io(ioLock);
    int reference = -1;
    if (!OpenDialbankSerialPort(record.comNumber, &reference))
        return TSHWCP_ERROR_NO_PORT;
    if (!IdentifyDialbank(reference)) {
        TSSER_CloseComm(reference, NULL);
        return TSHWCP_ERROR_NO_PANEL;
    }
    serialReference = reference;
    running = TRUE;
    newRun->AddRef();
    run = newRun;
    int received;
    if (!Exchange("Q", &received)) {
        running = FALSE;
        run = NULL;
        newRun->Stop();
        newRun->Release();
        ClosePort();
        return TSHWCP_ERROR_NO_PANEL;
    }
    // Whatever the panel held from before the start is dropped.
    Exchange("B", &received);
    Exchange("K", &received);
    return 0;
}

int CDialbankDriver::StartUsb(CPollRun* newRun)
{
    CLockScope io(ioLock);
    if (!FindUsbDevice(record.portName, true))
        return TSHWCP_ERROR_NO_PANEL;
    newRun->AddRef();
    run = newRun;
    return 0;
}

bool CDialbankDriver::FindUsbDevice(const char* portName, bool open)
{
    if (hidManager == NULL)
        return false;
    hidManager->SetDeviceIds(kUsbPanelVendorId, kUsbPanelProductId);
    bool found = false;
    char serial[kUsbSerialSize + 1] = {};
    while (!found && hidManager->FindNextDevice(serial, kUsbSerialSize)) {
        char name[TSHWCP_PORT_NAME_SIZE];
        UsbPortName(serial, name, sizeof name);
        found = strcmp(name, portName) == 0;
    }
    if (!open)
        return found;
    ClosePort();
    running = FALSE;
    if (!found)
        return false;
    int error = 0;
    hidDevice = TSHID_OpenDevice(hidManager, &inputPayloadLength, &outputPayloadLength, &error);
    // A device with another report than the panel's is no panel: its payload is never indexed.
    if (hidDevice != NULL && inputPayloadLength != kUsbPanelPayload)
        ClosePort();
    running = hidDevice != NULL;
    return hidDevice != NULL;
}

bool CDialbankDriver::StartThread(CPollRun* newRun)
{
    if (pollThread != NULL) {   // the thread of a lost run
        CloseHandle(pollThread);
        pollThread = NULL;
    }
    // Taken before the start, since the thread may run to its end and release it before
    // _beginthreadex returns.
    newRun->AddRef();   // the thread's
    pollThread = (HANDLE)_beginthreadex(NULL, kPollStackSize,
                                        IsRS232() ? DialbankSerialPollThread : DialbankUsbPollThread, newRun,
                                        0, NULL);
    if (pollThread == NULL)
        newRun->Release();
    return pollThread != NULL;
}

// Takes the run and thread handle out of the driver under the I/O lock, then waits with the lock
// free, because the poll thread may need it to reach its next stop check. After a timeout the
// thread ends later on its own references.
void CDialbankDriver::Stop()
{
    CPollRun* stopped;
    HANDLE thread;
    {
        CLockScope io(ioLock);
        if (!running)
            return;
        running = FALSE;
        stopped = run;
        run = NULL;
        if (stopped != NULL)
            stopped->Stop();
        // The poll thread is between exchanges and touches the port no more once it sees the stop.
        ClosePort();
        thread = pollThread;
        pollThread = NULL;
    }
    if (thread != NULL) {
        // Inside the handler of the poll thread's own message, the thread cannot end before the
        // handler returns: it ends by itself afterwards, and the references keep what it uses.
        const bool nested = stopped != NULL && stopped->IsSendingTo(GetCurrentThreadId()) && InSendMessage();
        if (!nested)
            WaitForThread(thread, kStopWaitMs);
        CloseHandle(thread);
    }
    if (stopped != NULL)
        stopped->Release();
}

// Bindings are cleared before the notice goes out, so those that a disconnect handler makes after
// reopening survive. Such an Open passes straight through Stop, as running is already FALSE, and
// StartThread closes the old thread handle.
void CDialbankDriver::StopLost(CPollRun* lost)
{
    {
        CLockScope io(ioLock);
        if (lost != run)
            return;   // stopped by a caller meanwhile: nothing was lost
        running = FALSE;
        run = NULL;
        lost->Stop();
        ClosePort();
    }
    {
        CLockScope scope(slotLock);
        slots.ClearBindings();
    }
    NotifyDisconnect(lost);
    lost->Release();
}

// Resetting both fields makes a second call do nothing; -1 marks no port, because 0 counts as a
// valid reference.
void CDialbankDriver::ClosePort()
{
    if (serialReference >= 0)
        TSSER_CloseComm(serialReference, NULL);
    serialReference = -1;
    if (hidDevice != NULL)
        TSHID_CloseDevice(hidDevice);
    hidDevice = NULL;
}

bool CDialbankDriver::Exchange(const char* command, int* received)
{
    return SendPanelCommand(serialReference, command, replyBuffer.GetData(), kPanelReplySize, received);
}

// A stopped run reports success so that the serial thread does not count it as a failed cycle. The
// stop test and the parse share the lock with the exchange: Stop closes the port under it, and the
// next exchange overwrites replyBuffer.
bool CDialbankDriver::ExchangeEvents(CPollRun* pollRun, const char* command, PanelEvents* events)
{
    events->clear();
    CLockScope io(ioLock);
    if (pollRun->Stopped())
        return true;
    int received = 0;
    if (!Exchange(command, &received))
        return false;
    *events = command[0] == 'B' ? ParseButtonReply(replyBuffer.GetData(), received)
                                : ParseKnobReply(replyBuffer.GetData(), received);
    return true;
}

void CDialbankDriver::Idle()
{
    CPollRun* current;
    {
        CLockScope io(ioLock);
        if (!running || run == NULL || serialReference < 0)
            return;
        current = run;
        current->AddRef();
    }
    PollSerial(current);
    current->Release();
}

// Buttons are delivered before the knobs are asked for, so a slow button handler delays the knob
// exchange. One failed exchange ends the cycle; the poll thread counts it, while Idle ignores it.
bool CDialbankDriver::PollSerial(CPollRun* pollRun)
{
    {
        CLockScope scope(slotLock);
        slots.DropClosedWindows();
    }
    NotifyStatus(pollRun, TSHWCP_STATUS_BEGIN);
    PanelEvents events;
    if (!ExchangeEvents(pollRun, "B", &events))
        return false;
    Deliver(pollRun, events);
    if (!ExchangeEvents(pollRun, "K", &events))
        return false;
    Deliver(pollRun, events);
    NotifyStatus(pollRun, TSHWCP_STATUS_END);
    return true;
}

bool CDialbankDriver::PollUsb(CPollRun* pollRun)
{
    PanelEvents events;
    {
        CLockScope io(ioLock);
        if (pollRun->Stopped() || hidDevice == NULL)
            return true;
        // The buffer has room for more than the panel's report: whatever count the read returns,
        // only the panel's 9 bytes are decoded.
        char buffer[2 * kUsbPanelPayload] = {};
        const int count = hidDevice->Read(buffer, kUsbPanelPayload, kUsbReadTimeoutMs);
        // Negative means a failed read, on which the thread reports the panel lost; zero means no
        // report came in time, and no status messages are sent.
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        BYTE payload[kUsbPanelPayload];
        memcpy(payload, buffer, sizeof payload);
        events = DecodeUsbReport(payload, buttonStates);
    }
    NotifyStatus(pollRun, TSHWCP_STATUS_BEGIN);
    Deliver(pollRun, events);
    NotifyStatus(pollRun, TSHWCP_STATUS_END);
    return true;
}

bool CDialbankDriver::IsUsbDevicePresent()
{
    CLockScope io(ioLock);
    char serial[kUsbSerialSize] = {};
    return hidDevice != NULL && hidDevice->GetString(TSHID_STRING_SERIAL_NUMBER, serial, sizeof serial);
}

// Targets are copied out under the slot lock so that handlers can register or unregister during
// the sends. The stop test before each send matters when, of three targets, the first closes the
// panel: the other two then get nothing.
void CDialbankDriver::Deliver(CPollRun* pollRun, const PanelEvents& events)
{
    for (const PanelEvent& event : events) {
        HWND targets[kMaxTargets];
        int value = 0;
        int count;
        {
            CLockScope scope(slotLock);
            count = slots.EventTargets(event, targets, &value);
        }
        const UINT message = messages[event.kind == PanelEvent::Knob ? kKnobsMessage : kButtonsMessage];
        for (int i = 0; i < count && !pollRun->Stopped(); ++i)
            pollRun->Send(targets[i], message, (WPARAM)event.index, (LPARAM)value);
    }
}

void CDialbankDriver::NotifyStatus(CPollRun* pollRun, int phase)
{
    HWND targets[kWindowSlots];
    int count;
    {
        CLockScope scope(slotLock);
        count = slots.MonitorTargets(targets);
    }
    for (int i = 0; i < count && !pollRun->Stopped(); ++i)
        pollRun->Send(targets[i], messages[kStatusMessage], (WPARAM)phase, 0);
}

// The lost run is already stopped, so the closed flag ends this loop instead of Stopped(). The
// windows get a pointer into the driver's record, which the run's reference on the driver keeps
// alive during the send.
void CDialbankDriver::NotifyDisconnect(CPollRun* lost)
{
    HWND targets[kWindowSlots];
    int count;
    {
        CLockScope scope(slotLock);
        count = slots.DisconnectTargets(targets);
    }
    // A disconnect handler may close the driver: the rest of the notice is then not sent.
    for (int i = 0; i < count && InterlockedCompareExchange(&closed, 0, 0) == 0; ++i)
        lost->Send(targets[i], messages[kDisconnectMessage], (WPARAM)record.portName, 0);
}
