/*
 * Turns the device table into one environment variable's text and back. Publishing writes a line
 * of nine separated fields per device; reading splits the text into lines and fields and rebuilds
 * the devices. Both sides must keep the same field order and number bases: ids are hexadecimal,
 * report lengths decimal.
 */
#include "SimHidTable.h"

#include <stdio.h>
#include <stdlib.h>

namespace {

const char kVariable[] = "TS_SIMHID_DEVICES";
// One line per device; fields separated by '|', which no name or text may hold.
const char kFieldSeparator = '|';

// Keeps empty parts, so "a||b" gives three parts and an empty text gives one empty part. Devices
// without a serial or product text rely on this to keep their field count.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

void SimHid_PublishTable(const std::vector<SimHidDeviceInfo>& devices)
{
    std::string text;
    for (const SimHidDeviceInfo& d : devices) {
        char numbers[64];
        snprintf(numbers, sizeof numbers, "%04X|%04X|%u|%u", d.vendorId, d.productId, d.inputReportLength,
                 d.outputReportLength);
        text += d.name + kFieldSeparator + numbers + kFieldSeparator + d.serial + kFieldSeparator + d.product +
                kFieldSeparator + d.manufacturer + kFieldSeparator + (d.detailUnreadable ? "D" : "") +
                (d.singleHandle ? "S" : "") + "\n";
    }
    SetEnvironmentVariableA(kVariable, text.empty() ? NULL : text.c_str());
}

std::vector<SimHidDeviceInfo> SimHid_ReadTable()
{
    std::vector<SimHidDeviceInfo> devices;
    const DWORD size = GetEnvironmentVariableA(kVariable, NULL, 0);
    if (size == 0)
        return devices;
    std::string text(size, '\0');
    // The first call's size counts the terminating null, the second call's result does not, so
    // this resize drops it.
    text.resize(GetEnvironmentVariableA(kVariable, &text[0], size));
    for (const std::string& line : Split(text, '\n')) {
        const std::vector<std::string> f = Split(line, kFieldSeparator);
        // The newline after the last device leaves an empty last line, which splits into one field
        // and is skipped here like any malformed line.
        if (f.size() != 9)
            continue;
        SimHidDeviceInfo d;
        d.name = f[0];
        d.vendorId = static_cast<USHORT>(strtoul(f[1].c_str(), NULL, 16));
        d.productId = static_cast<USHORT>(strtoul(f[2].c_str(), NULL, 16));
        d.inputReportLength = static_cast<USHORT>(strtoul(f[3].c_str(), NULL, 10));
        d.outputReportLength = static_cast<USHORT>(strtoul(f[4].c_str(), NULL, 10));
        d.serial = f[5];
        d.product = f[6];
        d.manufacturer = f[7];
        d.detailUnreadable = f[8].find('D') != std::string::npos;
        d.singleHandle = f[8].find('S') != std::string::npos;
        devices.push_back(d);
    }
    return devices;
}

std::string SimHid_DevicePath(const std::string& name)
{
    return "\\\\.\\pipe\\" + name;
}
