#pragma once
// One registration with the USB kit for the devices of a match table. The kit's attach, detach
// and power callbacks arrive on its threads and are passed, under the watcher's lock, to the
// sink that Initialize was given; Initialize itself waits until the sink says the wait is over.
#include <windows.h>

#include <vector>

#include "TsUsbKit.h"

class CUsbDeviceSink {
public:
    virtual BOOL OnAttach(WDU_DEVICE_HANDLE handle, WDU_DEVICE* info);   // TRUE takes the device
    virtual void OnDetach(WDU_DEVICE_HANDLE handle);
    virtual BOOL OnPowerChange(WDU_DEVICE_HANDLE handle, DWORD powerState);
    virtual BOOL IsWaitOver() = 0;

protected:
    ~CUsbDeviceSink() = default;
};

class CUsbDeviceWatcher {
public:
    CUsbDeviceWatcher();
    virtual ~CUsbDeviceWatcher();
    CUsbDeviceWatcher(const CUsbDeviceWatcher&) = delete;
    CUsbDeviceWatcher& operator=(const CUsbDeviceWatcher&) = delete;

    // Ends the registration: no callback reaches the sink afterwards. The sink is dropped
    // under the lock and the kit released outside it, so a callback waiting for the lock
    // cannot hold up the kit's wait for it.
    virtual void Uninitialize();
    virtual BOOL DispatchAttach(WDU_DEVICE_HANDLE handle, WDU_DEVICE* info);
    virtual void DispatchDetach(WDU_DEVICE_HANDLE handle);
    virtual BOOL DispatchPowerChange(WDU_DEVICE_HANDLE handle, DWORD powerState);

    void AddMatch(WORD vendorId, WORD productId);
    BOOL Initialize(CUsbDeviceSink* sink);
    DWORD GetStatus() const { return m_status; }

private:
    static BOOL KITAPI AttachCallback(WDU_DEVICE_HANDLE handle, WDU_DEVICE* info, PVOID context);
    static void KITAPI DetachCallback(WDU_DEVICE_HANDLE handle, PVOID context);
    static BOOL KITAPI PowerCallback(WDU_DEVICE_HANDLE handle, DWORD powerState, PVOID context);

    CRITICAL_SECTION m_lock;
    std::vector<WDU_MATCH_TABLE> m_matches;
    WDU_REGISTER_DEVICES_HANDLE m_registration = NULL;
    CUsbDeviceSink* m_sink = NULL;
    DWORD m_status = 0;
};
