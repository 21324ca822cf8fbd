#pragma once
// The simulated HID devices that the test-only hid.dll and setupapi.dll report, shared with
// them through an environment variable of the test process: the simulator publishes the table,
// the two libraries read it at every call.
#include <windows.h>

#include <string>
#include <vector>

struct SimHidDeviceInfo
{
    std::string name;   // pipe name: the device path is \\.\pipe\<name>
    USHORT vendorId = 0;
    USHORT productId = 0;
    USHORT inputReportLength = 0;    // with the id byte
    USHORT outputReportLength = 0;
    // ASCII texts; an empty text is a string the device does not have.
    std::string serial;
    std::string product;
    std::string manufacturer;
    // Faults: the interface's detail (its path) cannot be read; the device takes one handle
    // only, so the overlapped read handle of a client cannot be opened.
    bool detailUnreadable = false;
    bool singleHandle = false;
};

// Replaces the published table (an empty table removes it).
void SimHid_PublishTable(const std::vector<SimHidDeviceInfo>& devices);
// The published table, in publishing order: the order in which the devices are enumerated.
std::vector<SimHidDeviceInfo> SimHid_ReadTable();

std::string SimHid_DevicePath(const std::string& name);
