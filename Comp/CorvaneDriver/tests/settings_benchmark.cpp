// Prints how long a full settings file takes to save and to load on the demo amplifier, as
// the control program loads one at start-up: settings_benchmark [rounds]
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "TscApi.h"

namespace {

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? atoi(argv[1]) : 5;
    int error = 0;
    TSC_HANDLE handle = TSC_CreateHandle(TRUE, &error);
    char serial[16] = "";
    if (handle == NULL || !TSC_FindFirstDevice(handle, serial, sizeof serial, &error) ||
        !TSC_OpenDevice(handle, serial, TRUE, &error) ||
        !TSC_LoadProperties(handle, TSC_CONFIG_DEFAULT, "SettingsBenchmark", FALSE, &error)) {
        printf("the demo amplifier cannot be opened: error %d\n", error);
        return 1;
    }
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    const std::string path = std::string(folder) + "settings_benchmark.ccf";
    DeleteFileA(path.c_str());

    double worstSave = 0, worstLoad = 0, totalLoad = 0;
    for (int round = 0; round < rounds; ++round) {
        LARGE_INTEGER start, saved, loaded;
        QueryPerformanceCounter(&start);
        BOOL ok = TSC_SaveProperties(handle, path.c_str(), NULL, TRUE, &error);
        QueryPerformanceCounter(&saved);
        ok = ok && TSC_LoadProperties(handle, path.c_str(), NULL, TRUE, &error);
        QueryPerformanceCounter(&loaded);
        if (!ok) {
            printf("round %d failed: error %d\n", round, error);
            return 1;
        }
        const double save = Milliseconds(start, saved), load = Milliseconds(saved, loaded);
        printf("round %d: save %.1f ms, load %.1f ms\n", round, save, load);
        worstSave = save > worstSave ? save : worstSave;
        worstLoad = load > worstLoad ? load : worstLoad;
        totalLoad += load;
    }
    printf("worst save %.1f ms, worst load %.1f ms, mean load %.1f ms\n", worstSave, worstLoad,
           totalLoad / rounds);
    TSC_CloseDevice(handle, &error);
    TSC_DestroyHandle(handle);
    DeleteFileA(path.c_str());
    return 0;
}
