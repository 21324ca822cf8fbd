#pragma once
// Owning pointers for the library's objects in tests, and the error codes by name.
#include <memory>

#include "TsHIDManager.h"

struct HidManagerCloser
{
    void operator()(TSHID_HIDManager* manager) const { TSHID_CloseManager(manager); }
};
struct HidDeviceCloser
{
    void operator()(TSHID_HIDDevice* device) const { TSHID_CloseDevice(device); }
};
using HidManagerPtr = std::unique_ptr<TSHID_HIDManager, HidManagerCloser>;
using HidDevicePtr = std::unique_ptr<TSHID_HIDDevice, HidDeviceCloser>;

inline HidManagerPtr OpenHidManager()
{
    int error = -1;
    HidManagerPtr manager(TSHID_OpenManager(&error));
    return error == 0 ? std::move(manager) : HidManagerPtr();
}

// The device found last by the manager, with its payload lengths; NULL and the error on failure.
struct OpenedHidDevice
{
    HidDevicePtr device;
    unsigned inputPayload = 0;
    unsigned outputPayload = 0;
    int error = -1;
};

inline OpenedHidDevice OpenHidDevice(TSHID_HIDManager* manager)
{
    OpenedHidDevice opened;
    opened.device.reset(TSHID_OpenDevice(manager, &opened.inputPayload, &opened.outputPayload, &opened.error));
    return opened;
}
