// The library's exported functions. Each holds a reference on the driver for the length of the
// call, so that a TSHWCP_Close run meanwhile (from a message handler) cannot free it under the call.
#include "DialbankDriver.h"
#include "StrUtil.h"
#include "TsHWControlPanel.h"

namespace {

// Takes over a reference that GetDialbankDriver or FromHandle has already counted, so the
// constructor adds none and the destructor gives it back. A null driver is allowed and tests
// false.
class CDriverRef {
public:
    explicit CDriverRef(CDialbankDriver* driver) : driver_(driver) {}
    ~CDriverRef()
    {
        if (driver_ != NULL)
            driver_->Release();
    }
    // A copy would release the same reference twice; Driver() can still return one by value
    // because C++17 builds the result in place.
    CDriverRef(const CDriverRef&) = delete;
    CDriverRef& operator=(const CDriverRef&) = delete;
    CDialbankDriver* operator->() const { return driver_; }
    explicit operator bool() const { return driver_ != NULL; }

private:
    CDialbankDriver* driver_;
};

// Makes the driver when there is none, so even a query before TSHWCP_Open, or after TSHWCP_Close,
// creates one.
CDriverRef Driver()
{
    return CDriverRef(CDialbankDriver::GetDialbankDriver(true));
}

// Runs change(slots) on the live driver that the handle names; a stale or null handle does nothing.
template <typename Change>
BOOL ChangeSlots(HANDLE panel, Change change)
{
    CDriverRef driver(CDialbankDriver::FromHandle(panel));
    if (driver)
        driver->ChangeSlots(change);
    return TRUE;
}

}  // namespace

int WINAPI TSHWCP_Initialize(void)
{
    return 1;
}

BOOL WINAPI TSHWCP_Open(const char* portName, HANDLE* panel, int* error)
{
    CDriverRef driver = Driver();
    int code = TSHWCP_ERROR_NO_DRIVER;
    if (driver) {
        // The handle is written before the open and stays written when it fails, since it names
        // the driver and not an open port.
        if (panel != NULL)
            *panel = driver->Handle();
        code = driver->Open(portName != NULL ? portName : "");
    }
    if (code != 0 && error != NULL)
        *error = code;
    return code == 0;
}

// Both arguments are ignored: the process has one driver, and whatever handle comes in, that one
// is closed.
BOOL WINAPI TSHWCP_Close(HANDLE, int*)
{
    CDialbankDriver::DeleteDialbankDriver();
    return TRUE;
}

BOOL WINAPI TSHWCP_Idle(HANDLE panel, void*)
{
    CDriverRef driver(CDialbankDriver::FromHandle(panel));
    if (driver)
        driver->Idle();
    return TRUE;
}

BOOL WINAPI TSHWCP_IsRS232(HANDLE)
{
    CDriverRef driver = Driver();
    return driver && driver->IsRS232();
}

// Goes by the stored port name alone: a name that is not a serial one counts as USB, whether or
// not a panel is open.
BOOL WINAPI TSHWCP_IsUSB(HANDLE)
{
    CDriverRef driver = Driver();
    return driver && !driver->IsRS232();
}

BOOL WINAPI TSHWCP_IsActive(HANDLE)
{
    CDriverRef driver = Driver();
    return driver && driver->IsActive();
}

BOOL WINAPI TSHWCP_ScanInit(void)
{
    CDriverRef driver = Driver();
    if (driver)
        driver->ScanInit();
    return driver ? TRUE : FALSE;
}

// Asking can change the scan: a find on COM 1 leaves the counter at 0, so the next call returns
// TRUE once and clears the find, and the one after returns FALSE.
BOOL WINAPI TSHWCP_ScanOk(void)
{
    CDriverRef driver = Driver();
    return driver && driver->ScanOk();
}

BOOL WINAPI TSHWCP_ScanNext(char* portName, int size)
{
    CDriverRef driver = Driver();
    return driver && driver->ScanNext(portName, size);
}

BOOL WINAPI TSHWCP_ScanFor(const char* portName)
{
    CDriverRef driver = Driver();
    return driver && portName != NULL && driver->ScanFor(portName);
}

// A lost panel clears the bindings, so the host must register again after reopening.
BOOL WINAPI TSHWCP_RegisterToKnob(HANDLE panel, int knob, HWND window, int)
{
    return ChangeSlots(panel, [=](CWindowSlots& slots) { slots.Bind(PanelEvent::Knob, knob, window); });
}

BOOL WINAPI TSHWCP_RegisterToButton(HANDLE panel, int button, HWND window, int)
{
    return ChangeSlots(panel, [=](CWindowSlots& slots) { slots.Bind(PanelEvent::Button, button, window); });
}

BOOL WINAPI TSHWCP_UnRegisterKnob(HANDLE panel, int knob, HWND window, int)
{
    return ChangeSlots(panel, [=](CWindowSlots& slots) { slots.Unbind(PanelEvent::Knob, knob, window); });
}

BOOL WINAPI TSHWCP_UnRegisterButton(HANDLE panel, int button, HWND window, int)
{
    return ChangeSlots(panel, [=](CWindowSlots& slots) { slots.Unbind(PanelEvent::Button, button, window); });
}

BOOL WINAPI TSHWCP_RegisterMonitor(HANDLE panel, HWND window, int)
{
    return ChangeSlots(panel, [=](CWindowSlots& slots) { slots.AddMonitor(window); });
}

BOOL WINAPI TSHWCP_UnRegisterMonitor(HANDLE panel, HWND window, int)
{
    return ChangeSlots(panel, [=](CWindowSlots& slots) { slots.RemoveMonitor(window); });
}

// These windows are told when the poll thread loses the panel, not when a caller stops or closes
// it.
BOOL WINAPI TSHWCP_RegisterDisconnect(HANDLE panel, HWND window, int)
{
    return ChangeSlots(panel, [=](CWindowSlots& slots) { slots.AddDisconnect(window); });
}

BOOL WINAPI TSHWCP_UnRegisterDisconnect(HANDLE panel, HWND window, int)
{
    return ChangeSlots(panel, [=](CWindowSlots& slots) { slots.RemoveDisconnect(window); });
}
