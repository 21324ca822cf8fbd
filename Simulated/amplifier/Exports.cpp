// The four functions of TsHIDManager.dll, over the simulated bus, and the control function for
// tests. No system check: the simulated bus works everywhere.
#include <new>

#include "SimBus.h"
#include "SimHidObjects.h"

void StartRemoteControl();

TSHID_HIDManager* WINAPI TSHID_OpenManager(int* error)
{
    std::lock_guard<std::recursive_mutex> hold(CSimBus::Get().Lock());
    StartRemoteControl();
    ++CSimBus::Get().managersOpened;
    int code = CSimBus::Get().ManagerError();
    TSHID_HIDManager* manager = NULL;
    if (code == 0 && (manager = new (std::nothrow) CSimHidManager) == NULL)
        code = TSHID_ERROR_OUT_OF_MEMORY;
    if (error != NULL)
        *error = code;
    return manager;
}

void WINAPI TSHID_CloseManager(TSHID_HIDManager* manager)
{
    delete static_cast<CSimHidManager*>(manager);
}

TSHID_HIDDevice* WINAPI TSHID_OpenDevice(TSHID_HIDManager* manager, unsigned* inputPayloadLength,
                                         unsigned* outputPayloadLength, int* error)
{
    std::lock_guard<std::recursive_mutex> hold(CSimBus::Get().Lock());
    int code = 0;
    CSimHidDevice* device = NULL;
    if (manager == NULL) {
        code = TSHID_ERROR_NO_MANAGER;
    } else if ((device = new (std::nothrow) CSimHidDevice) == NULL) {
        code = TSHID_ERROR_OUT_OF_MEMORY;
    } else if (!manager->AttachDevice(device, inputPayloadLength, outputPayloadLength)) {
        code = device->GetLastError();
        delete device;
        device = NULL;
    }
    if (error != NULL)
        *error = code;
    return device;
}

void WINAPI TSHID_CloseDevice(TSHID_HIDDevice* device)
{
    // Closed, not freed: a driver that calls a closed device is counted (the objects of a test run
    // are few).
    if (device != NULL)
        static_cast<CSimHidDevice*>(device)->Close();
}
