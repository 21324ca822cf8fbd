// The library's four exported functions. Nothing here throws: allocation failures come back as
// error 102.
#include <new>

#include "HIDDevice.h"
#include "HIDManager.h"
#include "SystemInfo.h"
#include "TsHIDManager.h"

namespace {

// HID is usable on Windows 98 and ME and from Windows 2000 on; elsewhere no HID function is
// touched and neither system library is loaded.
bool SystemHasHid()
{
    return TSU_IsWin2000OrLater() || TSU_IsWin98OrMe();
}

} // namespace

TSHID_HIDManager* WINAPI TSHID_OpenManager(int* error)
{
    int code = 0;
    TSHID_HIDManager* manager = NULL;
    if (!SystemHasHid())
        code = TSHID_ERROR_OS_NOT_SUPPORTED;
    else if ((manager = new (std::nothrow) CHIDManager) == NULL)
        code = TSHID_ERROR_OUT_OF_MEMORY;
    if (error != NULL)
        *error = code;
    return manager;
}

// Every manager and device comes from the functions above.
void WINAPI TSHID_CloseManager(TSHID_HIDManager* manager)
{
    delete static_cast<CHIDManager*>(manager);
}

TSHID_HIDDevice* WINAPI TSHID_OpenDevice(TSHID_HIDManager* manager, unsigned* inputPayloadLength,
                                         unsigned* outputPayloadLength, int* error)
{
    int code = 0;
    CHIDDevice* device = NULL;
    if (!SystemHasHid()) {
        code = TSHID_ERROR_OS_NOT_SUPPORTED;
    } else if (manager == NULL) {
        code = TSHID_ERROR_NO_MANAGER;
    } else if ((device = new (std::nothrow) CHIDDevice) == NULL) {
        code = TSHID_ERROR_OUT_OF_MEMORY;
    } else if (!manager->AttachDevice(device, inputPayloadLength, outputPayloadLength)) {
        code = device->GetLastError();
        delete device;   // with the handles it was given
        device = NULL;
    }
    if (error != NULL)
        *error = code;
    return device;
}

void WINAPI TSHID_CloseDevice(TSHID_HIDDevice* device)
{
    delete static_cast<CHIDDevice*>(device);
}
