/*
 * Registers a match table with the USB kit and routes its callbacks to one sink. Initialize stores
 * the sink, registers, then blocks until the sink ends the wait; the static callbacks recover the
 * watcher from the context pointer and dispatch under the lock. Uninitialize clears the sink, so a
 * late callback gets a default answer. Matches have to be added before Initialize, which hands the
 * table over.
 */
#include "UsbDeviceWatcher.h"

#include "CriticalSection.h"

namespace {

const char kDriverName[] = "tsusbkit";
const DWORD kWaitStepMs = 200;

}  // namespace

BOOL CUsbDeviceSink::OnAttach(WDU_DEVICE_HANDLE, WDU_DEVICE*)
{
    return FALSE;
}

void CUsbDeviceSink::OnDetach(WDU_DEVICE_HANDLE) {}

BOOL CUsbDeviceSink::OnPowerChange(WDU_DEVICE_HANDLE, DWORD)
{
    return TRUE;
}

CUsbDeviceWatcher::CUsbDeviceWatcher()
{
    InitializeCriticalSection(&m_lock);
}

CUsbDeviceWatcher::~CUsbDeviceWatcher()
{
    // Runs before the lock is deleted, since both it and late callbacks enter that lock. Called
    // from a destructor, it is this class's version even for a derived object.
    Uninitialize();
    DeleteCriticalSection(&m_lock);
}

void CUsbDeviceWatcher::AddMatch(WORD vendorId, WORD productId)
{
    WDU_MATCH_TABLE match = {};
    match.wVendorId = vendorId;
    match.wProductId = productId;
    m_matches.push_back(match);
}

BOOL CUsbDeviceWatcher::Initialize(CUsbDeviceSink* sink)
{
    WD_DriverName(kDriverName);
    {
        // The sink is in place before registration, because a device already attached may be
        // reported at once.
        CCriticalSectionHold hold(m_lock);
        m_sink = sink;
    }
    WDU_EVENT_TABLE events = {AttachCallback, DetachCallback, PowerCallback, this};
    WDU_REGISTER_DEVICES_HANDLE registration = NULL;
    DWORD status = WDU_Init(&registration, m_matches.data(), (DWORD)m_matches.size(), &events, WD_ACKNOWLEDGE);
    if (status != WD_STATUS_SUCCESS) {
        m_status = status;
        CCriticalSectionHold hold(m_lock);
        m_sink = NULL;
        return FALSE;
    }
    {
        CCriticalSectionHold hold(m_lock);
        m_registration = registration;
    }
    // Polled without the lock, so callbacks can get in and change the answer. There is no timeout:
    // only the sink ends this loop, and it must not be NULL.
    while (!sink->IsWaitOver())
        Sleep(kWaitStepMs);
    CCriticalSectionHold passOnce(m_lock);   // a callback still running has finished
    return TRUE;
}

void CUsbDeviceWatcher::Uninitialize()
{
    WDU_REGISTER_DEVICES_HANDLE registration;
    {
        CCriticalSectionHold hold(m_lock);
        // Taking the handle and clearing the member together makes a second call, such as the
        // destructor's, find NULL and release nothing.
        registration = m_registration;
        m_registration = NULL;
        m_sink = NULL;
    }
    if (registration != NULL)
        WDU_Uninit(registration);
}

BOOL CUsbDeviceWatcher::DispatchAttach(WDU_DEVICE_HANDLE handle, WDU_DEVICE* info)
{
    CCriticalSectionHold hold(m_lock);
    return m_sink != NULL ? m_sink->OnAttach(handle, info) : FALSE;
}

void CUsbDeviceWatcher::DispatchDetach(WDU_DEVICE_HANDLE handle)
{
    CCriticalSectionHold hold(m_lock);
    if (m_sink != NULL)
        m_sink->OnDetach(handle);
}

BOOL CUsbDeviceWatcher::DispatchPowerChange(WDU_DEVICE_HANDLE handle, DWORD powerState)
{
    CCriticalSectionHold hold(m_lock);
    // Without a sink a power change is accepted, whereas an attach is declined.
    return m_sink != NULL ? m_sink->OnPowerChange(handle, powerState) : TRUE;
}

BOOL KITAPI CUsbDeviceWatcher::AttachCallback(WDU_DEVICE_HANDLE handle, WDU_DEVICE* info, PVOID context)
{
    return ((CUsbDeviceWatcher*)context)->DispatchAttach(handle, info);
}

void KITAPI CUsbDeviceWatcher::DetachCallback(WDU_DEVICE_HANDLE handle, PVOID context)
{
    ((CUsbDeviceWatcher*)context)->DispatchDetach(handle);
}

BOOL KITAPI CUsbDeviceWatcher::PowerCallback(WDU_DEVICE_HANDLE handle, DWORD powerState, PVOID context)
{
    return ((CUsbDeviceWatcher*)context)->DispatchPowerChange(handle, powerState);
}
