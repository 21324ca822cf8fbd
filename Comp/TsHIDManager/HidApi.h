#pragma once
// The HID class driver and SetupAPI functions the library uses, bound by name from "HID.DLL" and
// "SETUPAPI.dll" on first use: the library itself imports neither, so it loads on systems that
// lack them, and a refused system never loads them.
#include <windows.h>
#include <setupapi.h>
extern "C" {   // mingw's HID headers declare C functions without extern "C"
#include <hidsdi.h>
#include <hidpi.h>
}

struct CHidApi
{
    decltype(&HidD_GetHidGuid) GetHidGuid;
    decltype(&HidD_GetAttributes) GetAttributes;
    decltype(&HidD_GetSerialNumberString) GetSerialNumberString;
    decltype(&HidD_GetProductString) GetProductString;
    decltype(&HidD_GetManufacturerString) GetManufacturerString;
    decltype(&HidD_GetPreparsedData) GetPreparsedData;
    decltype(&HidD_FreePreparsedData) FreePreparsedData;
    decltype(&HidD_FlushQueue) FlushQueue;
    decltype(&HidP_GetCaps) GetCaps;
    decltype(&SetupDiGetClassDevsA) GetClassDevs;
    decltype(&SetupDiEnumDeviceInterfaces) EnumDeviceInterfaces;
    decltype(&SetupDiGetDeviceInterfaceDetailA) GetDeviceInterfaceDetail;
    decltype(&SetupDiDestroyDeviceInfoList) DestroyDeviceInfoList;
};

// The bound functions, or NULL when a library or one of its functions is missing. The libraries
// stay loaded until the process ends, as delay-loaded libraries do.
const CHidApi* TSHID_GetHidApi();
