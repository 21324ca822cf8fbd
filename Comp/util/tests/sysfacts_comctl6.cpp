// A common-controls stand-in that only reports version 6.0, loaded in place of the system's by
// one probe program, so that the visual-styles wrappers take their "themed controls" branch.
#include <windows.h>
#include <shlwapi.h>

extern "C" __declspec(dllexport) HRESULT WINAPI DllGetVersion(DLLVERSIONINFO* info)
{
    if (info == NULL || info->cbSize < sizeof(DLLVERSIONINFO))
        return E_INVALIDARG;
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 0;
    info->dwPlatformID = DLLVER_PLATFORM_NT;
    return S_OK;
}

// What programs built on the dialog library import besides: nothing to set up, and the
// pointer-leave tracking the system itself offers.
extern "C" __declspec(dllexport) void WINAPI InitCommonControls() {}

extern "C" __declspec(dllexport) BOOL WINAPI _TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    return TrackMouseEvent(track);
}
