/*
 * Resolves the HID and SetupAPI entry points by name into one table shared by the whole process.
 * The first call to the accessor loads both libraries and binds each function in turn. The outcome
 * is kept, so later calls return the same table or NULL, and a failed binding is not tried again.
 */
#include "HidApi.h"

#include "DynamicLibrary.h"

namespace {

template <typename Fn>
bool Bind(const CDynamicLibrary& library, const char* name, Fn& function)
{
    // The step through void* avoids a direct cast between unrelated function pointer types, which
    // some compilers warn about.
    function = reinterpret_cast<Fn>(reinterpret_cast<void*>(library.GetProcAddress(name)));
    return function != NULL;
}

bool BindAll(CHidApi& api)
{
    // Kept until the process ends, as the system's delay-load helper keeps its libraries: freeing
    // them while this library unloads would run under the loader lock.
    static CDynamicLibrary* hid = new CDynamicLibrary("HID.DLL");
    static CDynamicLibrary* setupapi = new CDynamicLibrary("SETUPAPI.dll");
    // The chain stops at the first name not found; the accessor then returns NULL, so callers
    // never get a partly filled table.
    return Bind(*hid, "HidD_GetHidGuid", api.GetHidGuid) &&
           Bind(*hid, "HidD_GetAttributes", api.GetAttributes) &&
           Bind(*hid, "HidD_GetSerialNumberString", api.GetSerialNumberString) &&
           Bind(*hid, "HidD_GetProductString", api.GetProductString) &&
           Bind(*hid, "HidD_GetManufacturerString", api.GetManufacturerString) &&
           Bind(*hid, "HidD_GetPreparsedData", api.GetPreparsedData) &&
           Bind(*hid, "HidD_FreePreparsedData", api.FreePreparsedData) &&
           Bind(*hid, "HidD_FlushQueue", api.FlushQueue) &&
           Bind(*hid, "HidP_GetCaps", api.GetCaps) &&
           Bind(*setupapi, "SetupDiGetClassDevsA", api.GetClassDevs) &&
           Bind(*setupapi, "SetupDiEnumDeviceInterfaces", api.EnumDeviceInterfaces) &&
           Bind(*setupapi, "SetupDiGetDeviceInterfaceDetailA", api.GetDeviceInterfaceDetail) &&
           Bind(*setupapi, "SetupDiDestroyDeviceInfoList", api.DestroyDeviceInfoList);
}

} // namespace

const CHidApi* TSHID_GetHidApi()
{
    static CHidApi api;
    static const bool bound = BindAll(api);   // thread-safe first use
    return bound ? &api : NULL;
}
