// Prints how long all settings of the demo amplifier take to save and to load, in a settings
// file (as the control program loads one at start-up) and in the registry store (as it saves
// them at shut-down and loads them at start-up): settings_benchmark [rounds]
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TscApi.h"

namespace {

// Multiplying by 1000.0 first moves the sum into floating point, so fractions of a millisecond
// survive the division: 25000 ticks at 10000000 per second give 2.5.
double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

// Sorts its own copy, so the caller's list keeps its order. An even count gives the mean of the
// middle two: 1, 2, 4, 9 gives 3. The list must not be empty, as the even branch would then index
// before its start.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// One place to save to and load from, with the arguments that select it in the TSC calls. The file
// store has no appKey.
struct Store
{
    const char* what;
    std::string name;
    const char* appKey;
    BOOL file;
    double saveTarget;  // ms; 0: none
};

}  // namespace

int main(int argc, char** argv)
{
    // Text that is not a number reads as 0 and is raised to 1, so at least one round is tried.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    int error = 0;
    TSC_HANDLE handle = TSC_CreateHandle(TRUE, &error);
    char serial[16] = "";
    // The chain stops at the first call that fails, so error holds that call's code. The serial
    // found here also names the registry store below.
    if (handle == NULL || !TSC_FindFirstDevice(handle, serial, sizeof serial, &error) ||
        !TSC_OpenDevice(handle, serial, TRUE, &error) ||
        !TSC_LoadProperties(handle, TSC_CONFIG_DEFAULT, "SettingsBenchmark", FALSE, &error)) {
        printf("the demo amplifier cannot be opened: error %d\n", error);
        return 1;
    }
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    // GetTempPathA ends the folder with a backslash, so the name is simply appended.
    const std::string path = std::string(folder) + "settings_benchmark.ccf";
    DeleteFileA(path.c_str());
    // The registry store under a root of its own, removed afterwards.
    const std::string root = "SettingsBenchmark" + std::to_string(GetCurrentProcessId());
    // Must be set before the loop first touches the registry store. The process id keeps two runs
    // at the same time from sharing a root.
    SetEnvironmentVariableA("TSU_REGISTRY_ROOT", root.c_str());

    const Store stores[] = {{"settings file", path, NULL, TRUE, 0.0},
                            {"registry", serial, "Corvane 417A Commander", FALSE, 50.0}};
    int failed = 0;
    for (const Store& store : stores) {
        std::vector<double> saves, loads;
        for (int round = 0; round < rounds; ++round) {
            LARGE_INTEGER start, saved, loaded;
            QueryPerformanceCounter(&start);
            BOOL ok = TSC_SaveProperties(handle, store.name.c_str(), store.appKey, store.file, &error);
            QueryPerformanceCounter(&saved);
            // Loads what this round has just saved, and only if the save worked. The saved reading
            // ends one interval and starts the other.
            ok = ok && TSC_LoadProperties(handle, store.name.c_str(), store.appKey, store.file, &error);
            QueryPerformanceCounter(&loaded);
            if (!ok) {
                printf("%s round %d failed: error %d\n", store.what, round, error);
                // Ends the rounds of this store only: its earlier rounds are still summed up and
                // the next store is still measured, but the program returns 1.
                failed = 1;
                break;
            }
            saves.push_back(Milliseconds(start, saved));
            loads.push_back(Milliseconds(saved, loaded));
            printf("%s round %d: save %.1f ms, load %.1f ms\n", store.what, round, saves.back(),
                   loads.back());
        }
        // A failure in the first round leaves no times, and neither Median nor max_element can
        // work on an empty list.
        if (saves.empty())
            continue;
        const double save = Median(saves);
        printf("%s: median save %.1f ms, median load %.1f ms, worst save %.1f ms, worst load %.1f ms",
               store.what, save, Median(loads), *std::max_element(saves.begin(), saves.end()),
               *std::max_element(loads.begin(), loads.end()));
        // A missed target is only printed; it does not change the exit code.
        if (store.saveTarget > 0.0)
            printf(" (save target %.0f ms: %s)", store.saveTarget, save <= store.saveTarget ? "met" : "NOT met");
        printf("\n");
    }
    TSC_CloseDevice(handle, &error);
    TSC_DestroyHandle(handle);
    DeleteFileA(path.c_str());
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + root).c_str());
    return failed;
}
