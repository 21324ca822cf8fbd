#pragma once
// The kit's core: registrations, device instances and the handles through which registrations
// reach them. A device instance is offered to one matching registration at a time, in the order
// of registration, each offer with a new handle; a registration that takes it keeps it until the
// device leaves or the registration ends.
#include <windows.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "KitRegistration.h"
#include "UsbBus.h"

class CUsbKit : private IUsbBusEvents {
public:
    static CUsbKit& Get();

    DWORD Register(const WDU_MATCH_TABLE* matches, DWORD count, const WDU_EVENT_TABLE* events,
                   DWORD options, WDU_REGISTER_DEVICES_HANDLE* registration);
    void Unregister(WDU_REGISTER_DEVICES_HANDLE registration);

    DWORD GetDeviceInfo(UINT_PTR handle, WDU_DEVICE** info);
    static void PutDeviceInfo(WDU_DEVICE* info);
    DWORD GetRegistryProperty(UINT_PTR handle, void* buffer, DWORD* size, DWORD property);
    DWORD SetInterface(UINT_PTR handle, DWORD interfaceNumber, DWORD alternateSetting);
    DWORD Control(UINT_PTR handle, bool read, BYTE* buffer, DWORD size, DWORD* transferred,
                  const BYTE* setupPacket, DWORD timeoutMs);
    DWORD Bulk(UINT_PTR handle, DWORD pipe, bool read, BYTE* buffer, DWORD size, DWORD* transferred,
               DWORD timeoutMs);

    // From a registration's thread: the answer of its attach callback for an offer.
    void AttachAnswered(CKitRegistration* registration, UINT_PTR handle, bool taken);

private:
    explicit CUsbKit(IUsbBus* bus);

    struct Device {
        UsbDeviceFacts facts;
        bool gone = false;
        CKitRegistration* taker = nullptr;
        CKitRegistration* offeredTo = nullptr;
        UINT_PTR handle = 0;   // of the taker or of the running offer
        std::set<CKitRegistration*> refused;
    };
    enum HandleState { LIVE, GONE, RELEASED };
    struct Handle {
        UINT_PTR instance;
        HandleState state;
    };

    void DeviceArrived(UINT_PTR instance, const UsbDeviceFacts& facts) override;
    void DeviceLeft(UINT_PTR instance) override;
    void PowerChanged(UINT_PTR instance, DWORD powerState) override;

    // Under the lock.
    void OfferNext(UINT_PTR instance, Device& device);
    void ReleaseHandle(UINT_PTR handle);
    bool IsRegistered(const CKitRegistration* registration) const;
    // The instance behind a live handle, or the status that refuses it.
    DWORD Resolve(UINT_PTR handle, UINT_PTR* instance, Device** device = nullptr);
    // The same, taking the lock.
    DWORD InstanceOf(UINT_PTR handle, UINT_PTR* instance);

    IUsbBus* m_bus;
    std::mutex m_lock;
    std::map<UINT_PTR, std::shared_ptr<CKitRegistration>> m_registrations;   // in registration order
    std::map<UINT_PTR, Device> m_devices;                                     // by instance
    std::map<UINT_PTR, Handle> m_handles;
    UINT_PTR m_nextRegistration = 0x1000;
    UINT_PTR m_nextHandle = 0x100000;
};
