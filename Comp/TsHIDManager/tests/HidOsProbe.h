/*
 * Packs the probe's findings into one exit code and unpacks them again, with flags in bits 0 to 2
 * and an error byte at bit 8 and at bit 16.
 */
#pragma once
// What the system-gate probe program reports through its exit code.
#include <windows.h>

struct HidOsProbeResult
{
    bool managerOpened = false;
    bool hidLoaded = false;
    bool setupapiLoaded = false;
    int managerError = 0;   // 0..255
    int deviceError = 0;    // 0..255

    DWORD ToExitCode() const
    {
        // All three flags with errors 0 and 104 give 0x680007; an error of -1 comes back as 255.
        return (managerOpened ? 1u : 0u) | (hidLoaded ? 2u : 0u) | (setupapiLoaded ? 4u : 0u) |
               (static_cast<DWORD>(managerError & 0xFF) << 8) |
               (static_cast<DWORD>(deviceError & 0xFF) << 16);
    }
    static HidOsProbeResult FromExitCode(DWORD code)
    {
        HidOsProbeResult result;
        result.managerOpened = (code & 1) != 0;
        result.hidLoaded = (code & 2) != 0;
        result.setupapiLoaded = (code & 4) != 0;
        result.managerError = (code >> 8) & 0xFF;
        result.deviceError = (code >> 16) & 0xFF;
        return result;
    }
};
