// Run by the system-gate test under a system version chosen for this program's file name: opens
// a manager and a device and reports, in its exit code, what it got and which HID libraries are
// loaded afterwards.
#include "TsHIDManager.h"   // first: the public header stands on its own

#include "HidOsProbe.h"

int main()
{
    int managerError = -1;
    TSHID_HIDManager* manager = TSHID_OpenManager(&managerError);
    int deviceError = -1;
    TSHID_HIDDevice* device = TSHID_OpenDevice(manager, NULL, NULL, &deviceError);
    TSHID_CloseDevice(device);

    HidOsProbeResult result;
    result.managerOpened = manager != NULL;
    result.hidLoaded = GetModuleHandleA("hid.dll") != NULL;
    result.setupapiLoaded = GetModuleHandleA("setupapi.dll") != NULL;
    result.managerError = managerError;
    result.deviceError = deviceError;
    TSHID_CloseManager(manager);
    return static_cast<int>(result.ToExitCode());
}
